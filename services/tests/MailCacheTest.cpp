// The mail cache on disk and in memory: where the files lie, that each is AES-CBC ciphertext under
// the key with a zero vector, the writer's order, unreadable files and the crypto failure count, the
// plain mode, and the contents' pages, summaries, removals and the biggest id.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheCodec.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {

namespace fs = std::filesystem;
namespace Codec = Vyn::MailCacheCodec;
using Vyn::MailCacheManager;
using Vyn::MailData;

// Sixteen characters, so it is accepted as an AES-128 key and the installation's own key stays out
// of the tests that use it.
constexpr const char* kKey = "k3y-0f-the-tests";

// AES-128-CBC decryption with a zero vector, written apart from the cache's own.
std::optional<std::string> DecryptApart(const std::string& key, const std::string& cipher) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char iv[16] = {};
    // EVP_DecryptUpdate may write up to one block more than its input, hence the 16 spare bytes.
    // The resize at the end cuts the buffer to the real length, without the padding.
    std::string out(cipher.size() + 16, '\0');
    int n = 0, last = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                 iv) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                                reinterpret_cast<const unsigned char*>(cipher.data()),
                                static_cast<int>(cipher.size())) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &last) == 1;
    // Freed before the result is looked at, so the failing path releases the context too.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

// A file that does not read becomes an empty string. DecryptApart gives nullopt for that, so a
// test stops at its own assertion.
std::string ReadFile(const std::string& path) {
    return Host::ReadWholeFile(path).value_or(std::string());
}

// The brief is made from the id, so two mails never compare equal by accident. With the default
// flags and attachment the mail is unread and its attachment counts as open.
MailData Mail(std::int64_t id, std::int32_t box, double createTime, std::int32_t flags = 0,
              std::int32_t attachment = 0) {
    MailData mail;
    mail.Brief = "brief " + std::to_string(id);
    mail.HasAttachment = attachment;
    mail.Base.emplace();
    mail.Base->MailId = id;
    mail.Base->BoxId = box;
    mail.Base->CreateTime = createTime;
    mail.Base->Flags = flags;
    return mail;
}

class MailCacheTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartClient(kKey);
    }
    // Changes a copy of the current settings and puts it into use. Tests call this again after
    // RestartHost and before Init, so that the cache starts with the key and the character they
    // mean.
    void StartClient(const std::string& key) {
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.MailCacheAESKey = key;
        Vyn::Utils::VynSettings::Use(settings);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        SetCharacter("c1");
    }
    // The reverse of SetUp: the cache is shut down while the host it runs on is still up.
    void TearDown() override {
        MailCacheManager::DeInit();
        HostFixture::TearDown();
    }
    static void SetCharacter(const std::string& id) { Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = id; }
    // Spelled out by hand instead of asked from the cache, so that the path checks compare two
    // separate sources.
    static std::string Folder(const std::string& character = "c1") {
        return Host::Folders::Persistent() + "/vyn/mail/character_" + character + "/";
    }
    static std::string BoxList() { return Folder() + "box_mail_id_list"; }
    // A failed ASSERT here leaves this helper but not the calling test, which goes on to its next
    // line.
    static void Flush() { ASSERT_TRUE(MailCacheManager::WaitForWrites()); }
    // The main thread's queue (the count's preference is stored there).
    void Pump() {
        Step();
        Vyn::VynThreadMgr::FixedUpdate();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // An ofstream creates no folders, so the parent has to exist first. The temporary stream
        // closes at the end of its statement, and the bytes are in the file when Put returns.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A wrong key whose ciphertext of `plain` fails the padding check under the right key.
    static std::string FailingCipher(const std::string& plain) {
        // A wrong key yields noise, and noise ends in valid padding about once in 256 tries. One
        // fixed wrong key could therefore seem to decrypt, so the first key that is seen to fail
        // is taken.
        for (char c = 'a'; c <= 'z'; ++c) {
            const std::string cipher = Codec::Encrypt(std::string(16, c), plain);
            if (!Codec::Decrypt(kKey, cipher)) return cipher;
        }
        ADD_FAILURE() << "no failing key";
        return {};
    }
};

