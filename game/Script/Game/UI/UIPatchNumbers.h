// The patch numbers of the screens: the view manager, the HUD, its widgets and the views: a patch
// names the operation it replaces by one of these, and they never change once shipped (stored
// patches name them). A new operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Sound, timelines, views, vibration, the title video and the display components, 2001 to 2999.
inline constexpr int UIButtonSoundInterceptor_OnPointerClick = 2021;
inline constexpr int UIManager_OpenView = 2201;
inline constexpr int UIManager_AttachButtonListenersToChildren = 2202;
inline constexpr int UIManager_OpenDialog = 2203;
inline constexpr int UIManager_OpenTutorial = 2204;
inline constexpr int UIManager_CloseView = 2205;
inline constexpr int UIManager_RemoveUIReference = 2206;
inline constexpr int UIManager_IsViewOpen = 2207;
inline constexpr int UIManager_GetOpenView = 2208;
inline constexpr int UIManager_SetTimeScale = 2209;
inline constexpr int UIManager_PlayUIButtonSound = 2210;
inline constexpr int UIManager_SetUISoundEnabled = 2211;
inline constexpr int UIManager_SetUIButtonSoundName = 2212;
inline constexpr int UIManager_SetUIButtonSoundVolume = 2213;
inline constexpr int DialogueSystem_StartDialogue = 2251;

// Units, stats, the health bar and the damage numbers, 3101 to 3199.
inline constexpr int DamageText_Scavenge_ShowDamage = 3131;
inline constexpr int CritDamageText_ShowCritDamage = 3132;

// The fog volume, the drop widget and the HUD's icons, 4101 to 4199.
inline constexpr int UI_InGame_GetResourceIconTransform = 4105;
inline constexpr int ItemDropController_SetComponentReferences = 4106;
inline constexpr int ItemDropController_InitializeDrop = 4107;

// The bubble, the rescue, cut-in and defeat views and the wave spawner they use, 9061 to 9099.
inline constexpr int UI_RescueFarmer_HandleRescueButtonClick = 9063;
inline constexpr int PlayCutScene_OnPlayCutSceneOutAnimEvent = 9064;
inline constexpr int UI_Defeat_Awake = 9065;
inline constexpr int UI_Defeat_OnClickTouchBtn = 9066;

// The HUD's presentation pieces (the resource flight, the attack rhythm ring), 13001 to 13399.
inline constexpr int ResourceFlyAction_StartFlying = 13001;
inline constexpr int ResourceFlyAction_StopFlying = 13002;
inline constexpr int AttackRhythmIndicator_OnAttackAnimationStart = 13003;
inline constexpr int UI_InGame_Init = 13004;
inline constexpr int UI_InGame_UpdateResource = 13005;
inline constexpr int UI_InGame_ShowTaskInfo = 13006;
inline constexpr int UI_InGame_ShowTaskCostRes = 13007;
inline constexpr int UI_InGame_ShowTips = 13008;
inline constexpr int UI_InGame_ControlHandTip = 13009;
inline constexpr int UI_InGame_FindNearestActor = 13010;
inline constexpr int UI_InGame_PreviewCameraFocus = 13011;
inline constexpr int UI_Task_PlayTaskAnim = 13012;
inline constexpr int UI_Task_ShowTaskTips = 13013;

// The app's start-up: the static app facts, the device identity, the app object, the
// app-information provider, the boot object and the title scene, 16001 to 16399.
inline constexpr int LoginSceneController_Start = 16101;
inline constexpr int LoginSceneController_Update = 16102;
inline constexpr int LoginSceneController_OnDestroy = 16103;
inline constexpr int LoginSceneController_StartLoginSequence = 16104;
inline constexpr int LoginSceneController_SkipAnimation = 16105;
inline constexpr int LoginSceneController_StopAnimation = 16106;
inline constexpr int LoginSceneController_OnPreloadProgress = 16107;
inline constexpr int LoginSceneController_OnPreloadComplete = 16108;

