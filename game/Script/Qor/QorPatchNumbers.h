// The patch numbers of the framework pieces of the game: the scene singletons, the app's start-up
// and boot, and the state machine framework: a patch names the operation it replaces by one of
// these, and they never change once shipped (stored patches name them). A new operation takes a new
// number in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Scene singletons (the base's static operations; one number each, whatever the manager type).
inline constexpr int SingletonMonoBehaviour_I = 1001;
inline constexpr int SingletonMonoBehaviour_GetOrCreateInstance = 1002;
inline constexpr int SingletonMonoBehaviour_CleanInstance = 1003;

// The state machine framework, 3001 to 3049.
inline constexpr int ObjectBase_Awake = 3001;
inline constexpr int ObjectBase_OnDestroying = 3002;
inline constexpr int ObjectBase_OnDestroy = 3003;
inline constexpr int ObjectBase_IsDestroying = 3004;
inline constexpr int ObjectBase_IsDestroyed = 3005;
inline constexpr int ObjectBase_GetBaseStatusString = 3006;
inline constexpr int StateBase_OnDestroy = 3011;
inline constexpr int StateBase_OnUpdate = 3012;
inline constexpr int StateBase_OnEnter = 3013;
inline constexpr int StateBase_OnExit = 3014;
inline constexpr int StateBase_Execute = 3015;
inline constexpr int StateBase_Awake = 3016;
inline constexpr int StateBase_GetOwner = 3017;
inline constexpr int StateBase_GetStateName = 3018;
inline constexpr int StateBase_LogOnEnter = 3019;
inline constexpr int StateBase_LogOnExit = 3020;
inline constexpr int StateMachine_Awake = 3021;
inline constexpr int StateMachine_OnDestroy = 3022;
inline constexpr int StateMachine_ChangeTo = 3023;
inline constexpr int StateMachine_Update = 3024;
inline constexpr int StateMachine_GetCurState = 3025;
inline constexpr int StateMachine_IsState = 3026;
inline constexpr int SceneObject_Awake = 3031;
inline constexpr int SceneObject_OnGameObjectChange = 3032;
inline constexpr int SceneObject_GetPrefabPath = 3033;
inline constexpr int SceneObject_CreateChild = 3034;
inline constexpr int SceneObject_DestroyChild = 3035;
inline constexpr int SceneObject_DestroyChildren = 3036;
inline constexpr int SceneObject_OnDestroy = 3037;

// The app's start-up: the static app facts, the device identity, the app object, the
// app-information provider, the boot object and the title scene, 16001 to 16399.
inline constexpr int AppInfos_Version = 16001;
inline constexpr int AppInfos_ResVersion = 16002;
inline constexpr int AppInfos_HotfixVersion = 16003;
inline constexpr int AppInfos_BundleID = 16004;
inline constexpr int AppInfos_EntranceType = 16005;
inline constexpr int AppInfos_Env = 16006;
inline constexpr int AppInfos_ClientKey = 16007;
inline constexpr int AppInfos_GetChannelIdentifier = 16008;
inline constexpr int AppInfos_GetProductGroup = 16009;
inline constexpr int AppInfos_IsVaruveVO = 16010;
inline constexpr int AppInfos_IsVaruveVOSimulator = 16011;
inline constexpr int AppInfos_IsUserPrivacyAuthorized = 16012;
inline constexpr int AppInfos_SetUserPrivacyAuthorized = 16013;
inline constexpr int AppInfos_IsDomesticUserPrivacyAuthorized = 16014;
inline constexpr int PlatformInfo_MarkUDIDAvailable = 16021;
inline constexpr int PlatformInfo_GetUDID = 16022;
inline constexpr int PlatformInfo_TryGetUDID = 16023;
inline constexpr int PlatformInfo_SetUniversalUdid = 16024;
inline constexpr int PlatformInfo_GetUniversalUDID = 16025;
inline constexpr int PlatformInfo_GetUdidSuffix = 16026;
inline constexpr int PlatformInfo_SaveUDIDSuffix = 16027;
inline constexpr int PlatformInfo_CreateNewUDIDSuffix = 16028;
inline constexpr int PlatformInfo_ClearUDID = 16029;
inline constexpr int PlatformInfo_GetAndroidID = 16030;
inline constexpr int PlatformInfo_GetGUID = 16031;
inline constexpr int PlatformInfo_GetADID = 16032;
inline constexpr int PlatformInfo_GetGoogleAID = 16033;
inline constexpr int GameApp_Init = 16041;
inline constexpr int GameApp_IsLogin = 16042;
inline constexpr int GameApp_Reconnecting = 16043;
inline constexpr int GameApp_OnSDKExit = 16044;
inline constexpr int AppInfoProvider_ParseEnv = 16051;
inline constexpr int AppInfoProvider_GetNamesAddress = 16052;
inline constexpr int AppInfoProvider_ChannelIdentifier = 16053;
inline constexpr int AppInfoProvider_BundleID = 16054;
inline constexpr int AppInfoProvider_NameAddress = 16055;
inline constexpr int AppInfoProvider_Env = 16056;
inline constexpr int AppInfoProvider_ClientKey = 16057;
inline constexpr int AppInfoProvider_GameID = 16058;
inline constexpr int AppInfoProvider_UDID = 16059;
inline constexpr int AppInfoProvider_GameVersion = 16060;
inline constexpr int AppInfoProvider_DomesticEdition = 16061;
inline constexpr int AppInfoProvider_UserPrivacyAuthorized = 16062;
inline constexpr int AppInfoProvider_X86 = 16063;
inline constexpr int AppInfoProvider_ChromeOS = 16064;
inline constexpr int AppInfoProvider_Debug = 16065;
inline constexpr int GameBoot_Awake = 16071;
inline constexpr int GameBoot_Start = 16072;
inline constexpr int GameBoot_PlayMusicForScene = 16073;
inline constexpr int GameBoot_OnSceneLoaded = 16074;
inline constexpr int GameBoot_HeartbeatCoroutine = 16075;
inline constexpr int GameBoot_OnApplicationQuit = 16076;
inline constexpr int GameBoot_OnDestroy = 16077;
inline constexpr int Boot_Start = 16081;
inline constexpr int Boot_Update = 16082;

}  // namespace Brask::HotFix::PatchNo
