// The localization manager over packed table files: languages, lookups, composite texts, the
// language switch, split files and damaged records.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/SCommon.h"
#include "core/Runtime/Localization/TimeFormatCachePool.h"
#include "core/tests/support/TableFixture.h"
#include "core/tests/support/TableWriters.h"
#include "host/assets/BundleCache.h"
#include "host/base/DateTime.h"
#include "host/base/Hash128.h"
#include "host/storage/Preferences.h"
#include "host/testing/LogCapture.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace {

using Qor::Localization::BinaryLocalizationTable;
using Qor::Localization::LocalizationMgr;
using Qor::Testing::LocalizationFileWriter;
using Parse = Qor::Localization::LocalizationMgr::LocalizationParse;

// Ends in a slash because file names such as en.bytes are appended to it directly.
constexpr const char* kFolder = "Bundles/tables/i18n/";

// Builds a table file in memory. The writer is given the reader's own hash function, so a key is
// stored under the same hash that a lookup computes for it.
std::vector<std::uint8_t> FileOf(std::initializer_list<std::pair<const char*, const char*>> texts) {
    LocalizationFileWriter writer;
    for (const auto& [key, text] : texts) writer.Add(key, text);
    return writer.Bytes(&BinaryLocalizationTable::CalculateHash);
}

// Switches the process (the C library's and the C++ streams' global locale) to a locale whose
// decimal separator is a comma, for as long as it lives; `ok` is false when the locale is not
// installed.
class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";
    // With a null argument setlocale only reports the current locale. The result is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    CommaLocale() : previousC_(std::setlocale(LC_ALL, nullptr)) {
        // A null result means the locale was not changed, so there is nothing to undo and ok stays
        // false.
        if (!std::setlocale(LC_ALL, kName)) return;
        try {
            // std::locale can refuse the name with a runtime_error although the C library has just
            // accepted it. By then the C locale is already switched, so the handler has to put it
            // back by hand.
            previous_ = std::locale::global(std::locale(kName));
            ok = true;
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, previousC_.c_str());
        }
    }
    ~CommaLocale() {
        // After a failed construction the old locale is already in place and previous_ is empty,
        // so it must not be dereferenced.
        if (!ok) return;
        // Setting a named global C++ locale also sets the C library's locale, so the saved C
        // string is restored last to have the final word.
        std::locale::global(*previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    // A copy would put the old locale back at its own end, while the first object still counts on
    // the comma.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool ok = false;

private:
    std::string previousC_;
    // Empty until the switch succeeds; it then holds the global locale that was replaced.
    std::optional<std::locale> previous_;
};

// The manager's language and the debug log switch are static and outlive a single test, so the
// fixture sets the language to en on both sides of each test and turns the log off afterwards.
class LocalizationMgrTest : public Qor::Testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        LocalizationMgr::SetLocalizationLanguage("en");
    }
    void TearDown() override {
        LocalizationMgr::SetLocalizationLanguage("en");
        Qor::D::SetEnable(false);
        TableFixture::TearDown();
    }
    // The three tables differ on purpose: LC_hello is in all of them with different texts,
    // LC_cn_only is in one, and LC_empty stores an empty text so that it can be told from a
    // missing key.
    void PublishLanguages() {
        Publish({{std::string(kFolder) + "en.bytes",
                  FileOf({{"LC_hello", "Hello"}, {"LC_empty", ""}, {"LC_of", "{0} of {1}"}})},
                 {std::string(kFolder) + "cn.bytes", FileOf({{"LC_hello", "你好"}, {"LC_cn_only", "只"}})},
                 {std::string(kFolder) + "de.bytes", FileOf({{"LC_hello", "Hallo"}})}});
        // No language is passed, so Init is free to take the player's stored one, as the test of
        // the CN preference needs.
        LocalizationMgr::Init(kFolder);
    }
    // An asset that is not found counts as 0, so a released file and one never loaded look the
    // same here.
    int References(const std::string& path) {
        const auto handle = Qor::ResourceManagement::AssetManager::FindAsset(path);
        return handle ? handle->references : 0;
    }
    // As a member it exists before SetUp runs, so it is in place for the lines that Init writes.
    Host::Testing::LogCapture logs;
};

