// Right-to-left fixes: the Arabic tests, pieces and their separators, the markers, tags kept
// balanced through reordering, the line-wise fix over a stand-in layout, and the alignments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/RTL/ChildrenReorder.h"
#include "core/Runtime/UI/RTL/LayoutRtlAlignment.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/base/Utf8.h"
#include "host/testing/LogCapture.h"
#include "host/object/Transform.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/VerticalLayoutGroup.h"
#include "host/ui/Text.h"

namespace {

// Isolated and joined forms FriBidi gives the letters used below.
const std::string kBa = "\u0628", kJeem = "\u062C", kDal = "\u062F";
const std::string kBaIso = "\uFE8F", kJeemIso = "\uFE9D", kDalIso = "\uFEA9";

bool g_arabic = false;
bool ArabicSource() { return g_arabic; }

class RTLSupportTest : public ::testing::Test {
protected:
    void SetUp() override { RTLSupport::SetActiveSource(&ArabicSource); }
    void TearDown() override {
        g_arabic = false;
        RTLSupport::SetActiveSource(nullptr);
    }
    static std::string Fix(const std::string& text) { return RTLSupport::Fix(text, false, true, true, true); }
};

TEST_F(RTLSupportTest, ArabicAndColonTests) {
    EXPECT_FALSE(RTLSupport::HasArabic("abc"));
    EXPECT_TRUE(RTLSupport::HasArabic("x\u0627"));
    EXPECT_TRUE(RTLSupport::HasArabic("\uFEFB"));
    EXPECT_FALSE(RTLSupport::HasArabic(""));
    EXPECT_FALSE(RTLSupport::HasArabic("\u05D0\uFF10"));  // Hebrew and a full-width digit

    EXPECT_FALSE(RTLSupport::NeedFix("Level : 5"));  // not Arabic, not active
    g_arabic = true;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Level : 5", true}, {"Level: 5", true}, {"Level :5", true}, {"Level:5", false},
        {":x", false},       {"Level:", false},  {": x", false},     {"", false},
    };
    for (const auto& [text, need] : cases) EXPECT_EQ(RTLSupport::NeedFix(text), need) << text;
}

class RTLSupportLanguageTest : public Qor::Testing::QorLoopFixture {
protected:
    // The order of `parent`'s children after a reorder component of the span is created on it.
    std::string Reordered(int start, int end) {
        Host::GameObject* parent = Create("Row");
        parent->SetActive(false);
        for (const char* name : {"a", "b", "c", "d", "e"}) CreateChild(name, parent);
        auto* reorder = parent->AddComponent<ChildrenReorder>();
        reorder->startIndex = start;
        reorder->endIndex = end;
        parent->SetActive(true);
        std::string order;
        for (int i = 0; i < parent->transform()->childCount(); ++i) order += parent->transform()->GetChild(i)->name();
        return order;
    }

    void TearDown() override {
        Qor::Localization::LocalizationMgr::SetLocalizationLanguage("en");
        QorLoopFixture::TearDown();
    }
};

TEST_F(RTLSupportLanguageTest, LanguageOfTheManagerIsTheSource) {
    RTLSupport::SetActiveSource(nullptr);
    EXPECT_FALSE(RTLSupport::IsActive());
    // The manager sets its source when it loads; set it back as it left it.
    RTLSupport::SetActiveSource(&Qor::Localization::LocalizationMgr::IsArabic);
    Qor::Localization::LocalizationMgr::SetLocalizationLanguage("ar");
    EXPECT_TRUE(RTLSupport::IsActive());
    Qor::Localization::LocalizationMgr::SetLocalizationLanguage("en");
    EXPECT_FALSE(RTLSupport::IsActive());
}