TEST_F(MailCacheTest, FilesLieInTheCharacterFolderAsCiphertextUnderTheKeyAndAZeroVector) {
    MailCacheManager::Init();
    const MailData mail = Mail(7, 2, 10.5, 1, 2);
    MailCacheManager::SaveMail(mail);
    MailCacheManager::SaveBoxMailIDList();
    const std::vector<std::int64_t> ids = {7, 8};
    MailCacheManager::SaveMailIDList(&ids);
    // The three saves above are only queued; reading the files before this could find them absent.
    Flush();
    const std::string mailFile = ReadFile(Folder() + "box_2/mail_7");
    ASSERT_FALSE(mailFile.empty());
    // CBC with padding gives whole blocks, so any other length would mean the file is not
    // ciphertext.
    EXPECT_EQ(mailFile.size() % 16, 0u);
    const auto plainMail = DecryptApart(kKey, mailFile);
    ASSERT_TRUE(plainMail);
    EXPECT_EQ(*Codec::DecodeMail(*plainMail).value, mail);
    const auto plainIds = DecryptApart(kKey, ReadFile(Folder() + "mail_id_list"));
    ASSERT_TRUE(plainIds);
    EXPECT_EQ(*Codec::DecodeMailIdList(*plainIds).value, ids);
    const auto plainBoxes = DecryptApart(kKey, ReadFile(BoxList()));
    ASSERT_TRUE(plainBoxes);
    const auto boxes = Codec::DecodeBoxMailIdList(*plainBoxes).value;
    ASSERT_TRUE(boxes);
    // The entry repeats the mail's create time, flags and attachment, so the index can answer
    // questions about a mail without its file.
    EXPECT_EQ(boxes->at(2), (std::vector<Vyn::BoxMailIdEntry>{{7, 10.5, 1, 2}}));
    // The wrong key may pass the padding check by chance, so the test fails only if the result
    // also decodes as a mail.
    EXPECT_FALSE(DecryptApart("another-16-bytes", mailFile) &&
                 Codec::DecodeMail(*DecryptApart("another-16-bytes", mailFile)).status == Codec::DecodeStatus::Ok);
    // No temporary file stays beside them.
    for (const auto& entry : fs::recursive_directory_iterator(Folder()))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename().string().rfind("mail", 0) == 0 ||
                    entry.path().filename() == "box_mail_id_list")
            << entry.path();

    // Character ids name one folder each: unsafe ones are percent-encoded, none gives "character_".
    const std::pair<std::string, std::string> characters[] = {
        {"../x", "..%2Fx"}, {"..", "%2E%2E"}, {"", ""}, {"id-9_a.b", "id-9_a.b"}};
    for (const auto& [id, folder] : characters) {
        SetCharacter(id);
        // Nothing is saved for these characters, so the folder checked next comes from this call.
        EXPECT_EQ(MailCacheManager::GetCachingDataPath("mail_id_list", true), Folder(folder) + "mail_id_list");
        EXPECT_TRUE(fs::is_directory(Folder(folder)));
    }
    EXPECT_FALSE(fs::exists(Host::Folders::Persistent() + "/vyn/x"));
}

TEST_F(MailCacheTest, WritesRunInQueueOrderAndOutliveADeInitToTheirQueuedPaths) {
    MailCacheManager::Init();
    MailCacheManager::DeInit();
    EXPECT_TRUE(logs().Contains("DeInitialed vyn sdk mail cache manager."));
    const std::string path = MailCacheManager::GetCachingDataPath("mail_id_list", true);
    // With the cache shut down these twenty tasks wait in the queue. Each carries its full path,
    // so the change to c2 below does not redirect them. Once Init starts the writer they run in
    // order, and the file ends with the last one, 20.
    for (std::int64_t n = 1; n <= 20; ++n)
        MailCacheManager::QueueTask({path, MailCacheManager::Graph(std::vector<std::int64_t>{n})});
    SetCharacter("c2");
    // No task has run yet: queueing alone does not touch the disk.
    EXPECT_FALSE(fs::exists(path));
    MailCacheManager::Init();
    Flush();
    const auto plain = DecryptApart(kKey, ReadFile(path));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*Codec::DecodeMailIdList(*plain).value, (std::vector<std::int64_t>{20}));
    EXPECT_FALSE(fs::exists(Folder("c2") + "mail_id_list"));
    // A second Init keeps the one writer.
    logs().Clear();
    MailCacheManager::Init();
    EXPECT_FALSE(logs().Contains("Initialed vyn sdk mail cache manager."));
}

