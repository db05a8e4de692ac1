// The self-update against the loopback name service and content server: loading the stored
// package (its signature, the fallback, the entry), the version check and the download with its
// digest, archive and signature checks, and what is stored.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/Digest.h"
#include "host/base/Ed25519.h"
#include "host/routine/Task.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Core/HotUpdateLoader.h"
#include "services/Runtime/Core/HotUpdatePackage.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/RequestsFixture.h"

namespace {

namespace fs = std::filesystem;
using Host::Testing::Services::HotUpdateOffer;
using HttpReply = Host::Testing::Services::Reply;
using Host::Testing::Services::ZipArchive;
using Vyn::HotUpdateLoader;

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that are no code package but sign and load like any others.
const std::string kNotAPackage = "not a package";

// An origin package from the app: the given bytes, or none, and its signature, or none.
class Origin : public Vyn::IHotUpdateOriginLoader {
public:
    explicit Origin(std::optional<std::string> bytes, std::optional<std::string> signature = std::nullopt)
        : bytes_(std::move(bytes)), signature_(std::move(signature)) {}
    Host::Task<std::optional<Host::Bytes>> GetOriginDllBytes() override {
        if (!bytes_) co_return std::nullopt;
        co_return Host::Bytes(bytes_->begin(), bytes_->end());
    }
    Host::Task<std::optional<Host::Bytes>> GetOriginDllSignature() override {
        if (!signature_) co_return std::nullopt;
        co_return Host::Bytes(signature_->begin(), signature_->end());
    }

private:
    std::optional<std::string> bytes_;
    std::optional<std::string> signature_;
};

class HotUpdateTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        keys = *Host::Ed25519::NewKeyPair();
        StartClient();
        sample = ReadFile(BRASK_HOTUPDATE_SAMPLE);
        ASSERT_FALSE(sample.empty());
    }
    // The running host's client: the deployment's key, the app's start-up arguments, the loader.
    void StartClient() {
        UseKey(Host::Base64::Encode(keys.publicKey));
        Vyn::SDKAppInfo info{"g1", "1.0"};
        info.NameAddress = NamesAddress();
        Vyn::SDKAppInfo::Use(info);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        loader = HotUpdateLoader::Instance();
        ASSERT_NE(loader, nullptr);
    }
    // The next start of the app, on the same folders.
    void NextStart() {
        RestartHost();
        UseClock();
        StartClient();
        SwitchOn();
    }

    void UseKey(const std::string& key, std::size_t maxBytes = 64u << 20) {
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.hotUpdatePublicKey = key;
        settings.hotUpdateMaxBytes = maxBytes;
        Vyn::Utils::VynSettings::Use(settings);
    }
    std::string Sign(const std::string& bytes) const {
        const auto signature = Host::Ed25519::Sign(keys.privateKey, bytes);
        return std::string(signature->begin(), signature->end());
    }
    // The stored package and, when given, its signature file.
    void Store(const std::string& package, const std::optional<std::string>& signature) {
        WriteFile(loader->PackagePath(), package);
        if (signature) WriteFile(loader->SignaturePath(), *signature);
    }
    // An archive of the package under `name` with its signature.
    std::string SignedArchive(const std::string& code, const std::string& name = "Vyn.HotUpdate.dll.bytes") const {
        return ZipArchive({{name, code}, {"Vyn.HotUpdate.sig", Sign(code)}});
    }
    void SwitchOn() { Vyn::VynSwitch::UpdateSwitchFromServer({{"enable_hotupdate", "true"}}); }

    template <typename T>
    T Await(Host::Task<T> task) {
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    bool Load() { return Await(loader->LoadLocalDll()); }
    bool Download() { return Await(loader->SlientDownloadDll()); }
    std::size_t Checks() { return Server("names").Requests("/sdkhotupdate").size(); }
    std::size_t Downloads() { return Server("cdn").Requests().size(); }
    std::string Stored() { return ReadFile(loader->PackagePath()); }
    bool AnyStored() {
        return fs::exists(loader->PackagePath()) || fs::exists(loader->SignaturePath()) ||
               fs::exists(Vyn::HotUpdateResVersionManager::VersionFilePath());
    }

    Host::Ed25519::KeyPair keys;
    HotUpdateLoader* loader = nullptr;
    std::string sample;
};