TEST_F(RTLSupportLanguageTest, LayoutsMirrorWhenCreatedUnderArabic) {
    RTLSupport::SetActiveSource(&Qor::Localization::LocalizationMgr::IsArabic);
    EXPECT_EQ(Reordered(1, 3), "abcde");  // not Arabic
    Qor::Localization::LocalizationMgr::SetLocalizationLanguage("ar");
    EXPECT_EQ(Reordered(1, 3), "adcbe");
    EXPECT_EQ(Reordered(1, 0), "aedcb");
    EXPECT_EQ(Reordered(0, 4), "edcba");

    Host::GameObject* root = Create("Root");
    Host::GameObject* hidden = CreateChild("Hidden", root);
    auto* own = root->AddComponent<Host::HorizontalLayoutGroup>();
    auto* below = hidden->AddComponent<Host::VerticalLayoutGroup>();
    own->SetChildAlignment(Host::TextAnchor::MiddleLeft);
    below->SetChildAlignment(Host::TextAnchor::UpperCenter);
    hidden->SetActive(false);
    below->SetChildAlignment(Host::TextAnchor::LowerLeft);
    root->AddComponent<LayoutRtlAlignment>();
    EXPECT_EQ(own->childAlignment(), Host::TextAnchor::MiddleRight);
    EXPECT_EQ(below->childAlignment(), Host::TextAnchor::LowerRight);
    LayoutRtlAlignment::ApplyRtlAlignment(nullptr);
}

TEST_F(RTLSupportTest, PiecesAreShapedOnTheirOwn) {
    // Joined together the two letters take their initial and final forms.
    EXPECT_EQ(Fix(kBa + kJeem), "\uFE9E\uFE91");
    EXPECT_EQ(Fix(kBa + "\n" + kJeem), kBaIso + "\n" + kJeemIso);
    EXPECT_EQ(Fix(kBa + "<clip/>" + kJeem), kBaIso + kJeemIso);
    EXPECT_EQ(Fix("abc"), "abc");  // nothing to fix: the input itself
    EXPECT_EQ(Fix(""), "");
}

TEST_F(RTLSupportTest, ShapingAndReordering) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Lam and alef become one ligature; the Latin run and the number keep their reading order.
        {"\u0633\u0644\u0627\u0645 abc 12", "abc 12 \uFEE1\uFEFC\uFEB3"},
        // Diacritics come back after their letters, shadda and fatha as one form.
        {kBa + "\u064E" + kDal, "\uFEAA\uFE91\u064E"},
        {kBa + "\u0651\u064E", kBaIso + "\uFC60"},
        // Digits are converted when not preserved: see below; brackets mirror in the right-to-left run.
        {kBa + " (" + kJeem + ")", "(" + kJeemIso + ") " + kBaIso},
        // "<ltr>" keeps its run in reading order whatever its letters; "<cut/>" ends runs.
        {kBa + " <ltr>" + kDal + " " + kJeem + "</ltr>", kDalIso + " " + kJeemIso + " " + kBaIso},
        {kBa + " ab<cut/>cd", "cdab " + kBaIso},
        {kBa + " abcd", "abcd " + kBaIso},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Fix(in), out) << in;
    EXPECT_EQ(RTLSupport::Fix(kBa + " 12", false, true, false, true), "\u0661\u0662 " + kBaIso);
    EXPECT_EQ(RTLSupport::Fix(kBa + " 12", true, true, false, true), "\u06F1\u06F2 " + kBaIso);
    // Without reordering only the letters change.
    EXPECT_EQ(RTLSupport::Fix(kBa + kJeem + " ab", false, true, true, false), "\uFE91\uFE9E ab");
}

TEST_F(RTLSupportTest, TagsStayBalancedThroughReordering) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<b>" + kBa + "</b>", "<b>" + kBaIso + "</b>"},
        {kBa + " <b>abc</b> " + kJeem, kJeemIso + " <b>abc</b> " + kBaIso},
        // A run inside a tag that also holds Arabic text keeps its colour.
        {"<color=red>abc " + kBa + "</color>", "<color=red>" + kBaIso + " abc</color>"},
        {kBa + " abc<b>def</b>", "abc<b>def</b> " + kBaIso},
        // Tags open at a separator close before it and open again after it.
        {"<color=red>" + kBa + "\n" + kJeem + "</color>",
         "<color=red>" + kBaIso + "</color>\n<color=red>" + kJeemIso + "</color>"},
        {"<size=30>" + kBa + "<clip/>" + kJeem + "</size>",
         "<size=30>" + kBaIso + "</size><size=30>" + kJeemIso + "</size>"},
        // Self-closing tags and a tag never closed stay as they are.
        {kBa + "<quad size=24 width=1 />", "<quad size=24 width=1 />" + kBaIso},
        {"<b>" + kBa, "<b>" + kBaIso},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Fix(in), out) << in;
}

