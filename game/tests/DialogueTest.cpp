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

}  // namespace
