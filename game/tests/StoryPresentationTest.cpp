/*
 * Checks two story helpers against the host's clock: a speech bubble that types, fades and blinks
 * its line, and a hand hint that shows once per object name. The bubble fixture notes the time of
 * completion callbacks in `done`, and the typing test steps in 0.01 s frames to catch each letter.
 * The hint tests rely on a saved flag that outlives the objects, so tips with the same name affect
 * each other, even over a host restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Marker/BubbleTip.h"
#include "game/Script/Game/UI/HandTip.h"
#include "game/tests/Configured.h"
#include "host/anim/Animation.h"
#include "host/loop/Time.h"
#include "host/testing/HostFixture.h"
#include "host/ui/Text.h"

namespace {

using GameTest::AddConfigured;

// ---- the speech bubble ----

class BubbleTipTest : public Host::Testing::HostFixture {
protected:
    // Each call makes a new root and label and overwrites the members, so `root` and `label`
    // belong to the latest bubble.
    BubbleTip* Bubble(bool blinkWhenEmpty, const std::string& firstLine = "") {
        root = Create("Root");
        label = Create("Label")->AddComponent<Host::Text>();
        BubbleTip* b = AddConfigured<BubbleTip>(world(), "Bubble", [&](BubbleTip& t) {
            t.bubbleRoot = root;
            t.bubbleText = label;
            t.blinkWhenEmpty = blinkWhenEmpty;
            t.bubbleTip = firstLine;
        });
        b->onTypewriterComplete.Add([this] { done.push_back(Host::Time::time()); });
        Step(1, 0.01f);
        return b;
    }
    Host::GameObject* root = nullptr;
    Host::Text* label = nullptr;
    std::vector<float> done;
};

TEST_F(BubbleTipTest, AnEmptyLineHidesTheBubbleAndEndsItsBlinkUnlessItMayBlinkEmpty) {
    BubbleTip* quiet = Bubble(false, "hello");
    EXPECT_FALSE(root->activeSelf());  // hidden from the first frame on
    EXPECT_EQ(label->text(), "hello");
    quiet->SetVisible(true);
    quiet->SetText("");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(quiet->IsBlinking());

    BubbleTip* blinking = Bubble(true);
    ASSERT_TRUE(blinking->IsBlinking());
    EXPECT_FALSE(root->activeSelf());  // the blink starts hidden for 0.5 s
    StepSeconds(0.5f);
    EXPECT_TRUE(root->activeSelf());
    blinking->SetText("");
    EXPECT_TRUE(blinking->IsBlinking());
    // The blink swaps every 0.5 s: hidden, shown, and now hidden again. StopBlink() then ends it
    // in the shown state.
    StepSeconds(0.5f);
    EXPECT_FALSE(root->activeSelf());
    blinking->StopBlink();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(blinking->IsBlinking());
    // Without a blink, StopBlink changes nothing.
    blinking->SetVisible(false);
    blinking->StopBlink();
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(BubbleTipTest, ATypedLineCompletesAfterItsLettersAndCallsEachCallbackOnce) {
    BubbleTip* b = Bubble(false);
    int second = 0;
    b->onTypewriterComplete.Add([&] { ++second; });
    const float start = Host::Time::time();
    // "é" takes two bytes in UTF-8 yet counts as one letter, so no broken half may turn up in
    // `shown`. The first letter appears within SetText itself.
    b->SetText("héllo", true);
    EXPECT_EQ(label->text(), "h");
    std::vector<std::string> shown{label->text()};
    // 40 frames of 0.01 s give 0.4 s, beyond the 0.25 s that five letters need at 0.05 s each.
    for (int i = 0; i < 40; ++i) {
        Step(1, 0.01f);
        if (shown.back() != label->text()) shown.push_back(label->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"h", "hé", "hél", "héll", "héllo"}));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - start, 5 * 0.05f, 0.011f);
    EXPECT_EQ(second, 1);

    // An empty typed line calls at once; a replaced line never calls.
    b->SetText("", true);
    EXPECT_EQ(done.size(), 2u);
    b->SetText("abcdef", true, true);
    StepSeconds(0.1f);
    // Replaces the line after 0.1 s, while six letters at 0.05 s need 0.3 s; the full second that
    // follows would expose a late callback.
    b->SetText("xy");
    StepSeconds(1.0f);
    EXPECT_EQ(done.size(), 2u);
    EXPECT_EQ(label->text(), "xy");
    EXPECT_EQ(second, 2);
}

TEST_F(BubbleTipTest, TheFadingModeRestoresTheTextColourAtTheEnd) {
    BubbleTip* b = Bubble(false);
    label->SetColor({0.2f, 0.4f, 0.6f, 1});
    std::vector<Host::Color> atEnd;
    // The colour is captured inside the callback, which shows it is restored before the callback
    // runs and not just by a later frame.
    b->onTypewriterComplete.Add([&] { atEnd.push_back(label->color()); });
    b->SetText("ab", true, true);
    Step(1, 0.01f);
    EXPECT_LT(label->color().a, 1);
    EXPECT_EQ(label->color().r, 0.2f);
    StepSeconds(0.5f);
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_EQ(atEnd[0], Host::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(label->color(), Host::Color(0.2f, 0.4f, 0.6f, 1));
}

// ---- the hand tip ----

class HandTipTest : public Host::Testing::HostFixture {
protected:
    HandTip* Tip(const std::string& name, bool withHand = true) {
        Host::GameObject* hand = withHand ? Create(name + " hand") : nullptr;
        if (hand) hand->SetActive(false);
        Host::Animation* animation = withHand ? Create(name + " anim")->AddComponent<Host::Animation>() : nullptr;
        return AddConfigured<HandTip>(world(), name, [&](HandTip& t) {
            t.handTipObject = hand;
            t.handTipAnimation = animation;
        });
    }
};

TEST_F(HandTipTest, AHintShowsOncePerObjectNameAlsoAcrossRestarts) {
    HandTip* first = Tip("RepairBtn");
    HandTip* twin = Tip("RepairBtn");
    first->ShowHandTips();
    Host::GameObject* hand = first->handTipObject.Get();
    EXPECT_TRUE(hand->activeSelf());
    // Showing the hint stores false under the object's name plus "_isFirst"; a missing entry loads
    // as the default true, meaning not shown yet. The twin shares the name and therefore the
    // entry.
    EXPECT_FALSE(Brask::ESDataSave::Inst().Load<bool>("RepairBtn_isFirst", true));
    StepSeconds(3.05f);
    EXPECT_FALSE(hand->activeSelf());
    twin->ShowHandTips();
    EXPECT_FALSE(twin->handTipObject->activeSelf());

    // A hint without its hand still counts as shown.
    Tip("UpgradeBtn", false)->ShowHandTips();
    // The tips below are built anew after the restart, so only the saved flags can hold them back.
    RestartHost();
    HandTip* again = Tip("RepairBtn");
    HandTip* other = Tip("UpgradeBtn");
    // A name with no saved flag still shows, which rules out that the restart itself blocks hints.
    HandTip* fresh = Tip("ExchangeBtn");
    again->ShowHandTips();
    other->ShowHandTips();
    fresh->ShowHandTips();
    EXPECT_FALSE(again->handTipObject->activeSelf());
    EXPECT_FALSE(other->handTipObject->activeSelf());
    EXPECT_TRUE(fresh->handTipObject->activeSelf());
}

}  // namespace
