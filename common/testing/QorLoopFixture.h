// Qor::Testing::QorLoopFixture: the base of framework tests that need the framework's heartbeat: a
// stepped host (Host::Testing::HostFixture) with the framework's loop hooks wired, as the app runs it.
#pragma once

#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/loop/Time.h"
#include "host/testing/HostFixture.h"

namespace Qor::Testing {

class QorLoopFixture : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Qor::FrameworkHooks::Install();
        // Long test frames count in full.
        Host::Time::SetMaximumDeltaTime(1.0f);
    }
};

}  // namespace Qor::Testing
