// The dialogue view: its groups by ascending row id, the typing delays, taps through the panel
// animation, the typing and the wait, and the paused timeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/UI/AnimationCallback.h"
#include "game/Script/Game/UI/DialogueSystem.h"
#include "game/tests/Configured.h"
#include "host/anim/PlayableDirector.h"
#include "host/loop/Time.h"
#include "host/testing/HostFixture.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

namespace {

using GameTest::AddConfigured;

class DialogueTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        auto table = std::make_shared<dialogueExcelData>();
        table->items.emplace();
        const auto row = [&](int id, int group, int side, std::string name, std::string text) {
            dialogueExcelItem r;
            r.ID = id;
            r.Dialogue_ID = group;
            r.Dialogue_Direct = side;
            r.Role_Name = std::move(name);
            r.Dialogue_Text = std::move(text);
            table->items->push_back(r);
        };
        row(12, 3, 2, "Elder", "Go.");
        row(10, 3, 1, "Hero", "你好，世界。");
        row(11, 3, 1, "Hero", "Hi");
        row(20, 4, 2, "Elder", "Bye");
        row(30, 5, 1, "Hero", "The road north is long and the river is wide and the bridge is out again");
        AddConfigured<Brask::GameData>(world(), "Data", [&](Brask::GameData& d) { d.SetDialogueExcelData(table); });
        director = Create("Director")->AddComponent<Host::PlayableDirector>();
        director->SetPlayOnAwake(false);
        auto intro = std::make_shared<Host::TimelineAsset>();
        intro->SetName("Intro");
        intro->duration = 10;
        AddConfigured<TimelineManager>(world(), "Timelines", [&](TimelineManager& t) {
            t.mainDirector = director;
            t.assets = {intro};
        })->PlayTimeline("Intro");
        Step();
    }
    DialogueSystem* View() {
        const auto text = [&](const char* name) { return Create(name)->AddComponent<Host::Text>(); };
        const auto image = [&](const char* name) { return Create(name)->AddComponent<Host::Image>(); };
        DialogueSystem* d = AddConfigured<DialogueSystem>(world(), "Dialogue", [&](DialogueSystem& s) {
            s.leftDialoguePanel = Create("Left");
            s.rightDialoguePanel = Create("Right");
            s.leftNameText = text("LeftName");
            s.rightNameText = text("RightName");
            s.leftContentText = text("LeftContent");
            s.rightContentText = text("RightContent");
            s.leftArror = image("LeftArrow");
            s.rightArror = image("RightArrow");
        });
        callback = d->gameObject()->AddComponent<AnimationCallback>();
        callback->dialogueSystem = d;
        return d;
    }
    // Gives the left content a scroll area whose viewport is `viewportHeight` high and a text 100
    // wide; answers the content's rectangle.
    Host::RectTransform* LeftScrollArea(DialogueSystem* d, float viewportHeight) {
        Host::RectTransform* viewport = Create("LeftViewport")->AddComponent<Host::RectTransform>();
        viewport->SetSizeDelta({100, viewportHeight});
        auto* scroll = viewport->gameObject()->AddComponent<Host::ScrollRect>();
        // The dialogue moves the content itself; the area does not pull it back.
        scroll->SetMovementType(Host::ScrollRect::MovementType::Unrestricted);
        Host::Text* text = d->leftContentText.Get();
        Host::RectTransform* content = text->gameObject()->GetComponent<Host::RectTransform>();
        if (!content) content = text->gameObject()->AddComponent<Host::RectTransform>();
        content->SetParent(viewport, false);
        content->SetSizeDelta({100, viewportHeight});
        text->SetFontSize(20);
        scroll->SetContent(content);
        d->leftScrollRect = scroll;
        return content;
    }
    // Steps of 10 ms until the line is typed; the seconds it took.
    float TypeOut(DialogueSystem* d) {
        const float start = Host::Time::time();
        for (int i = 0; i < 300 && d->IsTyping(); ++i) Step(1, 0.01f);
        return Host::Time::time() - start;
    }
    Host::PlayableDirector* director = nullptr;
    AnimationCallback* callback = nullptr;
};