TEST_F(LocalizationMgrTest, LanguagesAreValidatedAndTheDeviceLanguageMapped) {
    // Codes are accepted in either case and kept in lower case: FR becomes fr. The unknown xx
    // falls back to en and does not keep fr.
    LocalizationMgr::SetLocalizationLanguage("FR");
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "fr");
    LocalizationMgr::SetLocalizationLanguage("xx");
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "en");
    const std::pair<int, const char*> device[] = {{40, "cn"}, {41, "zh"}, {0, "en"}, {42, "en"}, {1, "ar"}, {15, "de"}};
    for (const auto& [value, code] : device) EXPECT_EQ(LocalizationMgr::GetSystemLanguage(value), code) << value;
    EXPECT_EQ(LocalizationMgr::GetLanguageFileName("en"), "Assets/Tolm/Config/Gen/i18n/en.bytes");
    // An empty folder is refused before the manager counts as initialized.
    EXPECT_THROW(LocalizationMgr::Init(""), std::invalid_argument);
    EXPECT_FALSE(LocalizationMgr::Initialized());
}

TEST_F(LocalizationMgrTest, InitReadsTheKeyDisplayAndThePlayersLanguage) {
    // The preference has to be stored before PublishLanguages, because that is where Init runs.
    // Its upper case is normalised on reading, so CN selects the cn table.
    Host::Preferences::SetString(LocalizationMgr::LocaleSettingPrefKey, "CN");
    PublishLanguages();
    EXPECT_TRUE(LocalizationMgr::Initialized());
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "cn");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "你好");
    LocalizationMgr::Init(kFolder, "de");
    EXPECT_EQ(LocalizationMgr::CurrentLanguage(), "de") << "a forced language wins";

    // The flag is stored before a further Init so that it can be picked up there. From then on Get
    // answers with the key although the table has a text for it.
    Host::Preferences::SetInt(LocalizationMgr::ShowLocaleKeyPrefKey, 1);
    LocalizationMgr::Init(kFolder, "en");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "LC_hello");
}

TEST_F(LocalizationMgrTest, LookupsGiveTheTextOrTheKey) {
    PublishLanguages();
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    EXPECT_EQ(LocalizationMgr::Get("LC_missing"), "LC_missing");
    EXPECT_EQ(LocalizationMgr::Get("LC_empty"), "LC_empty") << "an empty text shows its key";
    EXPECT_EQ(LocalizationMgr::Get(""), "");
    EXPECT_TRUE(LocalizationMgr::HasKey("LC_empty", 0)) << "a stored empty text counts";
    EXPECT_FALSE(LocalizationMgr::HasKey("LC_cn_only", 0)) << "index 0 is the current language";
    // Index 1 reaches the cn table while en is the current language, so the key is found there and
    // not under index 0.
    EXPECT_TRUE(LocalizationMgr::HasKey("LC_cn_only", 1));
    EXPECT_EQ(LocalizationMgr::GetText("LC_hello"), "Hello");
    EXPECT_EQ(LocalizationMgr::GetText("hello"), "hello");
    EXPECT_EQ(LocalizationMgr::Format("LC_of", 3, 4), "3 of 4");

    // A text that does not fit its arguments: the key and the overload's line.
    EXPECT_EQ(LocalizationMgr::Format("LC_of", 3), "LC_of");
    // The text asks for {1} and only one argument is given, so the caller gets the key and not a
    // half-filled text. The expected line stops at "message: ", which leaves the wording of the
    // error open.
    EXPECT_EQ(logs.Count("Locale format failed, key: LC_of, arg: 3, message: "), 1);
    // This key is in no table, so the key itself serves as the format, and its {2} asks for a
    // third argument where there are two.
    EXPECT_EQ(LocalizationMgr::Format("LC_{2}", 3, 4), "LC_{2}");
    EXPECT_EQ(logs.Count("Locale format failed, key: LC_{2}, arg0: 3, arg1: 4, message: "), 1);
    const std::vector<Host::Any> list{Host::Any(1)};
    EXPECT_EQ(LocalizationMgr::Format("LC_of", list), "LC_of");
    // The overloads that take a list log the number of arguments and not their values, and the
    // string array form has a wording of its own.
    EXPECT_EQ(logs.Count("Locale format failed, key: LC_of, args length: 1, message: "), 1);
    const std::vector<std::string> one{"x"};
    EXPECT_EQ(LocalizationMgr::FormatWithStringArray("LC_of", one), "LC_of");
    EXPECT_EQ(logs.Count("Failed format. key:LC_of, args.Length = 1. "), 1);

    // Arabic markers.
    EXPECT_EQ(LocalizationMgr::LTR("x"), "x");
    LocalizationMgr::SetLocalizationLanguage("ar");
    // The markers appear for ar alone: the same call gave plain x in en. An empty text stays empty
    // and gets no empty pair of tags.
    EXPECT_EQ(LocalizationMgr::LTR("x"), "<ltr>x</ltr>");
    EXPECT_EQ(LocalizationMgr::LTR(""), "");
    EXPECT_EQ(LocalizationMgr::Cut(), "<cut/>");
    EXPECT_EQ(LocalizationMgr::Fix("abc"), "abc");
}