TEST_F(HotUpdateTest, ASignedStoredPackageStartsOnTheMainThreadAndReportsItsVersionWhileTheSwitchIsOn) {
    Store(sample, Sign(sample));
    EXPECT_TRUE(Load());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Local update found. Loading..."));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader updateAssembly Loading success."));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader InvokeHotUpdateMethod Start."));
    EXPECT_TRUE(logs().Contains("HotUpdate sample started on the main thread"));
    Vyn::V3SDKManager* hub = Vyn::V3SDKManager::Instance();
    ASSERT_TRUE(hub->ISDKManager);
    EXPECT_EQ(hub->GetSDKVersion(), "v5.8.7-1");
    SwitchOn();
    EXPECT_EQ(hub->GetSDKVersion(), "v5.8.7-1-sample");
}

TEST_F(HotUpdateTest, ThePackagesPushHookRegistersTheCharactersTokenWhileTheSwitchIsOn) {
    Store(sample, Sign(sample));
    ASSERT_TRUE(Load());
    SwitchOn();
    ASSERT_TRUE(StartNames().first);
    set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
    Vyn::V3SDKManager* hub = Vyn::V3SDKManager::Instance();
    hub->CharacterInfo().CharacterId = "c1";
    hub->AuthResultInfo().account_id_str = "a1";
    Vyn::SDKPush::Init(Vyn::SDKPush::Mode::FCM, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        Step(1, 0.1f);
        return !Server("message").Requests("/device/register/aws").empty();
    }));
    EXPECT_TRUE(logs().Contains("To register push token form HotUpdate"));
    EXPECT_TRUE(logs().Contains("HotUpdate sample registers the push token"));
}

TEST_F(HotUpdateTest, LoadingRefusesWhatItCannotTrustAndFallsBackOnlyWithoutAStoredPackage) {
    const std::string throwing = ReadFile(BRASK_HOTUPDATE_THROWING);
    const std::string noEntry = ReadFile(BRASK_HOTUPDATE_NOENTRY);
    std::string damaged = sample;
    damaged[damaged.size() / 2] ^= 0x20;
    struct Case {
        const char* name;
        std::optional<std::string> package;  // none: no stored file
        std::optional<std::string> signature;
        std::optional<std::string> origin;  // none: no origin loader
        std::string key = "ours";           // "ours", "" or a text
        bool result = false;
        std::vector<std::string> lines;
        std::vector<std::string> absent = {};
        std::optional<std::string> originSignature = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"nothing stored, no origin", {}, {}, {}, "ours", false, {"HotUpdateLoader Local load. OriginLoader is null."}},
        {"nothing stored, an empty origin",
         {},
         {},
         std::string(),
         "ours",
         false,
         {"HotUpdateLoader Local load. OriginLoader.GetOriginDllBytes() is null."}},
        {"nothing stored, a signed origin package",
         {},
         {},
         sample,
         "ours",
         false,
         {"HotUpdateLoader InvokeHotUpdateMethod Start.", "HotUpdate sample started on the main thread"},
         {},
         Sign(sample)},
        {"nothing stored, an unsigned origin package",
         {},
         {},
         sample,
         "ours",
         false,
         {"HotUpdateLoader Signature check failed for the origin package: the package has no signature"},
         {"InvokeHotUpdateMethod", "HotUpdate sample started"}},
        {"nothing stored, an origin package signed by another key",
         {},
         {},
         sample,
         "other",
         false,
         {"HotUpdateLoader Signature check failed for the origin package: the signature does not match the package"},
         {"InvokeHotUpdateMethod", "HotUpdate sample started"},
         Sign(sample)},
        {"an empty file",
         std::string(),
         {},
         {},
         "ours",
         false,
         {"HotUpdateLoader Local load.ReadFileBytesAsync form " + loader->UpdateDllPath + " is null.",
          "HotUpdateLoader Local load. OriginLoader is null."}},
        {"no signature",
         sample,
         {},
         sample,
         "ours",
         false,
         {"HotUpdateLoader Signature check failed: the package has no signature"},
         {"InvokeHotUpdateMethod", "OriginLoader"}},
        {"damaged bytes",
         damaged,
         Sign(sample),
         sample,
         "ours",
         false,
         {"HotUpdateLoader Signature check failed: the signature does not match the package"},
         {"InvokeHotUpdateMethod"}},
        {"another key's signature",
         sample,
         Sign(sample),
         {},
         "other",
         false,
         {"HotUpdateLoader Signature check failed: the signature does not match the package"}},
        {"no key configured",
         sample,
         Sign(sample),
         {},
         "",
         false,
         {"HotUpdateLoader Signature check failed: no public key is configured for self-update packages"}},
        {"a key that is none",
         sample,
         Sign(sample),
         {},
         "c2hvcnQ=",
         false,
         {"HotUpdateLoader Signature check failed: the configured public key is not 32 bytes in Base64"}},
        {"signed bytes that are no package",
         kNotAPackage,
         Sign(kNotAPackage),
         {},
         "ours",
         false,
         {"HotUpdateLoader Error loading assembly: the package cannot be loaded: "},
         {"InvokeHotUpdateMethod"}},
        {"no entry type",
         noEntry,
         Sign(noEntry),
         {},
         "ours",
         true,
         {"HotUpdateLoader InvokeHotUpdateMethod Start."},
         {"HotUpdate sample started"}},
        {"a start that throws",
         throwing,
         Sign(throwing),
         {},
         "ours",
         true,
         {"HotUpdateLoader Error invoking hot update method: the sample's start failed"}},
    };
    const auto other = Host::Ed25519::NewKeyPair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().Clear();
        fs::remove_all(loader->UpdateDllPath);
        if (c.package) Store(*c.package, c.signature);
        loader->OriginLoader = c.origin ? std::make_shared<Origin>(c.origin, c.originSignature) : nullptr;
        UseKey(c.key == "ours"    ? Host::Base64::Encode(keys.publicKey)
               : c.key == "other" ? Host::Base64::Encode(other->publicKey)
                                  : c.key);
        EXPECT_EQ(Load(), c.result);
        for (const std::string& line : c.lines) EXPECT_TRUE(logs().Contains(line)) << line;
        for (const std::string& text : c.absent) EXPECT_FALSE(logs().Contains(text)) << text;
        // Loading makes no folder and changes no file.
        EXPECT_EQ(fs::exists(loader->UpdateDllPath), c.package.has_value());
        if (c.package) {
            EXPECT_EQ(Stored(), *c.package);
        }
    }
}