TEST_F(DialogueTest, EachCharacterWaitsByItsPunctuation) {
    DialogueSystem* d = View();
    struct Case {
        char32_t c;
        float delay;
    };
    for (const Case& c :
         {Case{U'，', 0.1f}, Case{U'。', 0.25f}, Case{U'、', 0.02f}, Case{U'!', 0.25f}, Case{U'…', 0.25f},
          Case{U';', 0.1f}, Case{U'：', 0.1f}, Case{U' ', 0.02f}, Case{U'好', 0.02f}})
        EXPECT_FLOAT_EQ(d->CharacterDelay(c.c), c.delay) << static_cast<int>(c.c);
    d->enableDynamicTyping = false;
    for (char32_t c : {U'，', U'。', U'a'}) EXPECT_FLOAT_EQ(d->CharacterDelay(c), 0.05f);

    // The line of row 10: four plain characters, a comma and a full stop.
    d->StartDialogue(3);
    d->enableDynamicTyping = true;
    callback->OnAnimationFinished();
    EXPECT_NEAR(TypeOut(d), 4 * 0.02f + 0.1f + 0.25f, 0.011f);
}

TEST_F(DialogueTest, TapsWaitForThePanelCompleteTheLineThenMoveOnAndTheLastEndsTheView) {
    DialogueSystem* d = View();
    const Host::Ref<DialogueSystem> alive(d);
    EXPECT_EQ(director->state(), Host::PlayState::Paused);
    EXPECT_FALSE(d->leftDialoguePanel->activeSelf());
    d->StartDialogue(3);
    ASSERT_EQ(d->CurrentLines().size(), 3u);
    EXPECT_EQ(d->CurrentLines()[0].ID, 10);
    EXPECT_EQ(d->CurrentLines()[2].ID, 12);
    EXPECT_TRUE(d->IsPlaying());
    EXPECT_TRUE(d->leftDialoguePanel->activeSelf());
    d->OnDialogueClick();  // during the panel clip: nothing
    EXPECT_EQ(d->CurrentPieceIndex(), 0);

    callback->OnAnimationFinished();
    EXPECT_EQ(d->leftNameText->text(), "Hero");
    Step(1, 0.01f);
    EXPECT_TRUE(d->IsTyping());
    d->OnDialogueClick();  // shows the whole line
    EXPECT_FALSE(d->IsTyping());
    EXPECT_EQ(d->leftContentText->text(), "你好，世界。");
    EXPECT_TRUE(d->leftArror->gameObject()->activeSelf());

    d->OnDialogueClick();  // the next line is on the same side: its panel clip plays again
    EXPECT_TRUE(d->IsPlaying());
    EXPECT_FALSE(d->leftArror->gameObject()->activeSelf());
    EXPECT_EQ(d->leftContentText->text(), "你好，世界。");
    callback->OnAnimationFinished();
    TypeOut(d);
    EXPECT_EQ(d->leftContentText->text(), "Hi");

    d->OnDialogueClick();
    callback->OnAnimationFinished();
    EXPECT_FALSE(d->leftDialoguePanel->activeSelf());
    EXPECT_TRUE(d->rightDialoguePanel->activeSelf());
    TypeOut(d);
    EXPECT_EQ(d->rightContentText->text(), "Go.");
    EXPECT_EQ(director->state(), Host::PlayState::Paused);
    d->OnDialogueClick();  // after the last line
    Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(director->state(), Host::PlayState::Playing);
    EXPECT_TRUE(logs().Contains("对话结束: ID 3"));
}