TEST_F(MailCacheTest, UnreadableFilesAreCountedReadPlainOrDeletedByWhatFailed) {
    const Vyn::BoxMailIdList boxes = {{1, {{5, 2.0, 0, 0}}}};
    const std::string boxesPlain = Codec::Encode(boxes);
    const std::string mailPath = Folder() + "box_1/mail_5";
    struct Case {
        const char* what;
        std::string path;
        std::string bytes;
        int count;        // the count after the read, from 0
        bool kept;        // the file is still there
        bool readsPlain;  // the plain read's line
    };
    // A failed decryption is counted for the box list but not for a mail, and a record that
    // decrypts but does not decode is not counted at all. The zeros in the second row bring the
    // length to one more than a multiple of 16 (30 bytes get 3 and become 33), so decryption must
    // fail, and they also spoil the plain read. Every row ends with the file deleted.
    const Case cases[] = {
        {"a box list under another key", BoxList(), FailingCipher(boxesPlain), 1, false, false},
        {"a plain box list", BoxList(), boxesPlain + std::string(16 - boxesPlain.size() % 16 + 1, '\0'), 1, false,
         false},
        {"a mail under another key", mailPath, FailingCipher(Codec::Encode(Mail(5, 1, 2.0))), 0, false, false},
        {"bytes that decrypt but do not parse", BoxList(), Codec::Encrypt(kKey, "not a record"), 0, false, false},
        {"another record type", BoxList(), Codec::Encrypt(kKey, Codec::Encode(std::vector<std::int64_t>{5})), 0, false,
         false},
    };
    for (const auto& c : cases) {
        // The preference goes first because Init takes the count from it; each row thus starts at
        // 0 whatever the row before left.
        Host::Preferences::SetInt(MailCacheManager::MailCryptoFailedKey, 0);
        MailCacheManager::Init();
        Put(c.path, c.bytes);
        logs().Clear();
        // The path decides which type is asked for, so the last row reads a plain list of ids as a
        // box list and fails on the type.
        if (c.path == BoxList())
            EXPECT_TRUE(MailCacheManager::DeserializeObject<Vyn::BoxMailIdList>(c.path) == std::nullopt) << c.what;
        else
            EXPECT_FALSE(MailCacheManager::DeserializeObject<MailData>(c.path)) << c.what;
        EXPECT_EQ(MailCacheManager::CryptoFailedCount(), c.count) << c.what;
        EXPECT_EQ(fs::exists(c.path), c.kept) << c.what;
        EXPECT_EQ(logs().Contains("while cryptographicException."), c.readsPlain) << c.what;
        // The count in memory changes during the read, but the preference is stored from the main
        // thread's queue, so it is compared after this.
        Pump();
        EXPECT_EQ(Host::Preferences::GetInt(MailCacheManager::MailCryptoFailedKey), c.count) << c.what;
    }

    // A plain box list that fails decryption reads plain and is used.
    ASSERT_NE(boxesPlain.size() % 16, 0u);
    // A length that is not a multiple of 16 cannot be CBC ciphertext, so decryption is certain to
    // fail and the plain read gets its turn.
    Put(BoxList(), boxesPlain);
    logs().Clear();
    const auto used = MailCacheManager::DeserializeObject<Vyn::BoxMailIdList>(BoxList());
    ASSERT_TRUE(used);
    EXPECT_EQ(*used, boxes);
    EXPECT_TRUE(fs::exists(BoxList()));
    EXPECT_TRUE(logs().Contains("[MailCacheManager] deserialize file " + BoxList() + " while cryptographicException."));
    // The last row left the count at 0, so this read made it 1: a failed decryption counts even
    // when the plain read succeeds.
    EXPECT_EQ(MailCacheManager::CryptoFailedCount(), 1);

    // A good encrypted read resets the count and stores it again; a missing file deletes nothing.
    Put(BoxList(), Codec::Encrypt(kKey, boxesPlain));
    EXPECT_TRUE(MailCacheManager::DeserializeObject<Vyn::BoxMailIdList>(BoxList()));
    EXPECT_EQ(MailCacheManager::CryptoFailedCount(), 0);
    // A value the cache would not store itself. Finding 0 after Pump shows that the reset was
    // written, not that it was there before.
    Host::Preferences::SetInt(MailCacheManager::MailCryptoFailedKey, 9);
    Pump();
    EXPECT_EQ(Host::Preferences::GetInt(MailCacheManager::MailCryptoFailedKey), 0);
    logs().Clear();
    EXPECT_FALSE(MailCacheManager::DeserializeObject<MailData>(MailCacheManager::GetMailCachingDataPath("mail_1", 3)));
    EXPECT_TRUE(logs().Contains("[MailCacheManager] File not found: " + Folder() + "box_3/mail_1"));
    EXPECT_FALSE(logs().Contains("DeleteBoxMailIDListCache"));
    // Asking for the path created the box folder, although no mail was ever saved in it.
    EXPECT_TRUE(fs::is_directory(Folder() + "box_3"));
}