TEST_F(HotUpdateTest, TheRequestVersionDropsOnlyALeadingV) {
    const std::pair<std::string, std::string> cases[] = {{"v5.8.7-1", "5.8.7-1"},
                                                         {"V1", "V1"},
                                                         {"V 2.0 ", "2.0"},
                                                         {"1.2", "1.2"},
                                                         {"", ""},
                                                         {"va", "va"},
                                                         {"vab", "ab"}};
    for (const auto& [version, sent] : cases) EXPECT_EQ(HotUpdateLoader::RequestVersion(version), sent) << version;
}

TEST_F(HotUpdateTest, ADifferentServerVersionIsDownloadedCheckedAndStoredForTheNextStart) {
    EXPECT_FALSE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader SlientDownloadDll failed. enable_hotupdate is false"));
    EXPECT_EQ(Checks(), 0u);

    SwitchOn();
    set_->SetHotUpdate(HotUpdateOffer{"7", SignedArchive(sample)});
    EXPECT_TRUE(Download());
    const auto check = Server("names").Requests("/sdkhotupdate").at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : check.query) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"client_id", "game_id", "os", "device_id", "sdk_version"}));
    EXPECT_EQ(check.Query("client_id"), "g1:1.0");
    EXPECT_EQ(check.Query("os"), "ANDROID");
    EXPECT_EQ(check.Query("sdk_version"), "5.8.7-1");
    EXPECT_FALSE(check.Header("Authorization"));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Update available. Downloading..."));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Update downloaded successfully: " + loader->PackagePath()));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Update downloaded success..."));
    EXPECT_EQ(Stored(), sample);
    EXPECT_EQ(ReadFile(Vyn::HotUpdateResVersionManager::VersionFilePath()),
              R"({"Version":"7","DownloadUrlEn":null,"DownloadUrlCn":null})");
    EXPECT_FALSE(fs::exists(loader->PackagePath() + ".tmp"));

    // The version read at this run's first check stays the one compared: it downloads again.
    EXPECT_TRUE(Download());
    EXPECT_EQ(Downloads(), 2u);
    // The next start loads what was stored.
    EXPECT_TRUE(Load());
    EXPECT_TRUE(logs().Contains("HotUpdate sample started on the main thread"));
}

