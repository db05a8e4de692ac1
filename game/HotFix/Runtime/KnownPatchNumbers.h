// The patch numbers the patch loader accepts: each folder's numbers live in its own header
// (<folder>/<Folder>PatchNumbers.h) and take the ranges listed here; the configuration tables'
// numbers follow the table scheme below. Numbers never change once shipped (a patch built for one
// game version must keep meaning the same operation). Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The configuration tables: TableBase + table * 100 + slot, the tables in their set-up order
// (dialogue 0, Res_Actor 1, MC_Tool 2, Task 3, Item 4, Building 5, Text 6, Enemy 7, const 8,
// MC_Weapon 9, Trigger 10, Effect 11); slot 0 is Init, 1 the row lookup, 2 on the column getters
// in column order after ID.
inline constexpr int TableBase = 20000;
inline constexpr int TableCount = 12;
inline constexpr int TableSlots = 100;
inline constexpr int Table(int table, int slot) {
    return TableBase + table * TableSlots + slot;
}

// The enemies, their hate tables and the projectile kinds.
constexpr bool IsKnownEnemyNumber(int number) {
    return (number >= 6001 && number <= 6032) || (number >= 6101 && number <= 6115) || number == 6121 ||
           number == 6122 || (number >= 6201 && number <= 6209) || (number >= 6301 && number <= 6312);
}

// The hero in battle, its weapons and projectiles.
constexpr bool IsKnownBattleNumber(int number) {
    return (number >= 5001 && number <= 5020) || (number >= 5101 && number <= 5112) ||
           (number >= 5201 && number <= 5215);
}

// The map, the player's progress and the skills.
constexpr bool IsKnownMapNumber(int number) {
    return (number >= 4001 && number <= 4056) || (number >= 4101 && number <= 4107) ||
           (number >= 4201 && number <= 4223) || (number >= 4301 && number <= 4328);
}

// The state machine framework and the units, 3001 to 3999.
constexpr bool IsKnownUnitNumber(int number) {
    return (number >= 3001 && number <= 3006) || (number >= 3011 && number <= 3026) ||
           (number >= 3031 && number <= 3037) || (number >= 3101 && number <= 3106) ||
           (number >= 3111 && number <= 3113) || number == 3121 || number == 3131 || number == 3132 ||
           (number >= 3201 && number <= 3212) || (number >= 3221 && number <= 3227) ||
           (number >= 3231 && number <= 3235) || number == 3241 || number == 3251 || number == 3261 || number == 3262 ||
           number == 3271 || number == 3272 || number == 3301 || (number >= 3311 && number <= 3318);
}

// The cameras, the movement control and culling, 8001 to 8999.
constexpr bool IsKnownCameraNumber(int number) {
    return (number >= 8001 && number <= 8011) || (number >= 8101 && number <= 8106) ||
           (number >= 8201 && number <= 8203) || (number >= 8301 && number <= 8304);
}

// Harvesting, the resources, the area damage and the navigation guidance.
constexpr bool IsKnownHarvestNumber(int number) {
    return (number >= 7001 && number <= 7017) || (number >= 7101 && number <= 7103) ||
           (number >= 7201 && number <= 7210);
}

// The villagers, the statue and the enemies' special attacks.
constexpr bool IsKnownSpecialNumber(int number) {
    return (number >= 9001 && number <= 9008) || (number >= 9021 && number <= 9026) ||
           (number >= 9041 && number <= 9050) || (number >= 9061 && number <= 9070) ||
           (number >= 9101 && number <= 9110) || (number >= 9131 && number <= 9137);
}

// The task chain, its objectives, its trigger rules and the behaviour triggers.
constexpr bool IsKnownTaskNumber(int number) {
    return (number >= 10001 && number <= 10007) || (number >= 10021 && number <= 10027) ||
           (number >= 10041 && number <= 10067) || (number >= 10101 && number <= 10111);
}

// The waves and the defence.
constexpr bool IsKnownWaveNumber(int number) {
    return (number >= 11001 && number <= 11010) || (number >= 11021 && number <= 11025);
}

// The hit visuals and the off-screen indicators.
constexpr bool IsKnownIndicatorNumber(int number) {
    return number == 12001 || number == 12011 || number == 12012 || number == 12021 || number == 12022 ||
           number == 12031 || number == 12041;
}

