#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/routine/Waits.h"
#include "host/testing/HostFixture.h"
#include "services/Runtime/Core/IYieldObject.h"
#include "services/Runtime/Core/VYNCoroutineMgr.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace {

using Vyn::VYNCoroutineMgr;

// Counts its steps, one per frame, forever.
Host::Routine Counter(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

struct Gate : Vyn::IYieldObject {
    bool open = false;
    int asked = 0;
    bool IsDone() override {
        ++asked;
        return open;
    }
};

class VYNCoroutineMgrTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        Create("VYNCoroutineMgr")->AddComponent<VYNCoroutineMgr>();
    }
};

TEST_F(VYNCoroutineMgrTest, AnonymousRoutinesAreNumberedFromZero) {
    int a = 0, b = 0;
    VYNCoroutineMgr::StartCoroutine(Counter(a));
    VYNCoroutineMgr::StartCoroutine(Counter(b), "", nullptr);
    EXPECT_EQ(a, 1);  // the first step ran inside the call
    EXPECT_EQ(VYNCoroutineMgr::Count(), 2);
    const std::string next = VYNCoroutineMgr::GetUniqueName("AnonymousCoroutine");
    const std::string prefix = "AnonymousCoroutine_2_";
    ASSERT_EQ(next.substr(0, prefix.size()), prefix);
    const std::string ticks = next.substr(prefix.size());
    EXPECT_EQ(ticks.size(), 18u);
    EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos) << next;
}

TEST_F(VYNCoroutineMgrTest, ReusingANameStopsTheOlderRoutine) {
    int first = 0, second = 0;
    VYNCoroutineMgr::StartCoroutine(Counter(first), "count");
    VYNCoroutineMgr::StartCoroutine(Counter(second), "count");
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(logs().Count("count, 失败!"), 1);
    EXPECT_EQ(VYNCoroutineMgr::Count(), 1);
    VYNCoroutineMgr::StopCoroutine("unknown");
    VYNCoroutineMgr::StopCoroutine("count");
    Step(2);
    EXPECT_EQ(second, 4);
    EXPECT_FALSE(VYNCoroutineMgr::HasCoroutine("count"));
}

TEST_F(VYNCoroutineMgrTest, OwnersSuspensionAndCustomWaits) {
    int owned = 0, paused = 0;
    Host::GameObject* owner = Create("Owner");
    VYNCoroutineMgr::StartCoroutine(Counter(owned), "owned", owner);
    VYNCoroutineMgr::StartCoroutine(Counter(paused), "paused");
    VYNCoroutineMgr::SuspendCoroutine("paused");
    Step(2);
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(paused, 1);
    world().Destroy(owner);
    Step();  // destroyed at the end of this frame
    Step();
    EXPECT_EQ(owned, 4);
    EXPECT_FALSE(VYNCoroutineMgr::HasCoroutine("owned"));
    VYNCoroutineMgr::ResumeCoroutine("paused");
    Step(2);
    EXPECT_EQ(paused, 3);

    auto gate = std::make_shared<Gate>();
    int after = 0;
    VYNCoroutineMgr::StartCoroutine(
        [](std::shared_ptr<Gate> g, int& n) -> Host::Routine {
            co_yield g;
            ++n;
        }(gate, after),
        "gated");
    Step(3);
    EXPECT_EQ(after, 0);
    gate->open = true;
    Step();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(VYNCoroutineMgr::HasCoroutine("gated"));
}

TEST_F(VYNCoroutineMgrTest, TooManyRoutinesAreReportedPastAThousand) {
    std::vector<int> steps(1002);
    for (int i = 0; i < 1001; ++i) VYNCoroutineMgr::StartCoroutine(Counter(steps[i]), "r" + std::to_string(i));
    EXPECT_FALSE(logs().Contains("Coroutine数量太多!"));  // the 1001st found 1000
    VYNCoroutineMgr::StartCoroutine(Counter(steps[1001]), "last");
    EXPECT_EQ(logs().Count("Coroutine数量太多!"), 1);
    EXPECT_EQ(steps[1001], 1);
    VYNCoroutineMgr::StopAllCoroutines();
    EXPECT_EQ(VYNCoroutineMgr::Count(), 0);
}

TEST_F(VYNCoroutineMgrTest, DelayedAndEndOfFrameCalls) {
    int delayed = 0, endOfFrame = 0;
    VYNCoroutineMgr::DelayCall(0.5f, [&] { ++delayed; });
    VYNCoroutineMgr::DelayCall(0.1f, nullptr);
    VYNCoroutineMgr::CallEndOfFrame([&] { ++endOfFrame; });
    EXPECT_EQ(VYNCoroutineMgr::Count(), 2);
    Step();
    EXPECT_EQ(endOfFrame, 1);
    StepSeconds(0.4f);
    EXPECT_EQ(delayed, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(VYNCoroutineMgr::Count(), 0);
}

}  // namespace
