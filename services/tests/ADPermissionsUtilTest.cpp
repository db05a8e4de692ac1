// The Android consent and voice-recording bridges against their stand-ins: who gets a dialog, what
// is stored, and what reaches the caller from the Android thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynAdPermissions.h"
#include "platform/android/VynAudioRecord.h"
#include "services/Runtime/Auth/ADPermissionsUtil.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/AudioRecordManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using Platform::Android::AndroidThread;
using Platform::Android::StandInScope;
using Platform::Android::VynAdPermissions;
using Platform::Android::VynAudioRecord;
using Vyn::Utils::ADPermissionsUtil;
using Vyn::Utils::ADPermissionType;
using Vyn::Utils::AudioRecordManager;

constexpr const char* kAll = "ad_storage,analytics_storage,ad_user_data,ad_personalization_signals";
constexpr auto kAllFlags = static_cast<ADPermissionType>(15);

class ConsentTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }

    // The answers the caller got (from any thread).
    struct Answers {
        std::mutex mutex;
        std::vector<ADPermissionType> got;
        std::vector<ADPermissionType> Take() {
            AndroidThread::WaitUntilIdle();
            std::lock_guard lock(mutex);
            return std::exchange(got, {});
        }
    };

    void Request(const std::string& country) {
        ADPermissionsUtil::RequestPermission(country, [this](ADPermissionType t) {
            std::lock_guard lock(answers.mutex);
            answers.got.push_back(t);
        });
    }

    StandInScope scope{Host::PlatformKind::Android};
    Answers answers;
};

TEST_F(ConsentTest, OutsideTheEuEveryConsentIsGivenAtOnceAndStored) {
    for (const char* country : {"GB", "CH", "NO"}) {
        SCOPED_TRACE(country);
        Host::Preferences::DeleteKey(ADPermissionsUtil::_adPermissionKey);
        Request(country);
        EXPECT_EQ(answers.Take(), std::vector<ADPermissionType>{kAllFlags});
        EXPECT_EQ(Host::Preferences::GetString(ADPermissionsUtil::_adPermissionKey), kAll);
    }
    EXPECT_EQ(VynAdPermissions::ShowCount(), 0);
    Request("");
    EXPECT_EQ(answers.Take(), std::vector<ADPermissionType>{ADPermissionType::None});
}

TEST_F(ConsentTest, InTheEuTheDialogAsksAndItsAnswerIsStored) {
    EXPECT_TRUE(ADPermissionsUtil::IsEuCountry("de"));
    EXPECT_FALSE(ADPermissionsUtil::IsEuCountry("GB"));
    Vyn::SDKAuthParameterTool::SetValue(Vyn::AuthParameterKey::EUPrivacyPolicy, "the EU policy");
    Request("de");
    EXPECT_EQ(VynAdPermissions::ShowCount(), 1);
    EXPECT_EQ(VynAdPermissions::LastPolicyText(), "the EU policy");
    EXPECT_TRUE(answers.Take().empty());  // the dialog is still open
    ASSERT_TRUE(VynAdPermissions::Answer("ad_storage,ad_user_data"));
    EXPECT_EQ(answers.Take(),
              std::vector<ADPermissionType>{ADPermissionType::ADStorage | ADPermissionType::ADUserData});
    EXPECT_EQ(Host::Preferences::GetString(ADPermissionsUtil::_adPermissionKey), "ad_storage,ad_user_data");
    // Answered from the store from now on, EU or not, without a dialog.
    Request("FR");
    Request("GB");
    EXPECT_EQ(answers.Take(),
              (std::vector<ADPermissionType>{ADPermissionType::ADStorage | ADPermissionType::ADUserData,
                                             ADPermissionType::ADStorage | ADPermissionType::ADUserData}));
    EXPECT_EQ(VynAdPermissions::ShowCount(), 1);
}

TEST_F(ConsentTest, AnEmptyDialogAnswerGivesAdStorageOnly) {
    VynAdPermissions::SetAnswer("");
    Request("IT");
    EXPECT_EQ(answers.Take(), std::vector<ADPermissionType>{ADPermissionType::ADStorage});
    EXPECT_EQ(Host::Preferences::GetString(ADPermissionsUtil::_adPermissionKey), "ad_storage");
    EXPECT_TRUE(logs().Contains("ADPermissionsUtil RequestADPermission failed, EUPrivacyPolicy is null or empty"));
}

TEST_F(ConsentTest, StoredWordsCountOnlyExactlyAsWritten) {
    const std::vector<std::pair<std::string, ADPermissionType>> cases = {
        {"ad_storage, analytics_storage", ADPermissionType::ADStorage},
        {kAll, kAllFlags},
        {"analytics_storage", ADPermissionType::AnalyticsStorage},
        {"AD_STORAGE,other", ADPermissionType::None},
    };
    for (const auto& [text, flags] : cases) EXPECT_EQ(ADPermissionsUtil::FlagsOf(text), flags) << text;
}

TEST_F(ConsentTest, OffAndroidTheRequestAnswersNone) {
    StandInScope desktop(Host::PlatformKind::LinuxDesktop);
    Request("DE");
    EXPECT_EQ(answers.Take(), std::vector<ADPermissionType>{ADPermissionType::None});
}

TEST_F(ConsentTest, TheRecordersAnswersReachTheCallerFromTheAndroidThread) {
    AudioRecordManager* recorder = AudioRecordManager::Instance();
    ASSERT_NE(recorder, nullptr);
    std::mutex mutex;
    std::vector<float> volumes;
    std::optional<AudioRecordManager::VYNAudioRecordResultCode> result;
    std::string message;
    std::atomic<int> played{0};
    recorder->StartRecording(
        "/voice/1.aac", AudioRecordManager::AudioFormat::AAC,
        [&](float v) {
            std::lock_guard lock(mutex);
            volumes.push_back(v);
        },
        [&](AudioRecordManager::VYNAudioRecordResultCode code, const std::string& text, float) {
            std::lock_guard lock(mutex);
            result = code;
            message = text;
        });
    EXPECT_TRUE(recorder->IsRecording());
    VynAudioRecord::EmitVolume("0.75");
    VynAudioRecord::EmitVolume("loud");  // not a number: ignored
    VynAudioRecord::FinishRecording(false, 2, "no microphone permission", 0.0f);
    recorder->PlayRecording("/voice/1.aac", [&] { ++played; });
    VynAudioRecord::FinishPlaying();
    recorder->StopPlaying();
    recorder->StopRecording();
    AndroidThread::WaitUntilIdle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(volumes, std::vector<float>{0.75f});
    EXPECT_EQ(result, AudioRecordManager::VYNAudioRecordResultCode::PermissionDenied);
    EXPECT_EQ(message, "no microphone permission");
    EXPECT_EQ(played.load(), 1);
    EXPECT_EQ(VynAudioRecord::Calls(),
              (std::vector<std::string>{"startRecording /voice/1.aac", "isRecording", "playRecording /voice/1.aac",
                                        "stopPlaying", "stopRecording"}));
    EXPECT_TRUE(logs().Contains("AudioRecordManager.StartRecording: path = /voice/1.aac, format = AAC"));
}

}  // namespace