// The HUD's presentation pieces.
constexpr bool IsKnownHudNumber(int number) {
    return number >= 13001 && number <= 13013;
}

// The map zones.
constexpr bool IsKnownZoneNumber(int number) {
    return (number >= 14001 && number <= 14004) || (number >= 14011 && number <= 14014) ||
           (number >= 14021 && number <= 14025) || (number >= 14031 && number <= 14034) || number == 14041 ||
           number == 14042;
}

// The app's start-up.
constexpr bool IsKnownStartUpNumber(int number) {
    return (number >= 16001 && number <= 16014) || (number >= 16021 && number <= 16033) ||
           (number >= 16041 && number <= 16044) || (number >= 16051 && number <= 16065) ||
           (number >= 16071 && number <= 16077) || number == 16081 || number == 16082 ||
           (number >= 16101 && number <= 16108);
}

// The story presentation.
constexpr bool IsKnownStoryNumber(int number) {
    return number >= 15001 && number <= 15015;
}

// The material screens.
constexpr bool IsKnownMaterialNumber(int number) {
    return (number >= 17001 && number <= 17011) || (number >= 17021 && number <= 17023) || number == 17031 ||
           number == 17032 || number == 17041 || number == 17042 || number == 17051 || number == 17052 ||
           (number >= 17061 && number <= 17063) || (number >= 17071 && number <= 17076) || number == 17081 ||
           (number >= 17091 && number <= 17093) || (number >= 17101 && number <= 17103) || number == 17111 ||
           number == 17112 || (number >= 17121 && number <= 17125);
}

// True for a number that names an operation of this list.
constexpr bool IsKnown(int number) {
    if (number >= TableBase) return number < TableBase + TableCount * TableSlots;
    if (number >= 17001 && number <= 17399) return IsKnownMaterialNumber(number);
    if (number >= 16001 && number <= 16399) return IsKnownStartUpNumber(number);
    if (number >= 15001 && number <= 15399) return IsKnownStoryNumber(number);
    if (number >= 14001 && number <= 14399) return IsKnownZoneNumber(number);
    if (number >= 13001 && number <= 13399) return IsKnownHudNumber(number);
    if (number >= 12001 && number <= 12399) return IsKnownIndicatorNumber(number);
    if (number >= 11001 && number <= 11399) return IsKnownWaveNumber(number);
    if (number >= 10001 && number <= 10399) return IsKnownTaskNumber(number);
    if (number >= 9001 && number <= 9399) return IsKnownSpecialNumber(number);
    if (number >= 8001 && number <= 8999) return IsKnownCameraNumber(number);
    if (number >= 6001 && number <= 6999) return IsKnownEnemyNumber(number);
    if (number >= 7001 && number <= 7999) return IsKnownHarvestNumber(number);
    if (number >= 5001 && number <= 5999) return IsKnownBattleNumber(number);
    if (number >= 4001 && number <= 4999) return IsKnownMapNumber(number);
    if (number >= 3001 && number <= 3999) return IsKnownUnitNumber(number);
    if (number >= 2001 && number <= 2999)
        return (number >= 2001 && number <= 2014) || number == 2021 || (number >= 2101 && number <= 2116) ||
               (number >= 2201 && number <= 2213) || number == 2251 || (number >= 2301 && number <= 2316) ||
               (number >= 2401 && number <= 2405) || (number >= 2421 && number <= 2429) ||
               (number >= 2441 && number <= 2445) || (number >= 2501 && number <= 2504);
    return (number >= 1001 && number <= 1003) || (number >= 1101 && number <= 1103) || number == 1111 ||
           number == 1112 || number == 1201 || number == 1202 || (number >= 1301 && number <= 1343) ||
           (number >= 1401 && number <= 1405) || (number >= 1411 && number <= 1416) ||
           (number >= 1451 && number <= 1455) || (number >= 1461 && number <= 1467) ||
           (number >= 1471 && number <= 1476) || (number >= 1501 && number <= 1505) ||
           (number >= 1511 && number <= 1514) || number == 1521 || (number >= 1551 && number <= 1556) ||
           (number >= 1601 && number <= 1624) || (number >= 1625 && number <= 1631) ||
           (number >= 1641 && number <= 1653) || (number >= 1661 && number <= 1665) || number == 1671 ||
           number == 1672 || (number >= 1681 && number <= 1684);
}

}  // namespace Brask::HotFix::PatchNo