// One composite text, the language it is shown in and the complete result. Both the test in the
// normal locale and the one under a comma locale run the same table, so a case added to it is
// checked in both.
struct CompositeCase {
    const char* language;
    // The typ field picks the formatting. A text that cannot be handled comes back exactly as
    // given, as with no typ, an unknown typ or a float with precision 0, while a typ that is
    // present but empty gives an empty text.
    const char* json;
    // Digits are grouped by language: 7654321 becomes 7,654,321 in en, in threes, and 765 4321 in
    // cn, in fours. In en a unit starts only above 1000, so 1500 gives 1.5 K while 1000 stays
    // 1000.0. In cn 234567 is divided by 10000 and rounded to 23.46.
    const char* expected;
};
// Composite texts with numbers and what they give, in every process locale.
const CompositeCase kCompositeCases[] = {
    {"en", R"({"typ":"int","val":7654321})", "7,654,321"},
    {"cn", R"({"typ":"int","val":7654321})", "765 4321"},
    {"en", R"({"typ":"int","val":-1234})", "-1,234"},
    {"en", R"({"typ":"int","val":-123})", "-123"},
    {"en", R"({"typ":"int","val":"42"})", "42"},
    {"en", R"({"typ":"float","val":1234.5,"precision":2})", "1,234.50"},
    {"en", R"({"typ":"float","val":"1234.5","precision":2})", "1,234.50"},
    {"en", R"({"typ":"float","val":1234.5,"precision":0})", R"({"typ":"float","val":1234.5,"precision":0})"},
    {"en", R"({"typ":"percent","val":0.125,"precision":1})", "12.5%"},
    {"en", R"({"typ":"percent","val":"0.125","precision":"1"})", "12.5%"},
    {"en", R"({"typ":"int_unit","val":1500,"precision":1})", "1.5 K"},
    {"en", R"({"typ":"int_unit","val":1000,"precision":1})", "1000.0"},
    {"en", R"({"typ":"int_unit","val":999,"precision":1})", "999.0"},
    {"cn", R"({"typ":"int_unit","val":234567,"precision":2})", "23.46 万"},
    {"ar", R"({"typ":"int_unit","val":234567,"precision":2})", R"({"typ":"int_unit","val":234567,"precision":2})"},
    {"en", R"({"typ":"float_no_comma","val":234567,"precision":2})", "23.46"},
    {"en", R"({"typ":"int_no_comma","val":1234567})", "1234567"},
    {"en", R"({"typ":"plain","txt":"as is"})", "as is"},
    {"en", R"({"typ":"lc","txt":"{0} of {1}","args":[{"typ":"int","val":3},{"typ":"int","val":1000}]})", "3 of 1,000"},
    {"en", R"({"typ":"lc","txt":"LC_of","args":[{"typ":"plain","txt":"a"},{"typ":"var","txt":"b"}]})", "a of b"},
    {"en", R"({"typ":"lc","txt":"{0} of {1}","args":[{"typ":"int","val":3},{"typ":""}]})", ""},
    {"en", R"({"typ":"lc","txt":"LC_hello"})", "Hello"},
    {"en", R"({"typ":""})", ""},
    {"en", R"({"val":1})", R"({"val":1})"},
    {"en", R"({"typ":"unknown"})", R"({"typ":"unknown"})"},
    {"en", "hello", "hello"},
    {"en", "", ""},
};

