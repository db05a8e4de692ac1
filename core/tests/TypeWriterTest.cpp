// The typewriter reveal over the stepped host loop: characters per frame and the time kept, tags
// shown whole, a second play, the names, the end and a skip.
#include <gtest/gtest.h>

#include <string>

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/UI/UITypeWriterEffect.h"
#include "host/ui/Text.h"

namespace {

using Qor::UI::UITypeWriterEffect;

class TypeWriterTest : public Qor::Testing::QorLoopFixture {
protected:
    Host::Text* MakeText() { return Create("Text")->AddComponent<Host::Text>(); }
};

TEST_F(TypeWriterTest, RevealsByTheElapsedTime) {
    Host::Text* text = MakeText();
    UITypeWriterEffect writer(text);
    int done = 0;
    writer.completeCallback = [&] { ++done; };
    writer.Play("abcdefgh");
    EXPECT_TRUE(writer.isPlaying());
    EXPECT_EQ(writer.Task(), "typewriter_1");
    Step(1, 0.05f);
    EXPECT_EQ(text->text(), "abc");
    EXPECT_NEAR(writer.ElapsedTime(), 0, 1e-6);
    Step(1, 0.01f);
    EXPECT_EQ(text->text(), "abc");
    EXPECT_NEAR(writer.ElapsedTime(), 0.01f, 1e-6);
    Step(1, 0.01f);  // 0.02 s pays for one more
    EXPECT_EQ(text->text(), "abcd");
    Step(1, 1.0f);
    EXPECT_EQ(text->text(), "abcdefgh");
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(writer.isPlaying());
    // A skip after the end shows the text and calls the completion once more.
    writer.SkipToEnd();
    EXPECT_EQ(done, 2);
}

TEST_F(TypeWriterTest, TagsAreShownWholeAndClosed) {
    Host::Text* text = MakeText();
    UITypeWriterEffect writer(text);
    writer.Play("<b>Hi</b>!");
    Step(1, 1.0f / 60);
    EXPECT_EQ(text->text(), "<b>H</b>");
    Step(1, 1.0f / 60);
    EXPECT_EQ(text->text(), "<b>Hi</b>");
    Step(1, 1.0f / 60);
    EXPECT_EQ(text->text(), "<b>Hi</b>!");
}

TEST_F(TypeWriterTest, ASecondPlayStopsTheFirstAndNamesCountAcrossInstances) {
    Host::Text* text = MakeText();
    UITypeWriterEffect first(text), second(MakeText());
    first.Play("aaaa");
    second.Play("bbbb");
    EXPECT_EQ(second.Task(), "typewriter_2");
    first.Play("cccc");
    EXPECT_EQ(first.Task(), "typewriter_3");
    EXPECT_FALSE(Qor::CoroutineMgr::HasCoroutine("typewriter_1"));
    Step(1, 0.05f);
    EXPECT_EQ(text->text(), "ccc");

    first.SkipToEnd();
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(text->text(), "cccc");
}

TEST_F(TypeWriterTest, ADestroyedTextEndsTheRevealSilently) {
    Host::Text* text = MakeText();
    UITypeWriterEffect writer(text);
    int done = 0;
    writer.completeCallback = [&] { ++done; };
    writer.Play("abcdef");
    world().Destroy(text->gameObject());
    Step(3, 0.05f);
    EXPECT_FALSE(writer.isPlaying());
    EXPECT_EQ(done, 0);
    writer.SkipToEnd();  // nothing to show it on
    EXPECT_EQ(done, 0);
}

}  // namespace
