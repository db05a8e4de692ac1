// Host::Sequence: a tween made of tweens, intervals and callbacks placed on one timeline (append,
// join, insert), run as one tween with its own loops. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/tween/Tween.h"

namespace Host {

// Append puts a tween after everything so far, Join runs it with the last one added, Insert places
// it at a time; callbacks run when the timeline passes their time (each loop, both ways on a
// yo-yo). A tween added to a sequence is run by it alone (endless loops inside count as one).
class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    Sequence& Append(std::shared_ptr<Tween> tween);
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& Insert(float at, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

protected:
    void Render(float loopTime, int loopIndex) override;

private:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        float shown = -1.0f;  // the child's time last shown; -1: not reached in this run
    };
    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(float at, std::shared_ptr<Tween> tween);
    float Span(const Tween& t) const;
    void MoveTo(float time);
    void RewindChildren();

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
    float now_ = -1.0f;  // timeline time last shown; -1: before the start
    int loop_ = 0;
};

}  // namespace Host