TEST_F(LocalizationMgrTest, CompositeTextsFormatNumbersByLanguage) {
    // The lc cases look up LC_of and LC_hello, so the tables must be in place first. The txt of an
    // lc may also be a format of its own, and each argument is formatted before it is filled in:
    // 1000 arrives as 1,000.
    PublishLanguages();
    for (const CompositeCase& c : kCompositeCases) {
        // Set anew for every case, since the language stays as the previous case left it. No ar
        // table is published; the ar case needs the language but no lookup.
        LocalizationMgr::SetLocalizationLanguage(c.language);
        EXPECT_EQ(LocalizationMgr::GetText(c.json), c.expected) << c.language << " " << c.json;
    }
}

// A process locale with a comma for the decimal point changes nothing: tables are written and read
// alike, and the numbers in composite texts keep the point and the language's grouping.
TEST_F(LocalizationMgrTest, ACommaDecimalLocaleReadsAndWritesTablesTheSame) {
    // Comes before the files are built, so that the writer runs under the comma locale as well as
    // the reader.
    CommaLocale locale;
    // A machine without this locale skips the test, because nothing could be shown there.
    if (!locale.ok) GTEST_SKIP() << "the locale " << CommaLocale::kName << " is not installed (scripts/setup makes it)";
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", 1.5);
    // Confirms that the switch took hold. Without this the rest could pass under a decimal point
    // and prove nothing, so the test stops here on failure.
    ASSERT_STREQ(shown, "1,5") << "the C library follows the locale";

    // Publishes its own tables, which must keep the LC_hello and LC_of texts that the composite
    // cases rely on. LC_pi adds a text with a decimal point, which has to come back untouched.
    Publish({{std::string(kFolder) + "en.bytes",
              FileOf({{"LC_hello", "Hello"}, {"LC_of", "{0} of {1}"}, {"LC_pi", "3.14"}})},
             {std::string(kFolder) + "cn.bytes", FileOf({{"LC_hello", "你好"}})}});
    LocalizationMgr::Init(kFolder, "en");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    EXPECT_EQ(LocalizationMgr::Get("LC_pi"), "3.14");
    for (const CompositeCase& c : kCompositeCases) {
        LocalizationMgr::SetLocalizationLanguage(c.language);
        EXPECT_EQ(LocalizationMgr::GetText(c.json), c.expected) << c.language << " " << c.json;
    }
    // The list separator is itself a comma, so 1,5 would read as two items. A stream that followed
    // this locale would also group the integer below as 1.234.567.
    EXPECT_EQ(Qor::SCommon::ListToString(std::vector<double>{1.5, 1234}), "[1.5, 1234]");
    EXPECT_EQ(Qor::SCommon::ListToString(std::vector<int>{1234567}), "[1234567]");
}

TEST_F(LocalizationMgrTest, CompositeNestingIsBounded) {
    PublishLanguages();
    // Wraps a plain text in the given number of lc layers, each being the only argument of the
    // next. The plain text is a level too, so nested(15) has 16 levels and just meets the limit.
    const auto nested = [](int depth) {
        std::string text = R"({"typ":"plain","txt":"x"})";
        for (int i = 0; i < depth; ++i) text = R"({"typ":"lc","txt":"{0}","args":[)" + text + "]}";
        return text;
    };
    EXPECT_EQ(Parse::MaxNesting(), 16);
    EXPECT_EQ(LocalizationMgr::GetText(nested(15)), "x");
    EXPECT_EQ(LocalizationMgr::GetText(nested(16)), nested(16)) << "deeper than the setting: the source";
    // Far beyond the limit the answer is still the source text, so the depth of the recursion is
    // set by the limit and not by the input.
    EXPECT_EQ(LocalizationMgr::GetText(nested(300)), nested(300));
    // The sign stays out of the grouping; otherwise a number such as -123 would come out as -,123.
    EXPECT_EQ(Parse::FormatInteger("-1234567", 3, ","), "-1,234,567");
    // Reverses by character and not by byte: the euro sign takes three bytes in UTF-8, and turning
    // those round would break it.
    EXPECT_EQ(Parse::Reverse("ab€"), "€ba");
}

