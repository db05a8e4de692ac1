// Qor::UI::UniformText: pushes one localized string (a key's text, or a literal text) into every
// UI text on its object and below it that sits on an active object, through each text's own
// setter, when enabled and when its children change. Main thread.
#pragma once

#include <vector>

#include "core/Runtime/UI/LocalizedTextBehaviour.h"
#include "host/object/Component.h"
#include "host/object/Object.h"

namespace Host {
class Text;
}

namespace Qor::UI {

class UniformText : public LocalizedTextBehaviour {
public:
    void UpdateChildrenContent();

protected:
    void OnEnable() override;
    void OnTransformChildrenChanged() override;
    void Push() override { UpdateChildrenContent(); }

private:
    void CollectAndPush();

    std::vector<Host::Ref<Host::Text>> m_ChildrenTexts;
};

}  // namespace Qor::UI
