// The login history file: its creation, one entry per channel and user id rewritten in place, the
// newest entry, the protected token beside the older unprotected form, credentials kept out of the
// profile texts, and damaged files and entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Vyn::SDKAuthChannelUserInfo;
using Vyn::SdkUserTable;

// Fills just the fields that identify, order and unlock an entry. The profile fields keep their
// defaults, so a test that needs an email, avatar or JSON text sets it on the returned record.
SDKAuthChannelUserInfo Entry(int type, const std::string& userId, std::int64_t stamp, const std::string& token) {
    SDKAuthChannelUserInfo info;
    info.LoginType = type;
    info.UserId = userId;
    info.LoginTimeStamp = stamp;
    info.Token = token;
    return info;
}

// File() and Write() go to the disk past the table, so a test can compare what the table answers
// with the text really stored, or plant a file of its own. The checks after a Write hold only
// because the table's next call reads the file again instead of answering from memory.
class SdkUserTableTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        // Several tests count internal log lines to tell an added entry from a rewritten one, so
        // that log must be on before the table is first used.
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        table = SdkUserTable::Ins();
        // A fatal failure in SetUp keeps the test body from running, which matters because the
        // helpers below use the pointer unchecked.
        ASSERT_NE(table, nullptr);
    }
    std::string File() { return ReadFile(table->Path()); }
    void Write(const std::string& text) { ASSERT_TRUE(Host::WriteFileAtomically(table->Path(), text)); }
    void Update(const SDKAuthChannelUserInfo& info) { table->UpdateInfo(&info); }
    SdkUserTable* table = nullptr;
};

TEST_F(SdkUserTableTest, AFirstUseWritesAnEmptyRoot) {
    // The path hangs on the persistent folder and the prefix of the current settings, so a change
    // to either makes the table look for another file.
    EXPECT_EQ(table->Path(),
              Host::Folders::Persistent() + "/" + Vyn::Utils::VynSettings::Current()->fileNamePrefix + "_USER_TABLE.xml");
    EXPECT_TRUE(logs().Contains("Create SdkUserTable"));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(File().c_str()));
    EXPECT_TRUE(document.child("root"));
    // A root without children is the valid empty state: the last login is then absent, not an
    // error.
    EXPECT_FALSE(document.child("root").first_child());
    EXPECT_FALSE(table->GetLastInfo());
}

// Traced through: channel 1 with "Bob" is added, "bob" is added because user ids differ by case,
// channel 7 with "Bob" is added because the channel is part of the key, and the fourth update
// matches the first entry and rewrites it. That gives three adds and one modify.
TEST_F(SdkUserTableTest, OneEntryPerChannelAndUserIdKeepsTheLatestLogin) {
    auto first = Entry(1, "Bob", 100, "token-one");
    first.Email = "bob@example.com";
    Update(first);
    Update(Entry(1, "bob", 300, "token-lower"));
    Update(Entry(7, "Bob", 200, "token-guest"));
    // Stamp 150 is newer than the 100 it replaces but older than 200 and 300. The entry written
    // last therefore comes last in the list, which shows that the order follows the stamps and not
    // the time of writing.
    auto again = Entry(1, "Bob", 150, "token-two");
    Update(again);
    EXPECT_EQ(logs().Count("SdkUserTable.AddInfo"), 3);
    EXPECT_EQ(logs().Count("SdkUserTable.ModifyInfo"), 1);

    const auto entries = table->GetInfo();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].UserId, "bob");  // newest first: 300, 200, 150
    EXPECT_EQ((*entries)[1].LoginType, 7);
    EXPECT_EQ((*entries)[2].Token, "token-two");
    EXPECT_EQ((*entries)[2].LoginTimeStamp, 150);
    EXPECT_EQ((*entries)[2].Email, "");  // rewritten whole
    // The last login is the highest stamp, that of "bob", although the most recent write carried
    // 150.
    EXPECT_EQ(table->GetLastInfo()->LoginTimeStamp, 300);

    // The rewritten entry stays first, its attributes in their places.
    pugi::xml_document document;
    // GetInfo sorts its answer but the file does not: the first child is still channel 1 with
    // "Bob", which GetInfo gave as its third entry.
    ASSERT_TRUE(document.load_string(File().c_str()));
    std::vector<std::string> names;
    for (auto attribute : document.child("root").first_child().attributes()) names.push_back(attribute.name());
    // The order of the attributes is pinned as part of the file's form. The email attribute stays
    // in its place even though its value is now empty.
    EXPECT_EQ(names, (std::vector<std::string>{"login_type", "login_timestamp", "token", "user_id", "email",
                                               "avatar_url", "extra", "user_name", "first_name", "last_name"}));
    EXPECT_EQ(document.child("root").first_child().attribute("login_timestamp").as_llong(), 150);

    // The record passed in only has to match an entry by its key; one of the three goes and two
    // are left.
    table->DeleteInfo(&again);
    EXPECT_EQ(table->GetInfo()->size(), 2u);
}