TEST_F(MailCacheTest, AFourthFailureSwitchesToPlainModeForTheInstallation) {
    // One short of the limit: with 3 failures the cache still encrypts, which the write below
    // shows, and the next failure makes it 4.
    Host::Preferences::SetInt(MailCacheManager::MailCryptoFailedKey, 3);
    MailCacheManager::Init();
    EXPECT_FALSE(MailCacheManager::IsCryptoFailedLimited());
    const std::string ids = MailCacheManager::GetCachingDataPath("mail_id_list", true);
    MailCacheManager::QueueTask({ids, MailCacheManager::Graph(std::vector<std::int64_t>{1})});
    Flush();
    EXPECT_TRUE(DecryptApart(kKey, ReadFile(ids)));

    Put(BoxList(), FailingCipher(Codec::Encode(Vyn::BoxMailIdList{})));
    // Reads the index file just put there; its failed decryption is the fourth failure.
    MailCacheManager::UpdateBoxMailIDList();
    EXPECT_EQ(MailCacheManager::CryptoFailedCount(), 4);
    EXPECT_TRUE(MailCacheManager::IsCryptoFailedLimited());
    // Stores the 4 in the preferences. Without this the count would exist in memory alone, and the
    // restart below would not find it.
    Pump();
    MailCacheManager::QueueTask({ids, MailCacheManager::Graph(std::vector<std::int64_t>{2})});
    Flush();
    // Decoded straight from the file's bytes, with no decryption in between, so this write was
    // plain.
    EXPECT_EQ(*Codec::DecodeMailIdList(ReadFile(ids)).value, (std::vector<std::int64_t>{2}));

    MailCacheManager::DeInit();
    RestartHost();
    StartClient(kKey);
    MailCacheManager::Init();
    EXPECT_TRUE(MailCacheManager::IsCryptoFailedLimited());
    // The plain read used directly: it finds the list written before the restart.
    EXPECT_EQ(*MailCacheManager::DeserializeCryptoObjectExceptionCallback<std::vector<std::int64_t>>(ids),
              (std::vector<std::int64_t>{2}));
    // An encrypted file from before is deleted at its first read.
    const std::string old = Folder() + "box_1/mail_4";
    // In plain mode the ciphertext is taken as a record, does not decode and is dropped, although
    // the key would still open it.
    Put(old, Codec::Encrypt(kKey, Codec::Encode(Mail(4, 1, 1.0))));
    EXPECT_FALSE(MailCacheManager::DeserializeObject<MailData>(old));
    EXPECT_FALSE(fs::exists(old));
}

TEST_F(MailCacheTest, WithoutAValidKeyTheCacheIsEncryptedUnderTheInstallationsOwnKey) {
    std::optional<std::string> own;
    // The last key has 15 characters but 16 bytes in UTF-8 and is turned down as well, so a count
    // of 16 bytes is not enough to make a key valid.
    for (const std::string key : {"", "short", "sixteen-chars-ü"}) {
        RestartHost();
        StartClient(key);
        logs().Clear();
        MailCacheManager::Init();
        EXPECT_EQ(logs().Count("MailCacheAESKey is not set"), 0) << key;
        const auto kept = Platform::ProtectedStore::Current()->Get(MailCacheManager::InstallationKeyName);
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->size(), 16u);
        // From the second round on: the key made in the first round must come back after each
        // restart, or the files written under it could no longer be read.
        if (own) {
            EXPECT_EQ(*kept, *own) << "the same key in every run";
        }
        own = kept;
        const std::string path = MailCacheManager::GetCachingDataPath("mail_id_list", true);
        MailCacheManager::QueueTask({path, MailCacheManager::Graph(std::vector<std::int64_t>{3})});
        Flush();
        const std::string file = ReadFile(path);
        // The bytes must not decode as they lie, while decrypting them with the stored key gives
        // the list back. Together the two checks show which key was used.
        EXPECT_NE(Codec::DecodeMailIdList(file).status, Codec::DecodeStatus::Ok) << key;
        const auto plain = DecryptApart(*kept, file);
        ASSERT_TRUE(plain);
        EXPECT_EQ(*Codec::DecodeMailIdList(*plain).value, (std::vector<std::int64_t>{3})) << key;
        // No permission bit for group or others may be set; the cache file belongs to its owner
        // alone.
        EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        // A file an earlier run wrote unencrypted still reads.
        Put(path, Codec::Encode(std::vector<std::int64_t>{5}));
        EXPECT_EQ(MailCacheManager::DeserializeObject<std::vector<std::int64_t>>(path),
                  (std::vector<std::int64_t>{5}));
        MailCacheManager::DeInit();
    }

    // With no store that can keep a key: unencrypted, with one error line.
    RestartHost();
    // Nothing can be created at these paths under /proc, so the store can neither load nor keep a
    // key.
    Platform::ProtectedStore::Use({"/proc/brask-no-store/protected.store", "/proc/brask-no-store/protected.key",
                                   Platform::ProtectedStoreOptions::Key{}});
    StartClient("");
    logs().Clear();
    MailCacheManager::Init();
    // The second start would log the error line again if it were tied to Init; the count of 1
    // below shows that it is not.
    MailCacheManager::DeInit();
    MailCacheManager::Init();
    EXPECT_EQ(logs().Count("MailCacheAESKey is not set"), 1);
    const std::string path = MailCacheManager::GetCachingDataPath("mail_id_list", true);
    MailCacheManager::QueueTask({path, MailCacheManager::Graph(std::vector<std::int64_t>{3})});
    Flush();
    EXPECT_EQ(*Codec::DecodeMailIdList(ReadFile(path)).value, (std::vector<std::int64_t>{3}));
    MailCacheManager::DeInit();
}

