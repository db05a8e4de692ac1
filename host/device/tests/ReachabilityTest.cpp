/*
 * Checks that a reachability change made between frames is what a running component sees in its
 * next update.
 */
#include <gtest/gtest.h>

#include "host/device/Reachability.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

// Records one value per Update, so the list shows both what was seen and in how many frames.
struct ReachabilityProbe : Behaviour {
    std::vector<NetworkReachability> seen;
    void Update() override { seen.push_back(Reachability::Current()); }
};

class ReachabilityTest : public Testing::HostFixture {};

// One frame runs with the default, one after the first change and two after the second, which
// gives four entries; the repeated last one shows that the setting holds until changed.
TEST_F(ReachabilityTest, SwitchesBetweenFrames) {
    auto* probe = Create("probe")->AddComponent<ReachabilityProbe>();
    Step();
    Reachability::Set(NetworkReachability::NotReachable);
    Step();
    Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    Step(2);
    EXPECT_EQ(probe->seen, (std::vector<NetworkReachability>{NetworkReachability::ReachableViaLocalAreaNetwork,
                                                             NetworkReachability::NotReachable,
                                                             NetworkReachability::ReachableViaCarrierDataNetwork,
                                                             NetworkReachability::ReachableViaCarrierDataNetwork}));
}

}  // namespace
