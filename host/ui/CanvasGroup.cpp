#include "host/ui/CanvasGroup.h"

#include "host/base/Mathf.h"
#include "host/object/GameObject.h"

namespace Host {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

namespace {
// Visits the enabled groups from `go` up, stopping after one that ignores its parents or when
// `visit` returns false. The visits only read the groups, so the components are walked in place.
template <typename Fn>
void ForEachGroup(const GameObject* go, Fn&& visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const std::unique_ptr<Component>& c : t->gameObject()->components()) {
            const CanvasGroup* g = Detail::ComponentAs<CanvasGroup>(c.get());
            if (!g || c->IsDestroyed() || !g->enabled()) continue;
            if (!visit(*g) || g->ignoreParentGroups()) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        alpha *= g.alpha_;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool result = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return result = g.interactable_; });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool result = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return result = g.blocksRaycasts_; });
    return result;
}

}  // namespace Host