TEST_F(LocalizationMgrTest, SwitchingLanguageStoresItClearsTheTimeCacheAndReleasesTheOthers) {
    PublishLanguages();
    const std::string en = std::string(kFolder) + "en.bytes", de = std::string(kFolder) + "de.bytes";
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    // Puts one entry into the time cache, so that the language switch has something to clear.
    Qor::SCommon::FormatTimeString(std::int64_t{3725}, false, 20.0f);
    EXPECT_EQ(Qor::TimeFormatCachePool::Count(), 1u);
    EXPECT_EQ(References(en), 1) << "the table holds its stream";

    LocalizationMgr::SetLocalizationLanguage("de");
    EXPECT_EQ(Host::Preferences::GetString(LocalizationMgr::LocaleSettingPrefKey), "de");
    EXPECT_EQ(Qor::TimeFormatCachePool::Count(), 0u);
    // The old table goes during the switch itself: nothing has been looked up in de yet at this
    // point.
    EXPECT_EQ(References(en), 0) << "released";
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hallo");
    EXPECT_EQ(References(de), 1);
    // Choosing the current language again must neither drop its table nor take a second reference
    // to the file.
    LocalizationMgr::SetLocalizationLanguage("de");
    EXPECT_EQ(References(de), 1) << "the current language's table stays";
}

TEST_F(LocalizationMgrTest, TheCurrentTableIsLoadedAgainAfterItsRelease) {
    PublishLanguages();
    const std::string en = std::string(kFolder) + "en.bytes";
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    // Called without a language, this drops the current table too. The next Get has to notice that
    // and load the file again, which brings the reference count back to 1.
    LocalizationMgr::ReleaseLanguage();
    EXPECT_EQ(References(en), 0);
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    EXPECT_EQ(References(en), 1) << "read anew";

    LocalizationMgr::SetLocalizationLanguage("cn");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "你好");
    LocalizationMgr::SetLocalizationLanguage("en");
    // cn has just been shown, so this would find its text if anything of the former language
    // lingered after the switch back.
    EXPECT_EQ(LocalizationMgr::Get("LC_cn_only"), "LC_cn_only");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
}

TEST_F(LocalizationMgrTest, ASplitFileNotOnTheDeviceJoinsWhenItsGroupCompletes) {
    Qor::D::SetEnable(true);
    // The settings must be written before Init for the splits to be known. These folders have no
    // closing slash while the next test's has one, and both forms must lead to the same kind of
    // path.
    WriteContent("Resources/LocalizationSetting.json",
                 R"({"asset": "Qor.Localization.LocalizationSetting", "fields": {"splits": [)"
                 R"({"outputFolder": "Bundles/nogroup/i18n"}, {"outputFolder": "Bundles/later/i18n"}]}})");
    // The third value names the bundle a file is packed into. The en table here names none, and
    // the two splits each get a bundle of their own.
    const std::vector<File> files = {
        {std::string(kFolder) + "en.bytes", FileOf({{"LC_hello", "Hello"}, {"LC_b", "own"}})},
        {"Bundles/nogroup/i18n/en.bytes", FileOf({{"LC_a", "x"}}), "nogroup"},
        {"Bundles/later/i18n/en.bytes", FileOf({{"LC_b", "later"}}), "later"}};
    // Both bundles are held back from the device. The one called later belongs to g1 and g2, so
    // its split can wait for a group; nogroup names none, so there is nothing to wait for and a
    // line is logged instead.
    Publish(files, {{"later", false, "g1;g2"}, {"nogroup", false}});
    LocalizationMgr::Init(kFolder, "en");
    EXPECT_EQ(LocalizationMgr::Get("LC_b"), "own");
    EXPECT_EQ(logs.Count("Add split localization file: Bundles/later/i18n/en.bytes"), 1);
    EXPECT_EQ(logs.Count("Bundle groups for 'Bundles/nogroup/i18n/en.bytes' not found"), 1);

    // The bundle arrives with its group.
    Publish(files, {{"later", true, "g1;g2"}});
    // A group the bundle does not belong to must leave the table as it is, even though the file
    // could be loaded by now.
    Qor::ResourceManagement::StreamingManager::OnGroupRetrieveCompleted().Raise("other");
    EXPECT_EQ(LocalizationMgr::Get("LC_b"), "own");
    // One of the bundle's two groups is enough to bring the split in; g1 is never raised.
    Qor::ResourceManagement::StreamingManager::OnGroupRetrieveCompleted().Raise("g2");
    EXPECT_EQ(logs.Count("Load split localization file: Bundles/later/i18n/en.bytes, StreamingGroup = g2"), 1);
    EXPECT_EQ(LocalizationMgr::Get("LC_b"), "later") << "the part comes first";
}