TEST_F(HotUpdateTest, TheRecordedVersionDecidesWhetherToDownload) {
    SwitchOn();
    set_->SetHotUpdate(HotUpdateOffer{"7", SignedArchive(sample)});
    WriteFile(Vyn::HotUpdateResVersionManager::VersionFilePath(), Vyn::HotUpdateResVersionManager::Write("7"));
    EXPECT_TRUE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader No update needed."));
    EXPECT_EQ(Downloads(), 0u);
}

TEST_F(HotUpdateTest, AnOlderServerVersionIsRefusedUnlessTheSettingsAllowADowngrade) {
    SwitchOn();
    const std::string installed = ReadFile(BRASK_HOTUPDATE_NOENTRY);
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        NextStart();
        logs().Clear();
        fs::remove_all(loader->UpdateDllPath);
        Store(installed, Sign(installed));
        WriteFile(Vyn::HotUpdateResVersionManager::VersionFilePath(), Vyn::HotUpdateResVersionManager::Write("5.8.10"));
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.hotUpdateAllowDowngrade = allow;
        Vyn::Utils::VynSettings::Use(settings);
        set_->SetHotUpdate(HotUpdateOffer{"5.8.9", SignedArchive(sample)});
        EXPECT_EQ(Download(), allow);
        EXPECT_EQ(logs().Contains("HotUpdateLoader Update refused: version 5.8.9 is older than the installed version "
                                  "5.8.10; the installed package stays."),
                  !allow);
        EXPECT_EQ(Downloads(), allow ? 1u : 0u);
        EXPECT_EQ(Stored(), allow ? sample : installed);
        EXPECT_EQ(ReadFile(Vyn::HotUpdateResVersionManager::VersionFilePath()),
                  Vyn::HotUpdateResVersionManager::Write(allow ? "5.8.9" : "5.8.10"));
    }
}

TEST_F(HotUpdateTest, VersionsAreOrderedByTheirNumbers) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"7", "8", -1},     {"10", "9", 1},    {"5.8.7-1", "5.8.10", -1}, {"5.8.10", "5.8.10-1", -1},
        {"1.02", "1.2", 0}, {"1.2", "1.2", 0}, {"1.2.0", "1.2", 1},       {"1.a", "1.b", -1},
        {"2", "10", -1},    {"", "1", -1},     {"v2", "v10", -1},         {"99999999999999999999", "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Vyn::HotUpdateResVersionManager::CompareVersions(c.a, c.b), c.order);
        EXPECT_EQ(Vyn::HotUpdateResVersionManager::CompareVersions(c.b, c.a), -c.order);
    }
}

// A signature covers a package's bytes, not its version: a package that a later one replaced,
// offered again under any version, is refused and the installed one stays.
TEST_F(HotUpdateTest, APackageThatALaterOneReplacedIsRefusedWhateverItsVersion) {
    SwitchOn();
    const std::string older = sample;
    const std::string newer = ReadFile(BRASK_HOTUPDATE_NOENTRY);
    set_->SetHotUpdate(HotUpdateOffer{"7", SignedArchive(older)});
    ASSERT_TRUE(Download());
    set_->SetHotUpdate(HotUpdateOffer{"8", SignedArchive(newer)});
    ASSERT_TRUE(Download());
    ASSERT_EQ(Stored(), newer);

    // In this run and the next.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        logs().Clear();
        set_->SetHotUpdate(HotUpdateOffer{"9", SignedArchive(older)});
        EXPECT_FALSE(Download());
        EXPECT_EQ(logs().Count("HotUpdateLoader Update refused: the package is one that a later package replaced; "
                               "the installed package stays."),
                  1);
        EXPECT_EQ(Stored(), newer);
        EXPECT_EQ(ReadFile(Vyn::HotUpdateResVersionManager::VersionFilePath()),
                  Vyn::HotUpdateResVersionManager::Write("8"));
        NextStart();
    }
    // The installed package under a new version is no replay.
    set_->SetHotUpdate(HotUpdateOffer{"10", SignedArchive(newer)});
    EXPECT_TRUE(Download());
    EXPECT_EQ(Stored(), newer);

    // A package stored before there was a history is known by its bytes once another replaces it.
    fs::remove(loader->HistoryPath());
    set_->SetHotUpdate(HotUpdateOffer{"11", SignedArchive(older)});
    ASSERT_TRUE(Download());
    set_->SetHotUpdate(HotUpdateOffer{"12", SignedArchive(newer)});
    EXPECT_FALSE(Download());
    EXPECT_EQ(Stored(), older);

    // A history that cannot be read stores nothing.
    WriteFile(loader->HistoryPath(), "not a history\n");
    set_->SetHotUpdate(HotUpdateOffer{"13", SignedArchive(ReadFile(BRASK_HOTUPDATE_THROWING))});
    EXPECT_FALSE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Error downloading update: the package history cannot be read"));
    EXPECT_EQ(Stored(), older);
}