// The tests below start with the cache initialised. Those that need writes to wait in the queue
// call DeInit first.
class MailContentsTest : public MailCacheTest {
protected:
    void SetUp() override {
        MailCacheTest::SetUp();
        MailCacheManager::Init();
    }
    // A nullopt and an empty list both give no ids here, so tests that care about the difference
    // check the optional itself.
    static std::vector<std::int64_t> Ids(const std::optional<std::vector<MailData>>& mails) {
        std::vector<std::int64_t> ids;
        if (mails)
            for (const auto& m : *mails) ids.push_back(m.MailId());
        return ids;
    }
};

// Order comes from the create time, not the id: mail 10 is the newest with 3.0 and mail 30 the
// oldest with 1.0. A page starts after its start id, so start 10 gives 20 and 30, and start 30
// gives nothing. Start 0 and the unknown 777 both give the first page.
TEST_F(MailContentsTest, PagesFollowTheStartIdNewestFirst) {
    // A (newest), B, C saved oldest first.
    for (const auto& mail : {Mail(30, 1, 1.0), Mail(20, 1, 2.0), Mail(10, 1, 3.0)}) MailCacheManager::SaveMail(mail);
    MailCacheManager::SaveBoxMailIDList();
    struct Case {
        std::int64_t start;
        std::vector<std::int64_t> page;
    };
    const Case cases[] = {{0, {10, 20}}, {10, {20, 30}}, {30, {}}, {777, {10, 20}}};
    for (const auto& c : cases) {
        EXPECT_EQ(MailCacheManager::GetMailIDListWith(1, c.start, 2), c.page) << c.start;
        EXPECT_EQ(Ids(MailCacheManager::LoadMails(1, c.start, 2)), c.page) << c.start;
    }
    // An empty page comes back as nullopt from LoadMails but as an empty list from
    // GetMailIDListWith.
    EXPECT_FALSE(MailCacheManager::LoadMails(1, 30, 2));
    EXPECT_TRUE(MailCacheManager::GetMailIDListWith(9, 0, 2).empty());
    EXPECT_FALSE(MailCacheManager::LoadMails(9, 0, 2));
    EXPECT_TRUE(logs().Contains("GetMailIDListWith faild,boxId query mail null,boxId:9"));
    EXPECT_EQ(MailCacheManager::GetBoxID(20), 1);
    EXPECT_EQ(MailCacheManager::GetBoxID(21), MailCacheManager::BoxIdNotFound);
}

