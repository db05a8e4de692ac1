// The chat history database: where each character's file lies and how its name is made, the
// handles the manager keeps across logins, logouts and deletion, the rows' operations and queries,
// the file's schema, and a row turned back into a chat message.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/storage/Folders.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::Realm;
using Vyn::RealmManager;
using Vyn::RealmQuery;
using Vyn::Chat::ChatMessage;
using Vyn::Chat::ChatMessageDataBaseModel;

class ChatDatabaseTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    // The manager's handles do not belong to the fixture object, so they would stay open past the
    // test. They are closed before the base fixture is taken down.
    void TearDown() override {
        RealmManager::CloseAllRealms();
        VynLogFixture::TearDown();
    }

    // Fills in fixed values, so calling it again with the same arguments gives an equal row to
    // compare a stored one with. MessageSubType stays null while ReferMessage is an empty string,
    // which lets a comparison tell the two apart after a round trip. Body is JSON that
    // CreateChatMessage can turn into a payload.
    static ChatMessageDataBaseModel Row(const std::string& dbid, std::int64_t time, const std::string& from = "me",
                                        const std::string& to = "peer") {
        ChatMessageDataBaseModel row;
        row.Dbid = dbid;
        row.Tid = "0";
        row.TimeStamp = time;
        row.From = from;
        row.To = to;
        row.Body = R"({"payloadTypeInString":"TextType","textPayloadValue":{"text":"hi"}})";
        row.ReferMessage = "";
        row.MessageType = "PeerToPeer";
        return row;
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // selection. A row without a key shows up as "<null>" in the failure text instead of throwing.
    static std::vector<std::string> Dbids(const std::vector<ChatMessageDataBaseModel>& rows) {
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row.Dbid.value_or("<null>"));
        return ids;
    }

    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

TEST_F(ChatDatabaseTest, TheFilesFolderComesFromAndroidOrFallsBackInsideThePersistentFolder) {
    // Normalised because the expected paths are compared as plain strings, where a doubled
    // separator or a "./" would count as a difference.
    const std::string persistent = fs::path(Host::Folders::Persistent()).lexically_normal().string();
    // Joined as strings on purpose: the "/" of fs::path drops its left side when the right side is
    // absolute, which would lose the persistent folder and leave "/data/data/...".
    const std::string fallback = persistent + "/data/data/" + Vyn::Utils::CommonUtil::GetBundleId() + "/files";
    struct Case {
        const char* name;
        Host::PlatformKind kind;
        bool nullFolder;
        std::string expected;
        bool fallbackLine;
    };
    // Both the desktop and the editor use the fallback folder without a log line. The line is
    // expected just where Android was asked for its folder and answered null.
    const std::vector<Case> cases = {
        {"Android", Host::PlatformKind::Android, false, persistent + "/files", false},
        {"Android without a folder", Host::PlatformKind::Android, true, fallback, true},
        {"desktop", Host::PlatformKind::LinuxDesktop, false, fallback, false},
        {"editor", Host::PlatformKind::Editor, false, fallback, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartHost();
        UseClock();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        // Cleared after the restart and before the folder is asked for, so the check for the
        // fallback line below sees what this case wrote and not what an earlier one left.
        logs().Clear();
        Host::Platform::SetKind(c.kind);
        // The scripted monostate stands for a Java null, which is how the bridge reports that
        // Android has no files folder to give.
        if (c.nullFolder)
            Platform::Android::Bridge::Answer(Platform::Android::kPlayerActivityClass, "getFilesDir", std::monostate{});
        EXPECT_EQ(RealmManager::GetWritableOsLocation(), c.expected);
        EXPECT_EQ(logs().Contains("Using fallback path"), c.fallbackLine);
        EXPECT_EQ(RealmManager::DatabasePath("123"), c.expected + "/vyn/database/123.realm");
        EXPECT_TRUE(fs::is_directory(c.expected + "/vyn/database")) << "made with the manager";
        // Takes the scripted null back so that it cannot answer for a later case. The checks above
        // are EXPECTs, which do not leave the loop body, so this line is reached even when one
        // fails.
        Platform::Android::Bridge::Unscript(Platform::Android::kPlayerActivityClass, "getFilesDir");
    }
}

TEST_F(ChatDatabaseTest, AnIdThatIsNoSafeFileNameIsPercentEncodedIntoOne) {
    // The percent sign is itself encoded, so two ids cannot meet in one file: "a/b" gives "a%2Fb",
    // while an id spelled "a%2Fb" would give "a%252Fb". A dot inside an ordinary name is kept, but
    // those of ".." are encoded. The id with a NUL byte needs its length of 3 spelled out, since
    // the literal would otherwise end after "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123", "123.realm"},
        {"c-1.x_Y", "c-1.x_Y.realm"},
        {"../../evil", "%2E%2E%2F%2E%2E%2Fevil.realm"},
        {"a/b", "a%2Fb.realm"},
        {"a\\b", "a%5Cb.realm"},
        {"a\nb", "a%0Ab.realm"},
        {std::string("a\0b", 3), "a%00b.realm"},
        {"50%", "50%25.realm"},
    };
    const std::string folder = RealmManager::DatabaseDirectory();
    for (const auto& [id, file] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(RealmManager::DatabasePath(id), folder + "/" + file);
        // Opens the database for real, so the check on the file below proves that the encoded name
        // is the one used on disk and not just the one DatabasePath reports.
        RealmManager::SetUserId(id);
        ASSERT_NE(RealmManager::GetRealmInstance(), nullptr);
        EXPECT_TRUE(fs::exists(folder + "/" + file));
    }
    // The folder ends in "/vyn/database", so two parents up is the files folder. That is where
    // "../../evil" would have landed had it been joined on unencoded.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "evil.realm"));
}