// The development services file gives addresses and an authority, never what code runs: a key it
// names vouches for nothing.
TEST_F(HotUpdateTest, AKeyNamedOnlyByTheServicesFileVouchesForNothing) {
    auto text = nlohmann::json::parse(set_->ServicesFileText());
    text["hotupdate_public_key"] = Host::Base64::Encode(keys.publicKey);
    const std::string path = Host::Folders::Persistent() + "/services-with-key.json";
    WriteFile(path, text.dump());
    std::string error;
    auto file = Vyn::ServicesFile::Load(path, error);
    ASSERT_TRUE(file) << error;
    Vyn::ServicesFile::Use(std::move(*file));
    UseKey("");

    Store(sample, Sign(sample));
    EXPECT_FALSE(Load());
    EXPECT_TRUE(
        logs().Contains("HotUpdateLoader Signature check failed: no public key is configured for self-update "
                        "packages"));
    EXPECT_FALSE(logs().Contains("HotUpdate sample started"));

    fs::remove_all(loader->UpdateDllPath);
    SwitchOn();
    set_->SetHotUpdate(HotUpdateOffer{"7", SignedArchive(sample)});
    EXPECT_FALSE(Download());
    EXPECT_FALSE(AnyStored());
}

TEST_F(HotUpdateTest, VersionRepliesOfAnyShapeFailWithTheirLinesAndStoreNothing) {
    SwitchOn();
    const char* const kNone = "HotUpdateLoader CheckServerNewestUpdate.serverVersionInfo is null not need update.";
    const char* const kError = "HotUpdateLoader CheckCanLoadDllSelf error: ";
    const char* const kNoUrl = "HotUpdateLoader CheckServerNewestUpdate failed.downloadUrl is empty.";
    const struct {
        HttpReply reply;
        std::vector<std::string> lines;
    } cases[] = {
        {{200, "null"}, {kNone}},
        {{200, R"({"Version":""})"}, {kNone}},
        {{500, R"({"error":"busy"})"}, {"HotUpdateLoader Update check failed. Status code: 500", kNone}},
        {{200, "<html>"}, {kError}},
        {{200, R"([{"Version":"7"}])"}, {kError}},
        {{200, R"({"Version":7,"DownloadUrlEn":"x"})"}, {kError}},
        {{200, R"({"version":"7","downloadurlcn":"http://127.0.0.1:1/a.zip"})"}, {kNoUrl}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        logs().Clear();
        Server("names").Answer("/sdkhotupdate", c.reply);
        EXPECT_FALSE(Download());
        for (const std::string& line : c.lines) EXPECT_TRUE(logs().Contains(line)) << line;
    }
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_FALSE(AnyStored());
}

TEST_F(HotUpdateTest, AMainlandAppTakesOnlyTheMainlandAddress) {
    SwitchOn();
    Vyn::SDKAppInfo info = *Vyn::SDKAppInfo::Current();
    info.IsPublishedOnMainland = true;
    Vyn::SDKAppInfo::Use(info);
    Server("names").Answer("/sdkhotupdate",
                           {200, R"({"Version":"7","DownloadUrlEn":")" + Server("cdn").Url("/a.zip") + "\"}"});
    EXPECT_FALSE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader CheckServerNewestUpdate failed.downloadUrl is empty."));
    EXPECT_EQ(Downloads(), 0u);
}

TEST_F(HotUpdateTest, TheDigestHeaderDecides) {
    SwitchOn();
    const std::string archive = SignedArchive(sample);
    const std::string md5 = Host::Digest::Md5Hex(archive);
    std::string upper = md5;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    set_->SetHotUpdate(HotUpdateOffer{"7", archive});
    const struct {
        const char* name;
        Host::Testing::Services::Fields headers;
        bool stored;
        std::string line;
    } cases[] = {
        {"both, the first right", {{"x-amz-meta-md5", md5}, {"x-oss-meta-md5", "0"}}, true, ""},
        {"only the second", {{"x-oss-meta-md5", md5}}, true, ""},
        {"upper case",
         {{"x-amz-meta-md5", upper}},
         false,
         "HotUpdateLoader MD5 mismatch. Expected: " + upper + ", Actual: " + md5},
        {"both, the first wrong",
         {{"x-amz-meta-md5", "0"}, {"x-oss-meta-md5", md5}},
         false,
         "HotUpdateLoader MD5 mismatch. Expected: 0, Actual: " + md5},
        {"none", {}, false, "HotUpdateLoader MD5 header not found in response"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs().Clear();
        fs::remove_all(loader->UpdateDllPath);
        Server("cdn").Answer("/sdkhotupdate/7.zip", HttpReply{200, archive, "application/zip", c.headers});
        EXPECT_EQ(Download(), c.stored);
        if (!c.line.empty()) {
            EXPECT_TRUE(logs().Contains(c.line)) << c.line;
        }
        EXPECT_EQ(AnyStored(), c.stored);
    }
    Server("cdn").Answer("/sdkhotupdate/7.zip", HttpReply{404, "gone"});
    EXPECT_FALSE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Download failed. Status code: 404"));
    Server("cdn").Answer("/sdkhotupdate/7.zip", HttpReply{200, "", "application/zip", {{"x-amz-meta-md5", md5}}});
    EXPECT_FALSE(Download());
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Download failed. content length is 0"));
}

TEST_F(HotUpdateTest, ArchivesAreCheckedWholeBeforeAnythingIsStored) {
    SwitchOn();
    const std::string zeros(4000, '\0');
    const std::string archive = SignedArchive(sample);
    Host::Bytes noise(3000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 7919u) >> 3 ^ i);
    const char* const kError = "HotUpdateLoader Error downloading update: ";
    const struct {
        const char* name;
        std::string archive;
        std::size_t maxBytes;
        std::string line;
        std::string stored;  // "" when nothing may be stored
    } cases[] = {
        {"an entry in a folder", SignedArchive(sample, "bin/x64/Vyn.HotUpdate.dll"), 64u << 20, "", sample},
        {"the first of two entries",
         ZipArchive({{"Vyn.HotUpdate.dll.bytes", sample},
                     {"Vyn.HotUpdate.dll", "second"},
                     {"Vyn.HotUpdate.sig", Sign(sample)}}),
         64u << 20, "", sample},
        {"letter case differs", SignedArchive(sample, "vyn.hotupdate.dll"), 64u << 20,
         "HotUpdateLoader No files found in the ZIP archive", ""},
        {"no archive", "just some bytes", 64u << 20, kError, ""},
        {"cut short", archive.substr(0, archive.size() - 40), 64u << 20, kError, ""},
        {"an entry above the cap", SignedArchive(zeros), 3000,
         kError + std::string("the entry Vyn.HotUpdate.dll.bytes inflates to 4000 bytes"), ""},
        {"a body above the cap", std::string(noise.begin(), noise.end()), 2000, kError, ""},
        {"no signature", ZipArchive({{"Vyn.HotUpdate.dll.bytes", sample}}), 64u << 20,
         "HotUpdateLoader Signature check failed: the package has no signature", ""},
        {"another package's signature",
         ZipArchive({{"Vyn.HotUpdate.dll.bytes", sample}, {"Vyn.HotUpdate.sig", Sign("other")}}), 64u << 20,
         "HotUpdateLoader Signature check failed: the signature does not match the package", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs().Clear();
        fs::remove_all(loader->UpdateDllPath);
        UseKey(Host::Base64::Encode(keys.publicKey), c.maxBytes);
        set_->SetHotUpdate(HotUpdateOffer{"7", c.archive});
        EXPECT_EQ(Download(), !c.stored.empty());
        if (!c.line.empty()) {
            EXPECT_TRUE(logs().Contains(c.line)) << c.line;
        }
        if (c.stored.empty()) {
            EXPECT_FALSE(AnyStored());
        } else {
            EXPECT_EQ(Stored(), c.stored);
        }
    }
}

TEST_F(HotUpdateTest, AnUnwritableVersionFileStillStoresThePackage) {
    SwitchOn();
    set_->SetHotUpdate(HotUpdateOffer{"7", SignedArchive(sample)});
    // A folder where the version file goes: the rename over it fails.
    fs::create_directories(Vyn::HotUpdateResVersionManager::VersionFilePath());
    EXPECT_TRUE(Download());
    EXPECT_TRUE(logs().Contains("Error writing version file: "));
    EXPECT_TRUE(logs().Contains("HotUpdateLoader Update downloaded success..."));
    EXPECT_EQ(Stored(), sample);
}

}  // namespace