TEST_F(MailContentsTest, StatusNeedsUpdateWhileUnreadOrItsAttachmentIsOpen) {
    struct Case {
        std::int32_t flags, attachment;
        bool listed;
    };
    // A mail is listed if bit 0x1 (read) is clear. A read mail is listed while its attachment
    // value is 0 or 2 and bit 0x8 (taken) is clear; the values 1 and 5 do not list it. Rows 1, 2,
    // 4 and 5 qualify.
    const Case cases[] = {{0, 1, true},   {0x8, 1, true},  {0x1 | 0x8, 0, false}, {0x1, 0, true},
                          {0x1, 2, true}, {0x1, 1, false}, {0x1, 5, false}};
    std::vector<std::int64_t> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // All entries share one create time, and the expected list shows that ties keep the order
        // in which they were added.
        MailCacheManager::AddBoxMailID(static_cast<std::int64_t>(i + 1), 4, 1.0, cases[i].flags, cases[i].attachment);
        if (cases[i].listed) expected.push_back(static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(MailCacheManager::GetMailIdsWithNeedUpdateStatus(), expected);
    const auto info = MailCacheManager::GetBoxInfo();
    ASSERT_EQ(info.size(), 1u);
    // Box 4 has seven mails, two of them unread: the first two rows, whose flags lack 0x1.
    EXPECT_EQ(info[0], (Vyn::BoxInfo{4, 2, 7}));
}

TEST_F(MailContentsTest, AMailNeitherHeldNorOnDiskLeavesItsBoxAndIsAskedFor) {
    MailCacheManager::SaveMail(Mail(1, 2, 5.0));
    // An index entry with no mail behind it, neither in memory nor as a file.
    MailCacheManager::AddBoxMailID(99, 2, 9.0, 0, 0);
    // Mail 1 is answered from memory. Mail 99 cannot be found, so its entry is taken out of the
    // box and its brief is requested.
    const auto mails = MailCacheManager::LoadMails({1, 99}, 2);
    EXPECT_EQ(Ids(mails), (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(MailCacheManager::CheckMailIDIsExistInCache(99, 2));
    for (int i = 0; i < 3; ++i) Pump();
    // Without a character token the brief request fails its three tries at once.
    EXPECT_TRUE(logs().Contains("Mail brief get exceeding limit.mailsCount=1 count=3"));
    Flush();
    const auto saved = Codec::DecodeBoxMailIdList(*DecryptApart(kKey, ReadFile(BoxList()))).value;
    // The entry's removal also reached the saved index, so 99 does not return at the next start.
    EXPECT_EQ(saved->at(2), (std::vector<Vyn::BoxMailIdEntry>{{1, 5.0, 0, 0}}));

    // A mail file is read at most once: the held mail answers after its file is gone.
    RestartHost();
    StartClient(kKey);
    MailCacheManager::Init();
    // After the restart nothing is held, so this load has to read the file. The same load after
    // the file is deleted can only be answered from memory.
    EXPECT_EQ(Ids(MailCacheManager::LoadMails(std::vector<std::int64_t>{1}, 2)), (std::vector<std::int64_t>{1}));
    fs::remove(Folder() + "box_2/mail_1");
    EXPECT_EQ(Ids(MailCacheManager::LoadMails(std::vector<std::int64_t>{1}, 2)), (std::vector<std::int64_t>{1}));
}

TEST_F(MailContentsTest, RemovingABoxDropsEntriesHeldMailsAndFiles) {
    for (std::int64_t id : {1, 2, 3}) MailCacheManager::SaveMail(Mail(id, 6, static_cast<double>(id)));
    // A mail in another box, to show that the removal stops at box 6.
    MailCacheManager::SaveMail(Mail(4, 7, 1.0));
    MailCacheManager::SaveBoxMailIDList();
    Flush();
    ASSERT_TRUE(fs::exists(Folder() + "box_6/mail_2"));
    MailCacheManager::RemoveMailWithBoxId(6);
    Flush();
    for (std::int64_t id : {1, 2, 3}) {
        EXPECT_FALSE(MailCacheManager::HeldMail(id));
        EXPECT_FALSE(fs::exists(Folder() + "box_6/mail_" + std::to_string(id)));
        EXPECT_EQ(MailCacheManager::GetBoxID(id), MailCacheManager::BoxIdNotFound);
    }
    // Box 6 is gone from the summary altogether, not listed with a count of zero.
    EXPECT_EQ(MailCacheManager::GetBoxInfo(), (std::vector<Vyn::BoxInfo>{{7, 1, 1}}));
    MailCacheManager::RemoveMailWithBoxId(42);
    EXPECT_TRUE(logs().Contains("RemoveMailWithBoxId faild,boxId query mail null,boxId:42"));
}

TEST_F(MailContentsTest, AQueuedWriteCannotBringARemovedMailBack) {
    // With the writer stopped, every task below waits in the queue: two writes of mail 8, its
    // removal, then mail 9. A removal that went around the queue would find no file yet, and the
    // waiting writes would then create one.
    MailCacheManager::DeInit();
    MailCacheManager::SaveMail(Mail(8, 1, 1.0));
    MailData changed = Mail(8, 1, 1.0);
    changed.Brief = "changed after queueing";
    MailCacheManager::UpdateMail(changed);
    const std::vector<std::int64_t> removed = {8};
    MailCacheManager::RemoveMail(&removed);
    MailCacheManager::SaveMail(Mail(9, 1, 1.0));
    // Copied before the writer starts, to be compared with what it puts on disk.
    MailData held = *MailCacheManager::HeldMail(9);
    MailCacheManager::Init();
    Flush();
    EXPECT_FALSE(fs::exists(Folder() + "box_1/mail_8"));
    EXPECT_EQ(*Codec::DecodeMail(*DecryptApart(kKey, ReadFile(Folder() + "box_1/mail_9"))).value, held);
}

// Each box offers its newest entry by create time, and the largest of those ids wins. Box 1 offers
// 5 (time 9.0), not 50, and box 2 offers 8, so the result is 8.
TEST_F(MailContentsTest, TheBiggestIdIsTheLargestNewestEntryAndNeverFalls) {
    MailCacheManager::SaveMail(Mail(50, 1, 1.0));
    MailCacheManager::SaveMail(Mail(5, 1, 9.0));
    MailCacheManager::SaveMail(Mail(8, 2, 1.0));
    // Still 0, because the value is worked out when the index is saved, not when a mail is.
    EXPECT_EQ(MailCacheManager::GetBiggestMailID(), 0);
    MailCacheManager::SaveBoxMailIDList();
    EXPECT_EQ(MailCacheManager::GetBiggestMailID(), 8);
    const std::vector<std::int64_t> all = {50, 5, 8};
    MailCacheManager::RemoveMail(&all);
    // Mail 8 is gone now, but the value stays for this character.
    EXPECT_EQ(MailCacheManager::GetBiggestMailID(), 8);

    // Another character's index gives its own biggest id, also a lower one.
    SetCharacter("c2");
    // The newest entry is 3 (time 4.0) although id 6 is larger, so the expected value is 3, below
    // the 8 of the character before.
    Put(Folder("c2") + "box_mail_id_list",
        Codec::Encrypt(kKey, Codec::Encode(Vyn::BoxMailIdList{{3, {{3, 4.0, 0, 0}, {6, 1.0, 0, 0}}}})));
    MailCacheManager::UpdateBoxMailIDList();
    EXPECT_EQ(MailCacheManager::GetBiggestMailID(), 3);
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{3, 6}));
}

TEST_F(MailContentsTest, FlagUpdatesRefreshEntriesAndFilterKeepsMailsNotHeld) {
    MailCacheManager::SaveMail(Mail(1, 1, 1.0));
    MailCacheManager::SaveMail(Mail(2, 1, 2.0, 0x1));
    MailCacheManager::UpdateIsRead({1}, true);
    EXPECT_TRUE(MailCacheManager::HeldMail(1)->Base->IsRead());
    // Mail 1 is read now but still listed, since its attachment is open. Either order of the two
    // ids is accepted here.
    EXPECT_TRUE(MailCacheManager::GetMailIdsWithNeedUpdateStatus() == (std::vector<std::int64_t>{2, 1}) ||
                MailCacheManager::GetMailIdsWithNeedUpdateStatus() == (std::vector<std::int64_t>{1, 2}));
    // Mail 2 starts at 0x1. The 0x8 note makes it 0x9, and the 0x2 note leaves no trace, as 0xB
    // would show. Mail 77 is in no box and gives a log line.
    const std::vector<Vyn::MailStatusChangeNotification> notes = {{2, 0x8}, {2, 0x2}, {77, 1}};
    MailCacheManager::UpdateFlags(&notes);
    EXPECT_EQ(MailCacheManager::HeldMail(2)->Base->Flags, 0x9);
    EXPECT_TRUE(logs().Contains("UpdateFlags,Not found mailId's box.77"));
    MailCacheManager::UpdateIsShared({2}, true);
    // Sharing adds bit 0x4 and keeps the others: 0x9 becomes 0xD.
    EXPECT_EQ(MailCacheManager::HeldMail(2)->Base->Flags, 0xD);
    // Mails 1 and 2 are held and read, so they drop out. Mail 3 is not held, its state is unknown,
    // and it stays in the list.
    EXPECT_EQ(MailCacheManager::FilterUnreadMailIds({1, 2, 3}), (std::vector<std::int64_t>{3}));

    // A move changes the box and the expiry time together, and the mail's file follows it from
    // box_1 to box_5.
    MailCacheManager::MoveMail({1}, 5, 1234);
    EXPECT_EQ(MailCacheManager::GetBoxID(1), 5);
    EXPECT_EQ(MailCacheManager::HeldMail(1)->Base->ExpireAfter, 1234);
    Flush();
    EXPECT_FALSE(fs::exists(Folder() + "box_1/mail_1"));
    EXPECT_TRUE(fs::exists(Folder() + "box_5/mail_1"));
}

TEST_F(MailContentsTest, AskedIdsMissingFromABriefReplyLeaveTheCache) {
    for (std::int64_t id : {1, 2, 3}) MailCacheManager::SaveMail(Mail(id, 1, static_cast<double>(id)));
    MailCacheManager::SaveMail(Mail(4, 2, 1.0));
    MailCacheManager::SaveBoxMailIDList();
    Flush();
    logs().Clear();
    // 1 is asked twice, 9 is cached nowhere; 3 came back unasked.
    MailCacheManager::CheckMailIsDeleteInServer({1, 2, 4, 1, 9}, {Mail(2, 1, 2.0), Mail(3, 1, 3.0)});
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{3, 2}));
    // Mail 4 was the last one in box 2, so that box no longer appears in the summary.
    EXPECT_EQ(MailCacheManager::GetBoxInfo(), (std::vector<Vyn::BoxInfo>{{1, 2, 2}}));
    EXPECT_FALSE(MailCacheManager::HeldMail(1));
    EXPECT_FALSE(MailCacheManager::HeldMail(4));
    EXPECT_TRUE(MailCacheManager::HeldMail(2));
    EXPECT_TRUE(logs().Contains("[MailCacheManager] Failed remove mail,mailId: 1 is not found"));
    EXPECT_TRUE(logs().Contains("[MailCacheManager] Failed remove mail,mailId: 9 is not found"));
    Flush();
    EXPECT_FALSE(fs::exists(Folder() + "box_1/mail_1"));
    EXPECT_FALSE(fs::exists(Folder() + "box_2/mail_4"));
    EXPECT_TRUE(fs::exists(Folder() + "box_1/mail_2"));
    const auto saved = Codec::DecodeBoxMailIdList(*DecryptApart(kKey, ReadFile(BoxList()))).value;
    EXPECT_EQ(saved->at(1), (std::vector<Vyn::BoxMailIdEntry>{{3, 3.0, 0, 0}, {2, 2.0, 0, 0}}));

    // Every asked id answered: nothing is removed or saved.
    fs::remove(BoxList());
    MailCacheManager::CheckMailIsDeleteInServer({2, 3}, {Mail(3, 1, 3.0), Mail(2, 1, 2.0)});
    Flush();
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{3, 2}));
    EXPECT_FALSE(fs::exists(BoxList()));
}

