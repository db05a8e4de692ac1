// The stand-in classes the bridge starts with and returns to on Reset (internal to platform/).
#pragma once

#include <string>
#include <vector>

#include "platform/android/StandInClass.h"

namespace Platform::Android {

std::vector<StandInClass> ActivityStandInClasses();  // player activity, package manager, intents, alarms, process
std::vector<StandInClass> DeviceStandInClasses();    // vibrator, window manager and display, build facts
std::vector<StandInClass> AndroidUtilityStandInClasses();
std::vector<StandInClass> MemoryStandInClasses();  // activity manager and its memory records, intent filter
std::vector<StandInClass> VynDebugStandInClasses();  // the services client's debug-log class
std::vector<StandInClass> VynActivityLifecycleStandInClasses();  // the services client's foreground listeners
std::vector<StandInClass> VynAdPermissionsStandInClasses();  // the services client's consent dialog
std::vector<StandInClass> VynAudioRecordStandInClasses();    // the services client's voice recorder
std::vector<StandInClass> VynNetworkStandInClasses();        // the services client's network library
std::vector<StandInClass> VynChatStandInClasses();           // the services client's chat library
std::vector<StandInClass> VynDiagnoseStandInClasses();       // the customer-service network diagnosis
std::vector<StandInClass> VynAicsStandInClasses();   // the customer-service library and java.util.HashMap
std::vector<StandInClass> VynLoginStandInClasses();  // the social channels' login classes
// The store classes' pay halves (VynPay.h): Flexion's classes; HmsSDK's login class takes the
// Huawei pay calls and hands its "pay" initialisation over.
std::vector<StandInClass> VynPayStandInClasses();
void AddHmsPayCalls(StandInClass& hms);
void HmsPayInitialize(const Invocation& call);
// Settings, resources and locale, telephony, URIs and Google Play services' availability.
std::vector<StandInClass> PhoneStandInClasses();
// The services client's advertising-id loader, VPN test and push class.
std::vector<StandInClass> VynDeviceStandInClasses();
// The Android halves of outside SDKs (the attribution SDK's OAID reader).
std::vector<StandInClass> OutsideSdkStandInClasses();
// android.os.Environment's external storage (a folder under the persistent one) and java.io.File.
std::vector<StandInClass> EnvironmentStandInClasses();
inline constexpr const char* kExternalStorageFolder = "external-storage";
inline constexpr const char* kFileClass = "java.io.File";
// android.content.ContextWrapper's getFilesDir (the player activity's too): the folder "files"
// under the persistent one, as a java.io.File.
inline constexpr const char* kContextWrapperClass = "android.content.ContextWrapper";
inline constexpr const char* kFilesFolder = "files";
Value FilesDir();
// A java.util.ArrayList of android.content.pm.PackageInfo, one per package name.
Value InstalledPackageList(const std::vector<std::string>& packageNames);

// getSystemService("activity") answers an object of this class.
inline constexpr const char* kActivityManagerClass = "android.app.ActivityManager";
inline constexpr const char* kTelephonyManagerClass = "android.telephony.TelephonyManager";
inline constexpr const char* kContentResolverClass = "android.app.ContextImpl$ApplicationContentResolver";
inline constexpr const char* kResourcesClass = "android.content.res.Resources";
// The launch intent's data: an android.net.Uri of the launch URI setting, or null when it is empty.
Value LaunchUri();
// The last sticky broadcast of `action` (what registerReceiver(null, filter) answers), or null.
Value StickyBroadcast(const std::string& action);

// The services client's push classes (VynPush.h) and the asset manager the activity answers.
std::vector<StandInClass> VynPushStandInClasses();
Value AssetManagerObject();
// The services client's billing class in front of the store (VynGooglePayStandIn.cpp).
std::vector<StandInClass> VynGooglePayStandInClasses();
// The services client's Catappult, Alipay, PayPal and WeChat web-cashier classes (VynStorePay.h).
std::vector<StandInClass> VynStorePayStandInClasses();

// The services client's profile picker, album and gallery file handler (VynAlbum.h).
std::vector<StandInClass> VynAlbumStandInClasses();
// Android's alert dialogs, their message view and the JNI string and class objects (AndroidDialogs.h).
std::vector<StandInClass> AndroidDialogStandInClasses();
// The engine's player object and its view, the visible frame and the soft-input dialog (PlayerView.h).
std::vector<StandInClass> PlayerViewStandInClasses();
Value EngrelPlayerObject();
// The activity's private preferences (getPreferences) and their editor, kept in the file
// "<activity class>.json" of the folder "shared_prefs" under the persistent one.
std::vector<StandInClass> SharedPreferencesStandInClasses();
inline constexpr const char* kSharedPrefsFolder = "shared_prefs";
Value ActivityPreferences(const std::string& activityClass);

}  // namespace Platform::Android