TEST_F(DialogueTest, AOneLineGroupClosesOnTheFirstTapAfterTypingAndResumesTheTimeline) {
    DialogueSystem* d = View();
    const Host::Ref<DialogueSystem> alive(d);
    d->StartDialogue(4);
    callback->OnAnimationFinished();
    TypeOut(d);
    StepSeconds(2);
    EXPECT_TRUE(alive);
    EXPECT_EQ(director->state(), Host::PlayState::Paused);
    d->OnDialogueClick();
    Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(director->state(), Host::PlayState::Playing);
}

// A line taller than its viewport creeps upward while it is typed, by at most the scroll speed
// per second; a line that fits stays; the end of the dialogue puts the content back.
TEST_F(DialogueTest, AnOverflowingLineScrollsUpWhileTypedAndTheEndPutsItBack) {
    for (const float viewportHeight : {30.0f, 2000.0f}) {
        SCOPED_TRACE(viewportHeight);
        DialogueSystem* d = View();
        Host::RectTransform* content = LeftScrollArea(d, viewportHeight);
        const Host::Vector2 start = content->anchoredPosition();
        d->StartDialogue(5);
        callback->OnAnimationFinished();
        float last = content->anchoredPosition().y, rise = 0;
        for (int i = 0; i < 300 && d->IsTyping(); ++i) {
            Step(1, 0.01f);
            const float y = content->anchoredPosition().y;
            EXPECT_GE(y, last);
            EXPECT_LE(y - last, d->scrollSpeed * 0.01f + 1e-3f);
            rise += y - last;
            last = y;
        }
        EXPECT_FALSE(d->IsTyping());
        if (viewportHeight < 100) {
            ASSERT_GT(d->leftContentText->preferredHeight(), viewportHeight) << "the line must not fit";
            EXPECT_GT(rise, 1.0f);
        } else {
            EXPECT_EQ(rise, 0.0f);
        }
        d->OnDialogueClick();  // past the only line: the end
        EXPECT_EQ(content->anchoredPosition(), start);
        Step();
    }
}

// The continue arrow pulses while the view waits for a tap: up to the pulse scale and down to the
// lowest alpha at half the pulse, back at its end, over and over; the next line stops it and puts
// the arrow back. Without the pulse the arrow stays still.
TEST_F(DialogueTest, TheContinueArrowPulsesWhileWaitingAndRestsWhenTheLineMovesOn) {
    for (const bool pulse : {true, false}) {
        SCOPED_TRACE(pulse);
        DialogueSystem* d = View();
        d->enableArrowPulse = pulse;
        d->StartDialogue(3);
        callback->OnAnimationFinished();
        TypeOut(d);
        Host::Image* arrow = d->leftArror.Get();
        ASSERT_TRUE(arrow->gameObject()->activeSelf());
        const auto scale = [&] { return arrow->transform()->localScale().x; };
        StepSeconds(0.5f);
        EXPECT_NEAR(scale(), pulse ? d->pulseScale : 1.0f, 0.02f);
        EXPECT_NEAR(arrow->color().a, pulse ? d->pulseAlphaMin : 1.0f, 0.02f);
        StepSeconds(0.25f);
        if (pulse) {
            EXPECT_GT(scale(), 1.0f);
            EXPECT_LT(scale(), d->pulseScale);
        }
        StepSeconds(0.25f);
        EXPECT_NEAR(scale(), 1.0f, 0.02f);
        EXPECT_NEAR(arrow->color().a, 1.0f, 0.02f);
        StepSeconds(1.5f);  // a loop and a half: at the top again
        EXPECT_NEAR(scale(), pulse ? d->pulseScale : 1.0f, 0.02f);
        d->OnDialogueClick();  // the next line stops the pulse at once
        EXPECT_EQ(scale(), 1.0f);
        EXPECT_EQ(arrow->color().a, 1.0f);
        EXPECT_FALSE(arrow->gameObject()->activeSelf());
        StepSeconds(0.3f);
        EXPECT_EQ(scale(), 1.0f);
        world().DestroyImmediate(d->gameObject());
        Step();
    }
}

}  // namespace