TEST_F(MailContentsTest, TakingAnAttachmentSetsTheMailTheEntryAndTheirFiles) {
    MailCacheManager::SaveMail(Mail(1, 3, 1.0, 0x1, 0));
    MailCacheManager::SaveMail(Mail(2, 3, 2.0, 0x1, 2));
    MailCacheManager::SaveBoxMailIDList();
    struct Case {
        std::vector<std::int64_t> ids;
        bool value;
        std::int32_t flags1, flags2;
        std::vector<std::int64_t> needUpdate;
    };
    // The rows build on each other. Taking both sets 0x8 (0x1 becomes 0x9) and empties the list,
    // and giving 2 back lists it again. The last row names mail 1 twice, which does no harm, and
    // the list then has both, newest first.
    const Case cases[] = {
        {{1, 2}, true, 0x9, 0x9, {}},
        {{2}, false, 0x9, 0x1, {2}},
        {{1, 1}, false, 0x1, 0x1, {2, 1}},
    };
    for (const auto& c : cases) {
        MailCacheManager::UpdateGetAttachment(c.ids, c.value);
        EXPECT_EQ(MailCacheManager::HeldMail(1)->Base->Flags, c.flags1) << c.value;
        EXPECT_EQ(MailCacheManager::HeldMail(2)->Base->Flags, c.flags2) << c.value;
        EXPECT_EQ(MailCacheManager::GetMailIdsWithNeedUpdateStatus(), c.needUpdate) << c.value;
        Flush();
        const auto saved = Codec::DecodeBoxMailIdList(*DecryptApart(kKey, ReadFile(BoxList()))).value;
        // The index keeps its own copy of the flags, so it has to change along with the mail;
        // otherwise the two would disagree after a restart.
        EXPECT_EQ(saved->at(3), (std::vector<Vyn::BoxMailIdEntry>{{2, 2.0, c.flags2, 2}, {1, 1.0, c.flags1, 0}}));
        const auto file = Codec::DecodeMail(*DecryptApart(kKey, ReadFile(Folder() + "box_3/mail_1"))).value;
        EXPECT_EQ(file->Base->Flags, c.flags1) << c.value;
    }

    // An id no box lists: an info line, nothing saved.
    fs::remove(BoxList());
    logs().Clear();
    MailCacheManager::UpdateGetAttachment({77}, true);
    Flush();
    EXPECT_TRUE(logs().Contains("UpdateGetAttachment,Not found mailId's box.77"));
    EXPECT_FALSE(fs::exists(BoxList()));
}

