// The localized text: the escape rule, keys and their lookups, the output pipeline with its caches,
// whole and line-wise fixes, the growing rectangle size and the deferred alignment change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/QorTextMeshPro.h"
#include "core/Runtime/UI/QorTextMeshProUGUI.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "core/Runtime/UI/TextMeshProLocalization.h"
#include "core/Runtime/UI/UniformText.h"
#include "host/ui/Canvas.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/Font.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace {

using Qor::UI::QorText;

// Arabic letters: a word of four, repeated, wraps in a narrow rectangle.
const std::string kWord = "\u0628\u062C\u0633\u0645";
// Contains spaces, so a narrow rectangle can break it between words, and differs from the single
// word, so either one can follow the other as new input.
const std::string kArabic = kWord + " " + kWord + " " + kWord + " " + kWord;

// A graphic that runs `onRebuild` while the canvas rebuilds graphics.
class RebuildProbe : public Host::Graphic {
public:
    // Runs from inside the rebuild, so whatever it captures must still be alive at the next frame
    // that rebuilds the probe; clear it before that ends.
    std::function<void()> onRebuild;

protected:
    void UpdateGeometry() override {
        if (onRebuild) onRebuild();
    }
};

// Runs the texts in a stepped loop with the right-to-left support tied to the localization
// manager. Tests compare the text's own getter with the qualified Host::Text::text(), which reads
// the string the pipeline stored in the base class.
class QorTextTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        // Hands over the function itself, not its present answer, so the support can ask again
        // after a language change.
        RTLSupport::SetActiveSource(&Qor::Localization::LocalizationMgr::IsArabic);
    }
    void TearDown() override {
        // The language is set through a static call and would outlast this test, so it is put back
        // before the base fixture is torn down.
        Qor::Localization::LocalizationMgr::SetLocalizationLanguage("en");
        QorLoopFixture::TearDown();
    }
    // Size and font size together pick the path a text takes: a rectangle lower than the font has
    // its Arabic shaped whole, while a taller, narrow one has it wrapped and fixed line by line.
    QorText* MakeText(Host::Vector2 size, int fontSize = 20) {
        Host::GameObject* g = Create("Text");
        auto* t = g->AddComponent<QorText>();
        t->SetFontSize(fontSize);
        Resize(t, size);
        return t;
    }
    static void Resize(QorText* t, Host::Vector2 size) {
        static_cast<Host::RectTransform*>(t->transform())->SetSizeDelta(size);
    }
    // The expected value for text shaped in one piece. It comes from the support's own Fix, so the
    // tests check which path was taken and not the shaping itself.
    static std::string Whole(const std::string& s) { return RTLSupport::Fix(s, false, true, true, true); }
};

