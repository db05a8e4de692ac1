// Host::Testing::Stepped<Fixture, Delta>: a host fixture whose virtual clock runs frames of
// `Delta` seconds (a power of two keeps clip and marker times exact as frames add up).
#pragma once

#include "host/engine/Engine.h"

namespace Host::Testing {

template <typename Fixture, float Delta>
class Stepped : public Fixture {
protected:
    EngineOptions Options() const override {
        EngineOptions o = Fixture::Options();
        o.stepDelta = Delta;
        return o;
    }
};

}  // namespace Host::Testing