TEST_F(SdkUserTableTest, TokensAreSealedAndTheOlderFormStillReads) {
    auto info = Entry(3, "g-1", 10, "g-secret-token");
    // Credentials also arrive inside the profile: as a query parameter of the picture address, as
    // a top-level JSON key and, with id_token, as a key one level down. Each place has to be
    // cleared before the entry is written.
    info.AvatarURL = "https://graph.example/pic?type=large&access_token=fb-secret-token&x=1";
    info.JsonString = R"({"name":"Ann","access_token":"fb-secret-token","picture":{"id_token":"t","url":"u"}})";
    Update(info);
    const std::string file = File();
    // A token merely in Base64 would pass this search too, so the check for the "v1:" prefix below
    // is what proves the sealed form.
    EXPECT_EQ(file.find("g-secret-token"), std::string::npos);
    EXPECT_EQ(file.find("fb-secret-token"), std::string::npos);
    EXPECT_NE(file.find("token=\"v1:"), std::string::npos);
    const auto read = table->GetLastInfo();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Token, "g-secret-token");
    // Only the access_token parameter is cut out; its neighbours stay joined by a single
    // ampersand.
    EXPECT_EQ(read->AvatarURL, "https://graph.example/pic?type=large&x=1");
    // The nested picture object keeps its url and loses its id_token, so the clearing goes below
    // the top level.
    EXPECT_EQ(read->JsonString, R"({"name":"Ann","picture":{"url":"u"}})");

    // An entry of an older file: the token in Base64.
    Write("<root><info login_type=\"7\" login_timestamp=\"500\" token=\"" +
          Host::Base64::Encode(Host::ByteView("guest-pass")) + "\" user_id=\"" +
          Host::Base64::Encode(Host::ByteView("guest")) + "\" /></root>");
    // A token without the "v1:" prefix is taken as the older form and decoded from Base64. This
    // read also writes: it replaces the token in the file with its sealed form.
    const auto older = table->GetLastInfo();
    ASSERT_TRUE(older);
    EXPECT_EQ(older->Token, "guest-pass");
    EXPECT_EQ(older->UserId, "guest");
    // Read once, it is kept sealed from then on.
    EXPECT_EQ(File().find(Host::Base64::Encode(Host::ByteView("guest-pass"))), std::string::npos);
    EXPECT_NE(File().find("token=\"v1:"), std::string::npos);
    EXPECT_EQ(logs().Count("SdkUserTable sealed the tokens an older version kept unprotected"), 1);
    EXPECT_EQ(table->GetLastInfo()->Token, "guest-pass");
    // The count stays at one because the first read already rewrote the file and left the second
    // nothing to seal.
    EXPECT_EQ(logs().Count("SdkUserTable sealed the tokens an older version kept unprotected"), 1);
}

TEST_F(SdkUserTableTest, TheFileIsTheOwnersAlone) {
    namespace fs = std::filesystem;
    // Masking with the group and other bits leaves the owner's own bits out of the comparison.
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(table->Path()).permissions() & others, fs::perms::none);
    // The mode is checked again after an update, since a write that replaces the file could bring
    // back wider permissions.
    Update(Entry(3, "g-1", 10, "t"));
    EXPECT_EQ(fs::status(table->Path()).permissions() & others, fs::perms::none);
    // An older version's file, readable by every user, is narrowed when the table opens it.
    Write("<root/>");
    // Set after the write, so the table meets exactly mode 0644 whatever mode the write left
    // behind.
    fs::permissions(table->Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
    // The narrowing belongs to opening, and the fixture's table is already open, so a second one
    // is constructed on the same path.
    SdkUserTable again(table->Path());
    EXPECT_EQ(fs::status(table->Path()).permissions() & others, fs::perms::none);
}

TEST_F(SdkUserTableTest, DamagedEntriesAreSkippedAndDamagedFilesKeptAside) {
    const std::string id = Host::Base64::Encode(Host::ByteView("u"));
    // Three entries are damaged, each in its own way: a login_type that is no number, a "v1:"
    // token that cannot be opened and a user id that is not Base64. The fourth, with stamp 4, is
    // whole; its empty token is no damage. One bad entry must not cost the others.
    Write("<root><info login_type=\"x\" login_timestamp=\"1\" token=\"\" user_id=\"" + id +
          "\"/><info login_type=\"1\" login_timestamp=\"2\" token=\"v1:AAAA\" user_id=\"" + id +
          "\"/><info login_type=\"1\" login_timestamp=\"3\" token=\"\" user_id=\"*\"/>"
          "<info login_type=\"2\" login_timestamp=\"4\" token=\"\" user_id=\"" + id + "\"/></root>");
    const auto entries = table->GetInfo();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].LoginTimeStamp, 4);
    EXPECT_EQ(logs().Count("SdkUserTable skips an entry"), 3);

    // The text ends inside a tag, so the document as a whole does not parse. The read answers
    // nothing and keeps the damaged text under the ".bad" name.
    Write("<root><info login_type=\"1\"");
    EXPECT_FALSE(table->GetLastInfo());
    EXPECT_TRUE(std::filesystem::exists(table->Path() + ".bad"));
    // The failed read must leave a usable file in place, because an update does not create a
    // missing one, as the end of this test shows.
    Update(Entry(1, "after", 9, "t"));
    EXPECT_EQ(table->GetLastInfo()->UserId, "after");

    table->SetMaxFileBytes(64);
    // This is well-formed XML of 6 + 100 + 7 = 113 bytes, so the limit of 64 is the one reason to
    // refuse it. The answer is an empty list rather than an absent one.
    Write("<root>" + std::string(100, ' ') + "</root>");
    EXPECT_TRUE(table->GetInfo()->empty());
    EXPECT_TRUE(logs().Contains("larger than 64 bytes"));
    // With the file gone, an update logs the fact and drops the entry instead of starting a new
    // file, so the following read finds nothing.
    std::filesystem::remove(table->Path());
    Update(Entry(1, "gone", 1, "t"));
    EXPECT_TRUE(logs().Contains("UpdateInfo...VYN_USER_TABLE.xml doesn't exist"));
    EXPECT_FALSE(table->GetLastInfo());
}

}  // namespace