TEST_F(QorTextTest, EscapeTurnsOnlyBackslashNIntoANewline) {
    // The edge cases are a real newline, which stays, a backslash before another letter, which
    // stays, a lone backslash at the end, and two backslashes before an n, where the first stays
    // and the second joins the n to make the newline.
    const std::pair<std::string, std::string> cases[] = {{"a\\nb", "a\nb"}, {"a\nb", "a\nb"},  {"a\\tb", "a\\tb"},
                                                         {"a\\", "a\\"},    {"\\\\n", "\\\n"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(QorText::Escape(in), out) << in;
}

TEST_F(QorTextTest, LatinTextPassesUnchangedWithBothCachesEmpty) {
    QorText* t = MakeText({300, 100});
    // Fills the caches first; otherwise finding them empty after the Latin text would prove
    // nothing.
    t->SetText(kArabic);
    ASSERT_FALSE(t->cachedOutputText().empty());
    t->SetText("Level: 5 of the castle");
    EXPECT_EQ(t->Host::Text::text(), "Level: 5 of the castle");
    EXPECT_EQ(t->text(), "Level: 5 of the castle");
    EXPECT_TRUE(t->cachedInputText().empty());
    EXPECT_TRUE(t->cachedOutputText().empty());
}

TEST_F(QorTextTest, KeysAreLookedUpOnceAndTheSameKeyMarksNothing) {
    QorText* t = MakeText({300, 100});
    int dirty = 0;
    t->RegisterDirtyVerticesCallback([&] { ++dirty; });
    // A new text already has the empty key, so setting it is no change and no vertices are marked.
    t->SetKey("");
    EXPECT_EQ(dirty, 0);
    // A key without a table entry shows itself, escaped.
    t->SetKey("Gold\\nBar");
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(t->text(), "Gold\nBar");
    EXPECT_EQ(t->Host::Text::text(), "Gold\nBar");
    t->SetKey("Gold\\nBar");
    EXPECT_EQ(dirty, 1);
    // A text set while playing drops the key.
    t->SetText("Silver");
    EXPECT_TRUE(t->Key().empty());
    EXPECT_EQ(t->text(), "Silver");
}

// Goes through the combinations that matter for alignment: the text is mirrored from left to right
// only when support is on and the alignment isn't locked. Shaping and the cached input are the
// same in all three cases.
TEST_F(QorTextTest, ArabicInATextSmallerThanItsFontIsShapedWholeAndRealignedOnlyWithSupport) {
    struct Case {
        bool supportRTL;
        bool lock;
        Host::TextAnchor expected;
    };
    for (const Case c :
         {Case{false, false, Host::TextAnchor::MiddleLeft}, Case{true, false, Host::TextAnchor::MiddleRight},
          Case{true, true, Host::TextAnchor::MiddleLeft}}) {
        // A height of 10 under a font size of 20 leaves no room for even one line, which sends the
        // text down the whole-string path.
        QorText* t = MakeText({300, 10}, 20);
        t->SetAlignment(Host::TextAnchor::MiddleLeft);
        t->SetSupportRTL(c.supportRTL);
        t->SetLockTextAlignment(c.lock);
        t->SetText(kArabic);
        EXPECT_EQ(t->Host::Text::text(), Whole(kArabic));
        // The cache keeps the raw string as it was set, not the shaped one, so a later call can
        // compare its input with it.
        EXPECT_EQ(t->cachedInputText(), kArabic);
        EXPECT_EQ(t->alignment(), c.expected) << c.supportRTL << c.lock;
    }
}

TEST_F(QorTextTest, WrappedArabicIsFixedLineByLineAndCached) {
    QorText* t = MakeText({10, 200}, 20);
    // The rectangle is made first with a placeholder width because measuring needs the text and
    // its font. Two words plus 2 units of slack fit on a line, so the four words make two lines
    // and one newline.
    Resize(t, {t->MeasureWidth(kWord + " " + kWord) + 2, 200});
    t->SetAlignment(Host::TextAnchor::UpperLeft);
    t->SetText(kArabic);
    const std::string out = t->Host::Text::text();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(t->cachedOutputText(), out);
    // New lines were generated, so the alignment mirrors even without right-to-left support.
    EXPECT_EQ(t->alignment(), Host::TextAnchor::UpperRight);
    // Asking again for the same input has to give the lines already produced; running the fix over
    // its own output would reorder the letters a second time.
    EXPECT_EQ(t->GetOutputText(kArabic, false), out);
    // Wide enough for one line: no break.
    Resize(t, {2000, 200});
    // The added space makes the input differ from the cached one, so the answer is worked out for
    // the new width and can't be the earlier two lines.
    EXPECT_EQ(t->GetOutputText(kArabic + " ", false).find('\n'), std::string::npos);
}

// Each axis keeps its own maximum: after 100 x 50 and 200 x 40 the size is 200 x 50, a pair that
// was never set as such.
TEST_F(QorTextTest, RectSizeGrowsAndNeverShrinks) {
    QorText* t = MakeText({100, 50});
    EXPECT_EQ(t->rectSize(), (Host::Vector2{100, 50}));
    Resize(t, {200, 40});
    EXPECT_EQ(t->rectSize(), (Host::Vector2{200, 50}));
    Resize(t, {50, 30});
    EXPECT_EQ(t->rectSize(), (Host::Vector2{200, 50}));
}

// An alignment change asked for during the graphics rebuild must not take effect there but in a
// later frame. The second pass destroys the text while its change is still waiting, and the
// following frames must run without touching it.
TEST_F(QorTextTest, AlignmentWaitsForTheGraphicsRebuildAndIsDroppedAtDestruction) {
    for (const bool destroy : {false, true}) {
        QorText* t = MakeText({300, 100});
        t->SetAlignment(Host::TextAnchor::LowerLeft);
        auto* probe = Create("Probe")->AddComponent<RebuildProbe>();
        // A value that differs from both the old and the mirrored alignment, so a probe that never
        // ran fails the check below.
        Host::TextAnchor during = Host::TextAnchor::MiddleCenter;
        probe->onRebuild = [&] {
            t->ApplyRtlTextAlignment();
            during = t->alignment();
        };
        // Puts the probe on the canvas's rebuild list; without it the next frame might not call
        // the probe at all.
        probe->SetVerticesDirty();
        Step();
        EXPECT_EQ(during, Host::TextAnchor::LowerLeft);
        // The callback refers to the text and to a local of this pass, while the probe lives on
        // into the next one, so it has to be cleared here.
        probe->onRebuild = nullptr;
        if (destroy) {
            world().DestroyImmediate(t->gameObject());
            Step(2);
            continue;
        }
        Step(2);
        EXPECT_EQ(t->alignment(), Host::TextAnchor::LowerRight);
    }
}

// The same string looks different in each child: the plain one stores it raw, the inactive one is
// skipped and the localized one escapes it when read.
TEST_F(QorTextTest, UniformTextPushesThroughEveryActiveChildsSetter) {
    Host::GameObject* root = Create("Root");
    auto* plain = CreateChild("Plain", root)->AddComponent<Host::Text>();
    Host::GameObject* hiddenObject = CreateChild("Hidden", root);
    auto* hidden = hiddenObject->AddComponent<Host::Text>();
    hiddenObject->SetActive(false);
    auto* localized = CreateChild("Localized", root)->AddComponent<QorText>();
    // Gives the child a key of its own, so that the check below shows the pushed text replacing
    // it.
    localized->SetKey("Own");
    auto* uniform = root->AddComponent<Qor::UI::UniformText>();
    uniform->SetText("Gold\\nBar");
    EXPECT_EQ(plain->text(), "Gold\\nBar");
    EXPECT_TRUE(hidden->text().empty());
    // The localized child drops its key and shows the string as its own text.
    EXPECT_TRUE(localized->Key().empty());
    EXPECT_EQ(localized->text(), "Gold\nBar");  // its getter escapes
    // A key is looked up once and dropped while playing; a child attached later hears the text.
    uniform->SetKey("Silver");
    EXPECT_TRUE(uniform->Key().empty());
    EXPECT_EQ(uniform->Text(), "Silver");
    // Created outside the root and parented afterwards, so it can have the text only because the
    // uniform text reacted to the new child.
    auto* late = Create("Late")->AddComponent<Host::Text>();
    late->transform()->SetParent(root->transform());
    EXPECT_EQ(late->text(), "Silver");
    EXPECT_EQ(plain->text(), "Silver");
}

TEST_F(QorTextTest, TextLengthSumsTheFontsAdvances) {
    QorText* t = MakeText({300, 100}, 40);
    const auto font = t->font();
    EXPECT_EQ(Qor::UI::TextExtension::GetTextLength(*t, "WiW"), 2 * font->Advance('W', 40) + font->Advance('i', 40));
    t->SetFontStyle(Host::FontStyle::Bold);
    // Bold advances may be equal to or wider than the regular ones, depending on the font, so only
    // a lower bound holds.
    EXPECT_GE(Qor::UI::TextExtension::GetTextLength(*t, "WiW"), 2 * font->Advance('W', 40) + font->Advance('i', 40));
    EXPECT_EQ(Qor::UI::TextExtension::GetTextLength(*t, ""), 0);
}

// Layout asks for sizes through the base class, so the localized text has to answer there for the
// two lines it shows and not for the raw string it stores. A plain text holding the real newline
// serves as the measure.
TEST_F(QorTextTest, PreferredSizesMeasureTheShownTextInLocalUnits) {
    // At scale 2 a size left in pixels would come out at about double, which the last check of
    // each pass would catch.
    for (const float scale : {1.0f, 2.0f}) {
        Host::GameObject* root = Create("Root");
        root->AddComponent<Host::Canvas>()->SetScaleFactor(scale);
        auto* localized = CreateChild("Localized", root)->AddComponent<QorText>();
        auto* plain = CreateChild("Plain", root)->AddComponent<Host::Text>();
        for (Host::Text* t : {static_cast<Host::Text*>(localized), plain}) {
            t->SetFontSize(20);
            static_cast<Host::RectTransform*>(t->transform())->SetSizeDelta({500, 100});
        }
        // The stored text keeps its backslash-n; the localized text shows two lines.
        localized->Host::Text::SetText("Castle walls\\nGate");
        plain->SetText("Castle walls\nGate");
        const Host::Text& asHost = *localized;
        EXPECT_FLOAT_EQ(asHost.preferredWidth(), plain->preferredWidth()) << scale;
        EXPECT_FLOAT_EQ(asHost.preferredHeight(), plain->preferredHeight()) << scale;
        // The preferred width is that of the widest line, so dropping the shorter second line
        // doesn't change it.
        plain->SetText("Castle walls");
        EXPECT_FLOAT_EQ(asHost.preferredWidth(), plain->preferredWidth()) << scale;
        EXPECT_NEAR(plain->preferredWidth(), plain->MeasureWidth("Castle walls"), 2.0f) << "local units, " << scale;
    }
}

// The fitter measures the text while it is being laid out, and that extra pass through the
// pipeline must not replace the cached input with text that is already shaped.
TEST_F(QorTextTest, MeasuringForAFitterLeavesTheCachesToThePipeline) {
    QorText* t = MakeText({10, 200}, 20);
    Resize(t, {t->MeasureWidth(kWord + " " + kWord) + 2, 200});
    t->gameObject()->AddComponent<Host::ContentSizeFitter>();
    // With a key the fitter's measurement reads the key's text through the pipeline again.
    t->SetKey(kArabic);
    EXPECT_EQ(t->cachedInputText(), kArabic);
    // The getter and the input cache are read after this copy, to show that reading the text
    // doesn't run the fixed lines through the fix again.
    const std::string out = t->cachedOutputText();
    ASSERT_NE(out.find('\n'), std::string::npos) << out;
    EXPECT_EQ(t->text(), out);
    EXPECT_EQ(t->cachedInputText(), kArabic);
    // Measuring must not leave this switch on, or the text would stay deaf to later rebuilds of
    // the font texture.
    EXPECT_FALSE(t->disableFontTextureRebuiltCallback());
}

// Fonts named as a mapped one; the loader records what it is asked for and answers with a copy of
// the default font unless told to fail.
class FontMapTest : public QorTextTest {
protected:
    void SetUp() override {
        QorTextTest::SetUp();
        // Setting a loader returns the one it replaces, which is kept for the teardown. The path
        // is noted before the failure check, so failed attempts count as well.
        previous = RTLSupport::SetFontLoader([this](const std::string& path) -> std::shared_ptr<Host::Font> {
            asked.push_back(path);
            return fail ? nullptr : Host::Font::Load("Fonts/DejaVuSans.ttf");
        });
    }
    void TearDown() override {
        // The installed loader captures this fixture, so it must be gone before the fixture is
        // destroyed.
        RTLSupport::SetFontLoader(std::move(previous));
        QorTextTest::TearDown();
    }
    // The file is the same for every name, so whatever the remapping does differently can come
    // only from the name.
    static std::shared_ptr<Host::Font> Named(const std::string& name) {
        auto font = Host::Font::Load("Fonts/DejaVuSans.ttf");
        font->SetName(name);
        return font;
    }
    RTLSupport::FontLoader previous;
    std::vector<std::string> asked;
    // Read at each load, so a test can switch it between two calls.
    bool fail = false;
};

TEST_F(FontMapTest, MappedFontsLoadOnceUnmappedOnesStayAndFailedLoadsAreTriedAgain) {
    const auto noto = RTLSupport::RemapFont(Named("TolmNoto"));
    ASSERT_NE(noto, nullptr);
    // A name with folder and extension is reduced to its stem and finds the font already loaded;
    // the list of requests stays at one entry.
    EXPECT_EQ(RTLSupport::RemapFont(Named("Fonts/TolmNoto.ttf")), noto) << "the same object, by the name's stem";
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/Tolm/Res/Common/Fonts/SFArabic-Regular.ttf"}));
    // What it lacks (the Latin letters of a mixed text) the default font draws, then its fallbacks.
    const auto standard = Host::Font::GetDefault();
    ASSERT_EQ(noto->fallbacks().size(), 1 + standard->fallbacks().size());
    EXPECT_EQ(noto->fallbacks().front(), standard);
    const auto arial = Named("Arial");
    EXPECT_EQ(RTLSupport::RemapFont(arial), arial);
    EXPECT_EQ(RTLSupport::RemapFont(nullptr), nullptr);
    fail = true;
    EXPECT_EQ(RTLSupport::RemapFont(Named("TolmBurbank")), nullptr);
    fail = false;
    EXPECT_NE(RTLSupport::RemapFont(Named("TolmBurbank")), nullptr);
    // One load for the first font, one that failed and one that worked for the second. Had the
    // failure been remembered, there would be two.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.back(), "Assets/Tolm/Res/Common/Fonts/SFArabicRounded-Regular.ttf");
}

// The text swaps its font the first time it shows Arabic. A font set afterwards is left as it is,
// even for new Arabic, and no further load is asked for.
TEST_F(FontMapTest, ATextTakesTheRightToLeftFontOnceWhenItShowsArabic) {
    QorText* t = MakeText({300, 100});
    t->SetFont(Named("TolmNoto"));
    t->SetText("Latin only");
    EXPECT_EQ(t->font()->name(), "TolmNoto");
    t->SetText(kArabic);
    const auto remapped = t->font();
    EXPECT_NE(remapped->name(), "TolmNoto");
    t->SetFont(Named("TolmNoto"));
    t->SetText(kWord);
    EXPECT_EQ(t->font()->name(), "TolmNoto") << "once per text";
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(QorTextTest, MeshTextsShapeArabicOnceAndPassOtherTextsThrough) {
    auto* ui = Create("UI")->AddComponent<Qor::UI::QorTextMeshProUGUI>();
    ui->SetText(kArabic);
    EXPECT_EQ(ui->text(), Whole(kArabic));
    EXPECT_EQ(ui->shaping().m_cachedInputText, kArabic);
    // The same input a second time must give the same shaped string, not a string shaped twice.
    ui->SetText(kArabic);
    EXPECT_EQ(ui->text(), Whole(kArabic));
    ui->SetText("plain");
    EXPECT_EQ(ui->text(), "plain");
    EXPECT_EQ(ui->shaping().m_cachedInputText, kArabic) << "plain texts leave the cache";
    auto* world = Create("World")->AddComponent<Qor::UI::QorTextMeshPro>();
    world->SetText(kWord);
    EXPECT_EQ(world->text(), Whole(kWord));
}

// Unlike the localized text, whose key lookup escapes, the mesh text receives the looked-up string
// with its backslash-n intact.
TEST_F(QorTextTest, AKeySetWhilePlayingShowsItsPlainLookupAndEndsEmpty) {
    Host::GameObject* g = Create("Mesh");
    auto* mesh = g->AddComponent<Qor::UI::QorTextMeshProUGUI>();
    auto* localization = g->AddComponent<Qor::UI::TextMeshProLocalization>();
    localization->SetKey("LC_Gold\\nBar");
    EXPECT_TRUE(localization->Key().empty());
    // The plain lookup: no entry, so the key itself, unescaped.
    EXPECT_EQ(mesh->text(), "LC_Gold\\nBar");
    EXPECT_EQ(localization->Text(), "LC_Gold\\nBar");
    localization->SetText(kWord);
    EXPECT_EQ(mesh->text(), Whole(kWord)) << "through the mesh text's own setter";
}

}  // namespace
