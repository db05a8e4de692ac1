#include "host/tween/Sequence.h"

#include <algorithm>

#include "host/base/Log.h"

namespace Host {

Sequence::Sequence() : Tween(0.0f) {
    ease_ = Ease::Linear;
}

Sequence::~Sequence() = default;

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this || tween->nested_ || tween->started_ || tween->killed_) {
        Log::Warning("Sequence: a tween can join one sequence, before it has started");
        return false;
    }
    tween->nested_ = true;
    if (tween->loops_ < 0) tween->loops_ = 1;
    return true;
}

float Sequence::Span(const Tween& t) const {
    return t.delay_ + t.FullDuration();
}

void Sequence::Place(float at, std::shared_ptr<Tween> tween) {
    if (!Adopt(tween)) return;
    at = std::max(0.0f, at);
    duration_ = std::max(duration_, at + Span(*tween));
    lastStart_ = at;
    items_.push_back({at, std::move(tween), nullptr});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    Place(duration_, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float at, std::shared_ptr<Tween> tween) {
    Place(at, std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (seconds > 0.0f) duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration_, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    at = std::max(0.0f, at);
    duration_ = std::max(duration_, at);
    items_.push_back({at, nullptr, std::move(fn)});
    return *this;
}

void Sequence::RewindChildren() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || it->shown < 0.0f) continue;
        it->tween->Rewind();
        it->shown = -1.0f;
    }
}

void Sequence::Render(float loopTime, int loopIndex) {
    // Finish the loops left behind first, so that their callbacks run and restarts rewind.
    while (loop_ < loopIndex) {
        MoveTo(loopType() == LoopType::Yoyo && (loop_ % 2) == 1 ? 0.0f : duration_);
        ++loop_;
        if (loopType() == LoopType::Restart) {
            RewindChildren();
            now_ = -1.0f;
        }
    }
    MoveTo(duration_ > 0.0f ? duration_ * Eased(loopTime) : 0.0f);
}

void Sequence::MoveTo(float time) {
    const float prev = now_;
    const bool forward = time >= prev;
    auto show = [&](Item& item) {
        const float local = std::clamp(time - item.start, 0.0f, Span(*item.tween));
        if (local == item.shown) return;
        item.shown = local;
        Tween& child = *item.tween;
        const float p = local - child.delay_;
        if (p < 0.0f) {
            if (child.started_) child.Goto(0.0f);
            return;
        }
        child.Goto(p);
        if (forward && p >= child.FullDuration()) child.FireComplete();
    };
    std::vector<const Item*> due;
    if (forward) {
        for (Item& item : items_) {
            if (item.tween) {
                if (time >= item.start || item.shown >= 0.0f) show(item);
            } else if (item.start > prev && item.start <= time) {
                due.push_back(&item);
            }
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->tween) {
                if (it->shown >= 0.0f) show(*it);
            } else if (it->start < prev && it->start >= time) {
                due.push_back(&*it);
            }
        }
    }
    now_ = time;
    std::stable_sort(due.begin(), due.end(), [forward](const Item* a, const Item* b) {
        return forward ? a->start < b->start : a->start > b->start;
    });
    // Callbacks may add to the sequence, so they run from copies.
    std::vector<std::function<void()>> calls;
    for (const Item* item : due) calls.push_back(item->callback);
    for (auto& fn : calls) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

}  // namespace Host
