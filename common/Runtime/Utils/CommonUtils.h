// Qor::CommonUtils: small scene and sequence helpers of the common library: a layer set on a whole
// object tree, a pointer event passed on to what lies under the current target, and a lazy filter
// keeping the first element of each key. Main thread for the scene helpers (PassUIEvent shares one
// hit list); the filter is one enumeration per thread.
#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Runtime/Common/CommonScene.h"
#include "host/ui/EventSystem.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/PointerEventData.h"

namespace Qor {

// The lazy sequence DistinctBy answers. Each begin() starts with no keys seen, so enumerating it
// twice yields the same elements twice. Holds the source as std::views::all does (a reference
// to an lvalue container, the container itself when moved in).
template <std::ranges::input_range Source, typename KeySelector>
class DistinctByView {
    using Element = std::ranges::range_reference_t<Source>;
    using Key = std::decay_t<std::invoke_result_t<const KeySelector&, Element>>;
    using Inner = std::ranges::iterator_t<const Source>;

public:
    class Iterator {
    public:
        using value_type = std::ranges::range_value_t<Source>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(Inner at, Inner end, const KeySelector* selector)
            : at_(std::move(at)), end_(std::move(end)), selector_(selector),
              seen_(std::make_shared<std::unordered_set<Key>>()) {
            SkipSeen();
        }

        decltype(auto) operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            SkipSeen();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.at_ == it.end_; }

    private:
        // Stops on the next element whose key is new, and marks the key seen.
        void SkipSeen() {
            for (; at_ != end_; ++at_) {
                if (seen_->insert(std::invoke(*selector_, *at_)).second) return;
            }
        }

        Inner at_{};
        Inner end_{};
        const KeySelector* selector_ = nullptr;
        std::shared_ptr<std::unordered_set<Key>> seen_;
    };

    DistinctByView(Source source, KeySelector selector) : source_(std::move(source)), selector_(std::move(selector)) {}

    Iterator begin() const { return Iterator(std::ranges::begin(source_), std::ranges::end(source_), &selector_); }
    std::default_sentinel_t end() const { return {}; }

private:
    Source source_;
    KeySelector selector_;
};

class CommonUtils {
public:
    // Sets the layer of `obj` and of every descendant, active or not, depth first in child order.
    static void TraverseSetLayer(Host::GameObject* obj, int layer);

    // The UI hits of the last PassUIEvent, refilled by every call (the list Qor::Common's
    // PassUIEvent fills: both calls are one). Process-wide: a scratch list, read only after a call
    // of the same run filled it.
    static inline std::vector<Host::RaycastResult>& recastAllResult = Common::recastAllResult();

    // Raycasts every UI target at the event's position and hands the event to the first hit that
    // is neither the event's current raycast object nor named `skippedObjName`: the nearest object
    // from that hit up which handles H receives it. Only that one hit is served.
    template <typename H>
    static void PassUIEvent(Host::PointerEventData& args,
                            const std::function<void(H&, Host::PointerEventData&)>& eventFunction,
                            const std::string& skippedObjName = {}) {
        Common::PassUIEvent<H>(args, eventFunction, skippedObjName);
    }

    // The elements of `source` whose key (by `keySelector`, compared with ==) was not met before,
    // in source order, computed as the result is walked.
    template <std::ranges::viewable_range Source, typename KeySelector>
    static auto DistinctBy(Source&& source, KeySelector keySelector) {
        using View = std::views::all_t<Source>;
        return DistinctByView<View, KeySelector>(std::views::all(std::forward<Source>(source)), std::move(keySelector));
    }
};

}  // namespace Qor
