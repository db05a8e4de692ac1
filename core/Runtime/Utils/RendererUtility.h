// Qor::RendererUtility: sets one shader value on a renderer through its property overrides, so its
// materials are not copied and its other overrides survive. Main thread (one shared block).
#pragma once

#include <memory>
#include <string_view>

#include "host/base/Color.h"

namespace Host {
class Renderer;
class Texture;
}  // namespace Host

namespace Qor {

class RendererUtility {
public:
    RendererUtility() = delete;

    static void SetColor(Host::Renderer* renderer, std::string_view name, Host::Color color);
    static void SetFloat(Host::Renderer* renderer, std::string_view name, float value);
    static void SetTexture(Host::Renderer* renderer, std::string_view name, std::shared_ptr<Host::Texture> value);
};

}  // namespace Qor