TEST_F(RTLSupportTest, MismatchedTagsAreLoggedAndShapedAsTheyStand) {
    Host::Testing::LogCapture log;
    const std::string out = Fix("<b>" + kBa + "</i>\n" + kJeem);
    EXPECT_TRUE(log.Contains("阿语富文本标记配对异常: Rich text tag match exception: </i>, tag pos: (4, 7)"));
    // The stray closing tag stays as text, at the line's end in reading order.
    EXPECT_EQ(out, "<b></i>" + kBaIso + "\n" + kJeemIso);
}

// A layout that starts a line at each given UTF-16 index.
RTLSupport::LineLayout Lines(std::vector<int> starts) {
    return [starts](std::string_view) { return starts; };
}

TEST_F(RTLSupportTest, LineWiseFix) {
    // "ب ج د" wrapped into three lines: each break goes before the space the line wrapped at.
    RTLSupport::FixResult r = RTLSupport::Fix(kBa + " " + kJeem + " " + kDal, Lines({0, 2, 4}), false, true, true);
    EXPECT_EQ(r.text, kBaIso + "\n" + kJeemIso + " \n" + kDalIso + " ");
    EXPECT_TRUE(r.generateNewLines);
    EXPECT_TRUE(r.serialOrder);

    // A break inside the colour tag moves to the tag's start.
    r = RTLSupport::Fix(kBa + " <color=red>" + kJeem + "</color>", Lines({0, 5}), false, true, true);
    EXPECT_EQ(r.text, " " + kBaIso + "\n<color=red>" + kJeemIso + "</color>");

    // A break inside a link markup moves to its "[".
    r = RTLSupport::Fix(kBa + " [-7#shop]", Lines({0, 6}), false, true, true);
    EXPECT_EQ(r.text, " " + kBaIso + "\n[-7#shop]");

    r = RTLSupport::Fix(kBa + " " + kJeem, Lines({0}), false, true, true);
    EXPECT_EQ(r.text, kJeemIso + " " + kBaIso);
    EXPECT_FALSE(r.generateNewLines);

    EXPECT_EQ(RTLSupport::Fix("\n" + kBa, Lines({0}), false, true, true).text, "\n" + kBaIso);
    EXPECT_EQ(RTLSupport::Fix(kBa + "\n", Lines({0}), false, true, true).text, kBaIso + "\n");
    EXPECT_EQ(RTLSupport::Fix(kBa + "\n\n" + kJeem, Lines({0}), false, true, true).text, kBaIso + "\n\n" + kJeemIso);

    r = RTLSupport::Fix("plain", Lines({0, 2}), false, true, true);
    EXPECT_EQ(r.text, "plain");
    EXPECT_FALSE(r.generateNewLines || r.serialOrder);
}

TEST_F(RTLSupportTest, ProtectedRanges) {
    std::vector<RTLSupport::Tag> tags{{1, 1, 0, RTLSupport::TagType::None}};
    RTLSupport::FindTags(u"a<b>x</b><br/>[-7#shop] [-#x] [-1#] [-2#a[b]", tags);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(std::make_pair(tags[0].Start, tags[0].End), std::make_pair(1, 3));
    EXPECT_EQ(tags[0].Type, RTLSupport::TagType::Opening);
    EXPECT_EQ(tags[1].Type, RTLSupport::TagType::Closing);
    EXPECT_EQ(tags[0].HashCode, tags[1].HashCode);
    EXPECT_EQ(tags[2].Type, RTLSupport::TagType::SelfContained);
    EXPECT_EQ(std::make_pair(tags[3].Start, tags[3].End), std::make_pair(14, 22));
    EXPECT_EQ(tags[3].Type, RTLSupport::TagType::None);
    EXPECT_EQ(tags[3].HashCode, 0);
}

TEST_F(RTLSupportTest, AlignmentsMirrorOnlyOnTheLeft) {
    using A = Host::TextAnchor;
    const std::vector<std::pair<A, A>> cases = {
        {A::UpperLeft, A::UpperRight},     {A::MiddleLeft, A::MiddleRight}, {A::LowerLeft, A::LowerRight},
        {A::UpperRight, A::UpperRight},    {A::MiddleCenter, A::MiddleCenter}, {A::LowerRight, A::LowerRight},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RTLSupport::RemapToRtlAlignment(in), out);
}

}  // namespace