TEST_F(MailContentsTest, RemovingTheListFilesEmptiesTheIndexAndLogsWhatCannotGo) {
    MailCacheManager::SaveMail(Mail(1, 1, 1.0));
    MailCacheManager::SaveBoxMailIDList();
    const std::vector<std::int64_t> ids = {1};
    MailCacheManager::SaveMailIDList(&ids);
    const std::string idList = Folder() + "mail_id_list";
    Flush();
    ASSERT_TRUE(fs::exists(BoxList()));
    ASSERT_TRUE(fs::exists(idList));

    // Queued after a write of the same file, the removal wins.
    MailCacheManager::SaveBoxMailIDList();
    MailCacheManager::SaveMailIDList(&ids);
    MailCacheManager::RemoveBoxMailIDList();
    MailCacheManager::RemoveMailIDList();
    // The index in memory is emptied by the call itself, before the writer has got to the file.
    EXPECT_TRUE(MailCacheManager::LoadAllBoxMailIDList().empty());
    EXPECT_TRUE(MailCacheManager::GetBoxInfo().empty());
    Flush();
    EXPECT_FALSE(fs::exists(BoxList()));
    EXPECT_FALSE(fs::exists(idList));
    // Reads the index from disk again and finds no file, so the list stays empty.
    MailCacheManager::UpdateBoxMailIDList();
    EXPECT_TRUE(MailCacheManager::LoadAllBoxMailIDList().empty());

    // No files: nothing to report. Files that cannot be removed: each its own error line.
    logs().Clear();
    MailCacheManager::RemoveBoxMailIDList();
    MailCacheManager::RemoveMailIDList();
    Flush();
    EXPECT_FALSE(logs().Contains("Fail to remove"));
    // A folder that is not empty now has the list file's name, and removing such a folder fails.
    fs::create_directories(BoxList() + "/in-the-way");
    fs::create_directories(idList + "/in-the-way");
    MailCacheManager::RemoveBoxMailIDList();
    MailCacheManager::RemoveMailIDList();
    Flush();
    // Matched up to "error: ", since the text after it comes from the system and may differ.
    EXPECT_EQ(
        logs().Count("[MailCacheManager] Fail to remove box mail id list caching file: " + BoxList() + ", error: "), 1);
    EXPECT_EQ(logs().Count("[MailCacheManager] Fail to remove mail id list caching file: " + idList + ", error: "), 1);
}

}  // namespace