// The story presentation: bubbles and hand tips, the dialogue, the cut-in and the small screens,
// 15001 to 15399.
inline constexpr int HandTip_ShowHandTips = 15003;
inline constexpr int HandTip_StartHandTip = 15004;
inline constexpr int DialogueSystem_OnDialogueClick = 15005;
inline constexpr int PlayCutScene_Start = 15006;
inline constexpr int PlayCutScene_PlayIn = 15007;
inline constexpr int PlayCutScene_PlayOut = 15008;
inline constexpr int UI_CommonTips_SetTips = 15009;
inline constexpr int UI_CommonTips_SetWorldTarget = 15010;
inline constexpr int UI_CommonTips_OnClose = 15011;
inline constexpr int UI_Drop_InitUI = 15012;
inline constexpr int UI_Pray_OnClickPray = 15013;
inline constexpr int UI_StartWave_HandleButtonClick = 15014;
inline constexpr int UI_Tutorial_OnTouchClick = 15015;

// The material screens: the exchange, the workshop level-up, countdown and result views, the
// statue's screens and rows, the gate's repair panel and the seal's gem sockets, 17001 to 17399.
inline constexpr int UI_Exchange_InitializeExchange = 17001;
inline constexpr int UI_Exchange_OnSliderValueChanged = 17002;
inline constexpr int UI_Exchange_OnConfirmButtonClicked = 17003;
inline constexpr int UI_Exchange_CloseExchange = 17004;
inline constexpr int UI_Exchange_OnClickExchangeIcon = 17005;
inline constexpr int UI_Exchange_SelectMaxAmount = 17006;
inline constexpr int UI_Exchange_SelectMinAmount = 17007;
inline constexpr int UI_Exchange_QuickExchangeMaxAmount = 17008;
inline constexpr int UI_Exchange_QuickExchangeAmount = 17009;
inline constexpr int UI_Exchange_SetExchangeAmount = 17010;
inline constexpr int UI_Exchange_SetAutoSelectMaxAmount = 17011;
inline constexpr int UI_WorkshopLevelUp_Init = 17021;
inline constexpr int UI_WorkshopLevelUp_LevelUp = 17022;
inline constexpr int UI_WorkshopLevelUp_UpdateResourceDisplay = 17023;
inline constexpr int UI_WorkshopUpgradeProgress_LevelUpCountDown = 17031;
inline constexpr int UI_WorkshopUpgradeProgress_LevelUp = 17032;
inline constexpr int UI_WorkshopUpgradeSuccess_OnClosed = 17041;
inline constexpr int UI_WorkshopUpgradeSuccessItem_SetActorImage = 17042;
inline constexpr int UI_AthenaFix_LevelUp = 17051;
inline constexpr int UI_AthenaFix_SetAthenaIcon = 17052;
inline constexpr int UI_AthenaUpGrade_InitUI = 17061;
inline constexpr int UI_AthenaUpGrade_Repair = 17062;
inline constexpr int UI_AthenaUpGrade_OnClickAthenaInfo = 17063;
inline constexpr int UI_MaterialItem_SetResource = 17071;
inline constexpr int UI_MaterialItem_UpdateItemInfo = 17072;
inline constexpr int UI_MaterialItem_OnRepairButtonClicked = 17073;
inline constexpr int UI_MaterialItem_OnRepairAnim = 17074;
inline constexpr int UI_MaterialItem_OnRepairItemAnimEnd = 17075;
inline constexpr int UI_AthenaUpGradeItem_InitItemStatus = 17076;
inline constexpr int UI_AthenaInfo_OnClose = 17081;
inline constexpr int UI_AthenaUpgradeSuccess_InitUI = 17091;
inline constexpr int UI_AthenaUpgradeSuccess_ShowUpgradeRewards = 17092;
inline constexpr int UI_AthenaUpgradeSuccess_CloseView = 17093;
inline constexpr int UI_AthenaHealthBar_ShowAthenaHealthBar = 17101;
inline constexpr int UI_AthenaHealthBar_HideAthenaHealthBar = 17102;
inline constexpr int UI_AthenaHealthBar_RefreshHealthBar = 17103;
inline constexpr int UI_Repair_InitUI = 17111;
inline constexpr int UI_Repair_Repair = 17112;
inline constexpr int UI_Unseal_RefreshUI = 17121;
inline constexpr int UI_Unseal_OnFixBtnClick = 17122;
inline constexpr int UI_Unseal_OnBattleBtnClick = 17123;
inline constexpr int UI_Unseal_GetGemStatus = 17124;
inline constexpr int UI_Unseal_IsFixAll = 17125;

}  // namespace Brask::HotFix::PatchNo