// A split whose bundle is already on the device joins its language's table as the language loads,
// before any group completes, and its texts come before the table's own.
TEST_F(LocalizationMgrTest, ASplitFileOnTheDeviceJoinsAtOnce) {
    // Used below both as the cache folder's name and as the text that Hash128::Parse reads, so it
    // must stay a string of 32 hex digits.
    constexpr const char* kVersion = "0123456789abcdef0123456789abcdef";
    Qor::D::SetEnable(true);
    WriteContent("Resources/LocalizationSetting.json",
                 R"({"asset": "Qor.Localization.LocalizationSetting", "fields": {"splits": [)"
                 R"({"outputFolder": "Bundles/packed/i18n/"}]}})");
    Publish({{std::string(kFolder) + "en.bytes", FileOf({{"LC_hello", "Hello"}, {"LC_b", "own"}})},
             {std::string(kFolder) + "cn.bytes", FileOf({{"LC_hello", "你好"}})},
             {"Bundles/packed/i18n/en.bytes", FileOf({{"LC_b", "packed"}, {"LC_split", "from the split"}}), "packed"},
             {"Bundles/packed/i18n/cn.bytes", FileOf({{"LC_split", "分"}}), "packed"}},
            {{"packed", true, "g1", kVersion}});
    // Its version sits in the bundle cache, as an earlier download or the package's copy leaves it.
    const std::string version = Host::Caching::VersionFolder(kVersion, Host::Hash128::Parse(kVersion));
    std::filesystem::create_directories(version);
    // The data file goes in under the name the cache looks for, with an info file beside it, and
    // the folder has to exist before either is written. All of this precedes Init, because the
    // split is looked for while the language loads.
    std::filesystem::copy_file(ContentDir() + "/AssetBundles/packed", version + "/" + Host::Caching::kDataFile);
    std::ofstream(version + "/" + Host::Caching::kInfoFile) << Host::Caching::InfoText(Host::DateTime::UtcNow());
    LocalizationMgr::Init(kFolder, "en");
    EXPECT_EQ(LocalizationMgr::Get("LC_split"), "from the split");
    EXPECT_EQ(LocalizationMgr::Get("LC_b"), "packed") << "the part comes first";
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "Hello");
    EXPECT_EQ(logs.Count("Add split localization file"), 0) << "no wait for a group";
    // The new language has its own file in the same bundle, and that split must join as well
    // without any group being raised.
    LocalizationMgr::SetLocalizationLanguage("cn");
    EXPECT_EQ(LocalizationMgr::Get("LC_split"), "分");
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "你好");
    // A later completion of its group loads nothing twice.
    Qor::ResourceManagement::StreamingManager::OnGroupRetrieveCompleted().Raise("g1");
    // The split is part of the table already, so the completed group must not load it again.
    EXPECT_EQ(logs.Count("Load split localization file"), 0);
    EXPECT_EQ(LocalizationMgr::Get("LC_split"), "分");
}

TEST_F(LocalizationMgrTest, ADamagedRecordShowsItsKeyWithOneLine) {
    auto bytes = FileOf({{"LC_hello", "Hello"}});
    bytes.resize(14);  // the record is cut inside its text
    Publish({{std::string(kFolder) + "en.bytes", bytes}});
    LocalizationMgr::Init(kFolder, "en");
    // Drops what was logged up to here, so that the count below covers only the lookup.
    logs.Clear();
    EXPECT_EQ(LocalizationMgr::Get("LC_hello"), "LC_hello");
    // The key is still found and only its text cannot be read, so Get logs the failure and falls
    // back to the key.
    EXPECT_EQ(logs.Count("[LocalizationMgr] Failed to read the text of LC_hello"), 1);
    // A key the damaged file does not have is an ordinary miss and still gives the key.
    EXPECT_EQ(LocalizationMgr::Get("LC_other"), "LC_other");
}

}  // namespace