TEST_F(ChatDatabaseTest, HandlesAreKeptPerCharacterAndRowsSurviveALogout) {
    // No character is set yet. Asking for the handle then gives null and a log line, not an
    // exception.
    EXPECT_EQ(RealmManager::GetRealmInstance(), nullptr);
    EXPECT_TRUE(logs().Contains("RealmManager.GetRealmInstance() exception: "));

    RealmManager::SetUserId("c1");
    const auto first = RealmManager::GetRealmInstance();
    RealmManager::SetUserId("c1");
    EXPECT_EQ(RealmManager::GetRealmInstance(), first) << "one handle per character";
    RealmManager::Add(Row("1", 10));
    RealmManager::SetUserId("c2");
    // Nothing has asked for the handle of "c2" yet, so SetUserId itself must have opened it. The
    // handle of "c1" stays open beside it.
    EXPECT_EQ(RealmManager::OpenRealms(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_TRUE(RealmManager::GetAll().empty()) << "each character reads only its own file";

    RealmManager::CloseAllRealms();
    EXPECT_TRUE(first->IsClosed());
    EXPECT_TRUE(RealmManager::OpenRealms().empty());
    // Closing the handles does not forget who is logged in. The current id stays, and a later call
    // can open that character's file again.
    EXPECT_EQ(RealmManager::UserId(), "c2");
    RealmManager::SetUserId("c1");
    EXPECT_EQ(Dbids(RealmManager::GetAll()), std::vector<std::string>{"1"});
}

// The history holds the player's messages: its files are the owner's alone, an older one's too.
TEST_F(ChatDatabaseTest, TheFilesAreTheOwnersAlone) {
    // The mask for 0077. Whatever is left after the AND is a right that somebody other than the
    // owner has.
    const auto others = fs::perms::group_all | fs::perms::others_all;
    const std::string path = (fs::path(TempDir()) / "history.db").string();
    {
        // Opened directly on a path, without the manager, so the file rights are shown to be the
        // work of Realm itself.
        Vyn::Realm realm(path);
        realm.Add(Row("1", 10));
        // Looked at while the realm is open, because SQLite removes the "-wal" file when the last
        // connection closes cleanly. The existence check allows for a log that is not there.
        for (const std::string& file : std::vector<std::string>{path, path + "-wal"})
            if (fs::exists(file)) {
                EXPECT_EQ(fs::status(file).permissions() & others, fs::perms::none) << file;
            }
        realm.Close();
    }
    // Mode 0644 lets group and others read, as a file made under looser rights would. Opening it
    // again has to take those bits away, not just create new files without them.
    fs::permissions(path, fs::perms(0644));
    Vyn::Realm again(path);
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    again.Close();
}

TEST_F(ChatDatabaseTest, DeletionClosesEveryHandleAndRemovesOnlyTheCurrentFile) {
    RealmManager::SetUserId("c1");
    RealmManager::Add(Row("1", 10));
    // Both handles are held here as well, so the test can still ask them about their state after
    // the manager has let go of them.
    const auto other = RealmManager::GetRealmInstance();
    RealmManager::SetUserId("c2");
    RealmManager::Add(Row("2", 20));
    const auto current = RealmManager::GetRealmInstance();
    const std::string path = RealmManager::DatabasePath("c2");
    // SQLite looks for a rollback journal under this name when it opens the database, so one left
    // behind would lie beside the new file made for the same character. Deletion has to remove it
    // together with the database.
    std::ofstream(path + "-journal") << "stale";

    RealmManager::DeleteRealmInstance();
    EXPECT_TRUE(other->IsClosed());
    EXPECT_TRUE(current->IsClosed());
    // A handle kept by a caller outlives the deletion. Using it must fail with an error and not
    // reach for the file again.
    EXPECT_THROW(current->Query(), Vyn::RealmError);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_TRUE(fs::exists(RealmManager::DatabasePath("c1")));

    // The current id is still "c2", so this read opens a fresh, empty file under the path that was
    // just deleted.
    EXPECT_TRUE(RealmManager::GetAll().empty()) << "made anew";
    RealmManager::SetUserId("c1");
    EXPECT_EQ(Dbids(RealmManager::GetAll()), std::vector<std::string>{"1"});
}

TEST_F(ChatDatabaseTest, AddRefusesAStoredKeyAndAbsentKeysChangeNothing) {
    // Writing without a character throws, whereas asking for the handle in the same state just
    // returns null.
    EXPECT_THROW(RealmManager::Add(Row("1", 10)), Vyn::RealmError) << "no database yet";
    RealmManager::SetUserId("c1");
    RealmManager::Add(Row("1", 10));
    // Same key but another time, sender and receiver, so an insert that replaced the stored row
    // would show in the comparison further down.
    ChatMessageDataBaseModel again = Row("1", 99, "x", "y");
    EXPECT_THROW(RealmManager::Add(again), Vyn::RealmError);
    ChatMessageDataBaseModel nullKey = Row("2", 5);
    nullKey.Dbid.reset();
    EXPECT_THROW(RealmManager::Add(nullKey), Vyn::RealmError);

    RealmManager::Delete("absent");
    bool ran = false;
    // The callback edits a row that was found. With no such key there is nothing to hand it, so it
    // must not run, and no row may be created.
    RealmManager::Update("absent", [&ran](ChatMessageDataBaseModel&) { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_EQ(RealmManager::GetAll().size(), 1u);
    EXPECT_EQ(RealmManager::GetAll()[0], Row("1", 10)) << "the stored row stays as it was";

    // Sets one column to null and changes another in a single update, to show that a null body is
    // stored as null and does not come back as an empty string.
    RealmManager::Update("1", [](ChatMessageDataBaseModel& row) {
        row.Body.reset();
        row.TimeStamp = 11;
    });
    const auto updated = RealmManager::GetAll().at(0);
    EXPECT_FALSE(updated.Body.has_value()) << "null stays null";
    EXPECT_EQ(updated.TimeStamp, 11);
    RealmManager::Delete("1");
    EXPECT_TRUE(RealmManager::GetAll().empty());
}

TEST_F(ChatDatabaseTest, ValuesAreBoundNeverSpliced) {
    RealmManager::SetUserId("c1");
    // The key would end a quoted literal and drop the table if it were pasted into the SQL. The
    // sender carries a double quote and the receiver a single one, so both of SQL's quoting
    // characters are covered.
    ChatMessageDataBaseModel row = Row(R"(1'); DROP TABLE "ChatMessageDataBaseModel"; --)", 10, "a\"b", "it's");
    RealmManager::Add(row);
    // Goes through the filter as well as the insert: the peer value contains a quote and has to
    // match the receiver exactly.
    EXPECT_EQ(RealmManager::GetAll(RealmQuery{.peer = "it's"}), std::vector<ChatMessageDataBaseModel>{row});
    RealmManager::Delete(*row.Dbid);
    EXPECT_TRUE(RealmManager::GetAll().empty());
}

TEST_F(ChatDatabaseTest, QueriesFilterByTimeAndPeerAndOrderByTime) {
    RealmManager::SetUserId("c1");
    for (const auto& row :
         {Row("1", 10, "me", "p1"), Row("2", 20, "p1", "me"), Row("3", 30, "me", "p2"), Row("4", 40, "p1", "me")})
        RealmManager::Add(row);
    struct Case {
        const char* name;
        RealmQuery query;
        std::vector<std::string> expected;
    };
    // A peer matches on either side: "p1" is the receiver of row 1 and the sender of rows 2 and 4.
    // The atOrBefore and atOrAfter bounds include their value, so 20 keeps row 2 both times, while
    // before = 30 leaves out row 3. The fields are named in the order RealmQuery declares them, as
    // designated initialisers require.
    const std::vector<Case> cases = {
        {"all, oldest first", {}, {"1", "2", "3", "4"}},
        {"newest of all", {.newestFirst = true, .limit = 1}, {"4"}},
        {"peer at or before", {.atOrBefore = 20, .peer = "p1", .newestFirst = true}, {"2", "1"}},
        {"peer at or after", {.atOrAfter = 20, .peer = "p1", .newestFirst = true}, {"4", "2"}},
        {"before a limit", {.before = 30}, {"1", "2"}},
        {"to and from", {.to = "me", .from = "p1"}, {"2", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dbids(RealmManager::GetAll(c.query)), c.expected);
    }
}

TEST_F(ChatDatabaseTest, AsynchronousWritesEndOnceCommittedOrWithTheirError) {
    RealmManager::SetUserId("c1");
    auto added = RealmManager::AddAsync(Row("1", 10));
    // Queued before the first add has been waited for, so the duplicate cannot be refused at the
    // call. It has to surface as the error of its own task.
    auto duplicate = RealmManager::AddAsync(Row("1", 11));
    ASSERT_TRUE(StepUntil([&] { return added.IsCompleted() && duplicate.IsCompleted(); }));
    // Written in the order queued: the second meets the first's row.
    EXPECT_TRUE(added.IsCompletedSuccessfully());
    EXPECT_TRUE(duplicate.IsFaulted());
    // The time is still 10, not 11: the failed add neither replaced the first row nor undid it.
    EXPECT_EQ(RealmManager::GetAll(), std::vector<ChatMessageDataBaseModel>{Row("1", 10)});

    RealmManager::Add(Row("2", 20));
    // The bound is exclusive, so the row at 20 stays and the one at 10 goes. The task's result is
    // the number of rows removed.
    auto removed = RealmManager::RemoveAsync(RealmQuery{.before = 20});
    ASSERT_TRUE(StepUntil([&] { return removed.IsCompleted(); }));
    EXPECT_EQ(removed.Result(), 1u);
    EXPECT_EQ(Dbids(RealmManager::GetAll()), std::vector<std::string>{"2"});
}

// Queued adds are not in the file until their batch commits; whatever the handle is asked next
// (a read, a write, its close) writes them first.
TEST_F(ChatDatabaseTest, QueuedAddsAreSeenByTheNextCallAndWrittenBeforeTheClose) {
    RealmManager::SetUserId("c1");
    const auto realm = RealmManager::GetRealmInstance();
    std::vector<Host::Task<>> adds;
    // Keys run from 1000 to 1299 with times 0 to 299. The host is not stepped anywhere in this
    // test, so whatever gets written is written by the calls that follow.
    for (int i = 0; i < 300; ++i) adds.push_back(RealmManager::AddAsync(Row(std::to_string(1000 + i), i)));
    EXPECT_EQ(RealmManager::GetAll(RealmQuery{.newestFirst = true, .limit = 1}), std::vector{Row("1299", 299)})
        << "a read right after the adds";
    // Must take effect after the queued add of the same key. If it ran ahead of it, the next add
    // of "1299" would meet a stored key and fail.
    RealmManager::Delete("1299");
    adds.push_back(RealmManager::AddAsync(Row("1299", 299)));
    EXPECT_EQ(RealmManager::GetAll(RealmQuery{.before = 300}).size(), 300u) << "the delete came after the first add";

    adds.push_back(RealmManager::AddAsync(Row("2000", 2000)));
    RealmManager::CloseAllRealms();
    // Checked straight after the close without stepping the host, so CloseAllRealms has to both
    // write the queue and end the tasks.
    for (auto& add : adds) EXPECT_TRUE(add.IsCompletedSuccessfully()) << "ended by the close";
    auto late = realm->AddAsync(Row("3000", 3000));
    EXPECT_TRUE(late.IsFaulted()) << "a closed handle takes no more";

    RealmManager::SetUserId("c1");
    // The 300 rows from the loop, with "1299" deleted and added again, plus "2000". The refused
    // "3000" is not among them.
    EXPECT_EQ(RealmManager::GetAll().size(), 301u);
}

// The log's writes are held back in runs and go out before each sync: a batch whose log is many
// times that run commits whole, and another connection reading the open file sees each committed
// batch at once. A new file has pages of 1 KiB; the rows longer than a page
// read back whole.
TEST_F(ChatDatabaseTest, LargeBatchesCommitWholeAndAnotherConnectionSeesEachCommit) {
    RealmManager::SetUserId("c1");
    const auto realm = RealmManager::GetRealmInstance();
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(realm->Path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Finalises its statement on each call. In write-ahead mode an unfinished read would hold the
    // reader to its old snapshot, and the next count would miss newer commits. A step that gives
    // no row returns -1, which cannot equal an expected count.
    auto count = [reader](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(reader, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    };
    struct Case {
        const char* name;
        int rows;
        std::size_t bodyBytes;
    };
    // 1 KiB pages: the second batch's rows continue on further pages; the third's log is ~3 MiB.
    const std::vector<Case> cases = {{"one row", 1, 100}, {"long rows", 300, 3000}, {"many peers", 2000, 200}};
    // Doubles as the next free key and time, so the batches do not collide: keys 0, then 1 to 300,
    // then 301 to 2300.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Host::Task<>> adds;
        for (int i = 0; i < c.rows; ++i) {
            // Spreads the rows over up to 500 senders. The name "peer7" comes from i = 7 in the
            // second batch and from 7, 507, 1007 and 1507 in the third, which are the five rows
            // counted at the end.
            ChatMessageDataBaseModel row =
                Row(std::to_string(stored + i), stored + i, "peer" + std::to_string(i % 500));
            row.Body = std::string(c.bodyBytes, static_cast<char>('a' + i % 26));
            adds.push_back(realm->AddAsync(std::move(row)));
        }
        // The adds are written in the order queued, so waiting for the last one covers the batch.
        // The loop after it then checks each task for an error.
        ASSERT_TRUE(StepUntil([&] { return adds.back().IsCompleted(); }));
        for (auto& add : adds) ASSERT_TRUE(add.IsCompletedSuccessfully());
        stored += c.rows;
        EXPECT_EQ(count(R"(SELECT count(*) FROM "ChatMessageDataBaseModel")"), stored)
            << "seen by the other connection";
        const std::string last = std::to_string(stored - 1);
        const auto found = realm->Find(last);
        ASSERT_TRUE(found.has_value());
        // The letter follows the row's place in its batch, not its key. In the batch of 300 the
        // last index is 299, and 299 % 26 = 13 gives "n", so a body mixed up with a neighbour's
        // would differ.
        EXPECT_EQ(found->Body, std::string(c.bodyBytes, static_cast<char>('a' + (c.rows - 1) % 26)));
    }
    EXPECT_EQ(count("PRAGMA page_size"), 1024);
    // Closed ahead of the manager's handle, which leaves that handle as the last connection.
    // SQLite then moves the log into the main file on closing, and the integrity check below reads
    // the result.
    sqlite3_close(reader);
    RealmManager::CloseAllRealms();

    ASSERT_EQ(sqlite3_open_v2(RealmManager::DatabasePath("c1").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(reader);
    RealmManager::SetUserId("c1");
    EXPECT_EQ(RealmManager::GetAll(RealmQuery{.from = "peer7"}).size(), 5u)
        << "the second batch's one and the third's four";
}

// A file an earlier version wrote, with its rollback journal: it opens with its rows, takes the
// write-ahead log, and stays readable as a plain SQLite file.
TEST_F(ChatDatabaseTest, AFileWrittenWithARollbackJournalOpensWithItsRows) {
    const std::string path = RealmManager::DatabasePath("c1");
    sqlite3* db = nullptr;
    // Built with plain SQLite calls and not through Realm, so the file has SQLite's default page
    // size and rollback journal instead of the settings Realm applies to a new file.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql : {
             "PRAGMA synchronous=FULL",
             R"(CREATE TABLE "ChatMessageDataBaseModel" ("Dbid" TEXT NOT NULL PRIMARY KEY, "Tid" TEXT, )"
             R"("TimeStamp" INTEGER NOT NULL DEFAULT 0, "From" TEXT, "To" TEXT, "MessageSubType" TEXT, "Body" TEXT, )"
             R"("ReferMessage" TEXT, "MessageType" TEXT))",
             R"(CREATE INDEX "ChatMessageDataBaseModel_From" ON "ChatMessageDataBaseModel" ("From"))",
             R"(CREATE INDEX "ChatMessageDataBaseModel_To" ON "ChatMessageDataBaseModel" ("To"))",
             "PRAGMA user_version=1",
             R"(INSERT INTO "ChatMessageDataBaseModel" ("Dbid","TimeStamp","From","To") VALUES ('7',70,'me','peer'))",
         })
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);

    RealmManager::SetUserId("c1");
    EXPECT_EQ(Dbids(RealmManager::GetAll()), std::vector<std::string>{"7"});
    RealmManager::Add(Row("8", 80));
    RealmManager::CloseAllRealms();

    // The journal mode is read over a fresh connection because write-ahead mode is recorded in the
    // file itself. Seeing "wal" here shows that the change was kept and was not just a setting of
    // the closed handle.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // SQLite fixes the page size when a database is first written, so asking for 1024 on opening
    // has no effect on this one.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4096) << "the file keeps the pages it was made with";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    RealmManager::SetUserId("c1");
    EXPECT_EQ(Dbids(RealmManager::GetAll()), (std::vector<std::string>{"7", "8"}));
}

TEST_F(ChatDatabaseTest, TheFileHoldsTheNamedTableKeyIndexesAndVersion) {
    RealmManager::SetUserId("c1");
    RealmManager::Add(Row("1", 10));
    RealmManager::CloseAllRealms();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(RealmManager::DatabasePath("c1").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Collects the first column of each row as text, so numbers such as the version compare as
    // strings. The queries used here must not yield null, since a std::string cannot be built from
    // a null pointer.
    auto column = [db](const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    };
    EXPECT_EQ(column("PRAGMA user_version"), std::vector<std::string>{"1"});
    EXPECT_EQ(column(R"(SELECT name FROM pragma_table_info('ChatMessageDataBaseModel'))"),
              (std::vector<std::string>{"Dbid", "Tid", "TimeStamp", "From", "To", "MessageSubType", "Body",
                                        "ReferMessage", "MessageType"}));
    EXPECT_EQ(column(R"(SELECT name FROM pragma_table_info('ChatMessageDataBaseModel') WHERE pk = 1)"),
              std::vector<std::string>{"Dbid"});
    // Origin "c" selects indexes made by CREATE INDEX. Without it the automatic index behind the
    // text primary key would put "Dbid" in the list too.
    EXPECT_EQ(column(R"(SELECT ii.name FROM pragma_index_list('ChatMessageDataBaseModel') AS il, )"
                     R"(pragma_index_info(il.name) AS ii WHERE il.origin = 'c' ORDER BY ii.name)"),
              (std::vector<std::string>{"From", "To"}));
    EXPECT_EQ(column(R"(SELECT "Dbid" FROM "ChatMessageDataBaseModel")"), std::vector<std::string>{"1"});
    sqlite3_close(db);
}

TEST_F(ChatDatabaseTest, AFileThatIsNoDatabaseGivesNone) {
    const std::string path = RealmManager::DatabasePath("c1");
    // A full 4096 bytes without SQLite's header. SQLite may accept such a file on opening and
    // report it at the first read, so the manager must touch the contents before it hands out a
    // handle.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    RealmManager::SetUserId("c1");
    EXPECT_EQ(RealmManager::GetRealmInstance(), nullptr);
    EXPECT_TRUE(logs().Contains("RealmManager.GetRealmInstance() exception: "));
    // The failed handle must not be kept, or a later call could be given it as though it were
    // open.
    EXPECT_TRUE(RealmManager::OpenRealms().empty());
}

TEST_F(ChatDatabaseTest, ARowBecomesAPrivateMessageOrTheEmptyOne) {
    ChatMessageDataBaseModel row = Row("7", 1234, "a", "b");
    // The stored type is deliberately a different one: the message comes out as PeerToPeer
    // whatever this column says.
    row.MessageType = "PeerToGroup";
    row.Tid = "5";
    const ChatMessage message = ChatMessage::CreateChatMessage(row);
    EXPECT_EQ(message.messageType, Vyn::Chat::MsgType::PeerToPeer);
    EXPECT_EQ(message.dbid, "7");
    EXPECT_EQ(message.tid, "5");
    EXPECT_EQ(message.from, "a");
    EXPECT_EQ(message.to, "b");
    // The row has no columns for id and historyId. They come out as empty strings, unlike the
    // absent optionals checked below.
    EXPECT_EQ(message.id, "");
    EXPECT_EQ(message.historyId, "");
    EXPECT_EQ(message.timeStamp, 1234);
    ASSERT_TRUE(message.payload.has_value());
    // The row's ReferMessage is an empty string, not null, and must still count as no referred
    // message.
    EXPECT_FALSE(message.referPayload.has_value());
    EXPECT_FALSE(message.messageSubType.has_value());

    // A null body and one that does not parse as JSON are treated alike. The result is a wholly
    // empty message, with no key, no sender and time 0, even though the row still holds "7", "a"
    // and 1234.
    for (const std::optional<std::string>& body : {std::optional<std::string>(), std::optional<std::string>("{oops")}) {
        row.Body = body;
        const ChatMessage empty = ChatMessage::CreateChatMessage(row);
        EXPECT_FALSE(empty.dbid.has_value());
        EXPECT_FALSE(empty.from.has_value());
        EXPECT_EQ(empty.timeStamp, 0);
        EXPECT_FALSE(empty.payload.has_value());
    }
}

}  // namespace
