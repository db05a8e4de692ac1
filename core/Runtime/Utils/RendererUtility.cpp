#include "core/Runtime/Utils/RendererUtility.h"

#include <functional>

#include "host/render/MaterialPropertyBlock.h"
#include "host/render/Renderer.h"

namespace Qor {

namespace {
// Reused by every call, so setting a value allocates no block.
Host::MaterialPropertyBlock& SharedBlock() {
    static Host::MaterialPropertyBlock block;
    return block;
}

void Override(Host::Renderer* renderer, const std::function<void(Host::MaterialPropertyBlock&)>& set) {
    if (!Host::IsAlive(renderer)) return;
    Host::MaterialPropertyBlock& block = SharedBlock();
    renderer->GetPropertyBlock(block);
    set(block);
    renderer->SetPropertyBlock(block);
}
}  // namespace

void RendererUtility::SetColor(Host::Renderer* renderer, std::string_view name, Host::Color color) {
    Override(renderer, [&](Host::MaterialPropertyBlock& b) { b.SetColor(name, color); });
}

void RendererUtility::SetFloat(Host::Renderer* renderer, std::string_view name, float value) {
    Override(renderer, [&](Host::MaterialPropertyBlock& b) { b.SetFloat(name, value); });
}

void RendererUtility::SetTexture(Host::Renderer* renderer, std::string_view name, std::shared_ptr<Host::Texture> value) {
    Override(renderer, [&](Host::MaterialPropertyBlock& b) { b.SetTexture(name, std::move(value)); });
}

}  // namespace Qor
