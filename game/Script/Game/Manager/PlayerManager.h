// PlayerManager: the scene manager of the player's persistent progress: the hammer, weapon and
// statue levels, the destroyed-resource count, the opening-timeline flag, the resource stock and
// the task counters. Everything is read from the save file when the manager is created and saved
// the moment it changes. Also the number format of the HUD, the forwards to the play-time records
// and the designer's debug commands. Reached through PlayerManager::I(). Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Script/Game/Manager/ResourceManager.h"
#include "game/Script/Game/Task/TaskDataManager.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/reflect/TypeRegistration.h"

class PlayerManager : public Qor::SingletonMonoBehaviour<PlayerManager> {
public:
    // Each setter stores and saves its key; the two tool levels also raise "UpdateToolInfo".
    int HummerLv() const { return _hummerLv; }
    void SetHummerLv(int value);
    int WeaponLv() const { return _weaponLv; }
    void SetWeaponLv(int value);
    int AthenaLevel() const { return _athenaLevel; }
    void SetAthenaLevel(int value);
    bool StartTimeLine() const { return _startTimeLine; }
    void SetStartTimeLine(bool value);
    int DestoryResource() const { return _destoryResource; }
    void SetDestoryResource(int value);

    // Whether the level has reached the Level of the table's row whose id is the row count (0,
    // so true, when no row has that id).
    bool IsHummerLvMax() const;
    bool IsWeaponLvMax() const;
    // One statue level more, saved.
    void AthenaLevelUp();
    // 999 more of every resource, in list order, without the drop animation.
    void AddResourceMax();

    // The registered manager's debug switch; false without a manager.
    static bool IsDebugMode();
    // The nine texts that go with every analytics event, read afresh: the device UDID, the Android
    // id, the attribution id, then (only while a player manager lives; "" otherwise) the hammer,
    // weapon and statue levels, the task index ("0" without a task manager) and the destroyed
    // count, and last platform&OS&bundle&version&country&language&IP. Works in every scene.
    static std::vector<std::string> GetBaseInfo();
    // At most two decimals and a thousands suffix: 1500 -> "1.5K", 1e15 -> "1000T".
    static std::string FormatNumber(double number);

    // The play-time records.
    static int LoginTimes();
    static std::int64_t BornTime();
    static std::int64_t LoginTime();
    static std::int64_t ExitTime();
    static std::int64_t OutLineTime();
    static std::string TimesConverter(std::int64_t time);
    static std::int64_t GetLocalTime();
    static std::int64_t GetOnLineTime();

    // Debug commands for the designer; each warns and does nothing while debug mode is off.
    void DebugUnlockCritSkill();
    void DebugSetCritRate100();
    void DebugSetCritRate50();
    void DebugSetCritRate0();
    void DebugCheckCritRate();
    void DebugTestCritSound();
    void DebugCheckCritSoundCooldown();

    // Set per scene object.
    bool globalDebugMode = false;
    // Owned, made with the manager.
    ResourceManager resourceManager;
    Brask::TaskDataManager taskDataManager;

protected:
    // Reads the stock, the task counters and the levels (saving each back), asks for 60 frames a
    // second and keeps the object across scene loads.
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
    void DebugSetCritRate(float rate, const char* line);
    static void RaiseToolInfo();

    int _athenaLevel = 0;
    int _hummerLv = 0;
    int _weaponLv = 0;
    bool _startTimeLine = false;
    int _destoryResource = 0;
};
