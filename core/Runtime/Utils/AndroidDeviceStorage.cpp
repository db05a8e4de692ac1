/*
 * Answers lookups by device model from three maps. Two are filled from the string arrays by
 * InitDeviceList, which a load hook runs after the first scene; the manual offsets are filled by
 * their own initializer. Keys pass through ModelKey both when stored and when looked up, so a
 * match ignores case but is otherwise exact. Until InitDeviceList has run, its two maps have no
 * entries from the arrays.
 */
#include "core/Runtime/Utils/AndroidDeviceStorage.h"

#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"

namespace {

// "Abc X1" and "ABC x1" both become "ABC X1". Spaces and punctuation are kept, so they have to
// match. The invariant form keeps the result independent of the user's locale.
std::string ModelKey(std::string_view modelName) {
    return Host::TextUtil::ToUpperInvariant(modelName);
}

// Looks the model up in `list`; `value` receives what it holds, or T{} when it is not there.
template <typename T>
bool Find(const std::unordered_map<std::string, T>& list, std::string_view modelName, T& value) {
    const auto it = list.find(ModelKey(modelName));
    // A miss overwrites the caller's variable as well, so a default put there beforehand does not
    // survive.
    value = it == list.end() ? T{} : it->second;
    return it != list.end();
}

// This object is constructed before the arrays and maps defined below it, so the filling has to
// wait for the hook; run at this point, InitDeviceList would use containers that do not exist yet.
const Host::LoadHookRegistrar kFillListsAfterFirstScene(Host::LoadHookPhase::AfterFirstScene,
                                                        &AndroidDeviceStorage::InitDeviceList);

}  // namespace

// Entries need no order, and a repeated one is harmless because it lands on the same map key. Each
// must hold the whole model string, maker's name and inner spaces included, since no partial match
// is made.
const std::vector<std::string> AndroidDeviceStorage::NotchDeviceID_array = {
    "samsung SM-G973F",
    "samsung SM-G975F",
    "samsung SM-A505FN",
    "Xiaomi Redmi Note 7",
    "OPPO CPH1909",
    "samsung SM-A105FN",
    "samsung SM-A705FN",
    "samsung SM-G970F",
    "samsung SM-A202F",
    "samsung SM-N975F",
    "Xiaomi Redmi Note 8 Pro",
    "OPPO CPH1803",
    "samsung SM-A505F",
    "samsung SM-A105G",
    "OPPO CPH1825",
    "samsung SM-A107F",
    "OPPO CPH1912",
    "HUAWEI ANE-LX1",
    "samsung SM-G975U",
    "OPPO CPH1937",
    "OPPO CPH1819",
    "Xiaomi Redmi Note 8",
    "HUAWEI MAR-LX1A",
    "HUAWEI VOG-L29",
    "samsung SM-A507FN",
    "samsung SM-A207F",
    "samsung SM-A205U",
    "samsung SM-N975U",
    "samsung SM-G973U",
    "samsung SM-A305F",
    "OPPO CPH1931",
    "OPPO CPH1911",
    "samsung SM-A205F",
    "HUAWEI POT-LX1",
    "Xiaomi Redmi 7",
    "HUAWEI ELE-L29",
    "HUAWEI CLT-L29",
    "samsung SM-G970U",
    "Xiaomi Redmi 8",
    "realme RMX1971",
    "OPPO CPH1823",
    "samsung SM-A705F",
    "Xiaomi POCOPHONE F1",
    "OPPO CPH1933",
    "HUAWEI SNE-LX1",
    "OPPO CPH1903",
    "samsung SM-N970F",
    "Realme RMX1941",
    "HUAWEI EML-L29",
    "OPPO CPH1853",
    "samsung SM-A505GN",
    "Xiaomi MI 9",
    "samsung SM-M205G",
    "Xiaomi MI 8 Lite",
    "HUAWEI LYA-L29",
    "motorola moto g(7) power",
    "realme RMX1911",
    "samsung SM-A307GN",
    "Xiaomi Redmi Note 6 Pro",
    "Google Pixel 3 XL",
    "Xiaomi MI 8",
    "HUAWEI CLT-L09",
    "Xiaomi Redmi Note 8T",
    "samsung SM-N976B",
    "HUAWEI INE-LX2",
    "HUAWEI MRD-LX1",
    "samsung SM-G973W",
    "Xiaomi Mi A3",
    "OPPO CPH1905",
    "HUAWEI EML-L09",
    "Xiaomi Mi A2 Lite",
    "samsung SM-N970U",
    "samsung SM-A205GN",
    "realme RMX2030",
    "samsung SM-A705MN",
    "samsung SM-G975W",
    "samsung SM-G977B",
    "samsung SM-A705W",
    "HUAWEI VOG-L09",
    "samsung SM-A505U",
    "HUAWEI MRD-LX2",
    "OPPO CPH1941",
    "OPPO CPH1901",
    "samsung SM-A505W",
    "samsung SM-A205YN",
    "samsung SM-A305GN",
    "HUAWEI DUB-LX1",
    "samsung SM-A102U",
    "Xiaomi Redmi Note 7 Pro",
    "HUAWEI YAL-L21",
    "motorola moto z4",
    "HUAWEI LYA-L09",
    "HUAWEI HMA-L29",
    "OnePlus HD1903",
    "Realme RMX1851",
    "OPPO CPH1859",
    "Xiaomi MI 8 SE",
    "Xiaomi Mi 9 Lite",
    "OPPO CPH1920",
    "Xiaomi Mi Note 10",
    "OPPO CPH1979",
    "samsung SM-G970W",
    "HUAWEI JKM-LX2",
    "OPPO CPH1851",
    "Xiaomi Redmi 6 Pro",
    "HUAWEI INE-LX2r",
    "samsung SM-N975W",
    "HUAWEI MAR-LX2",
    "OnePlus GM1900",
    "OPPO CPH1821",
    "HUAWEI DUB-LX2",
    "Xiaomi Redmi 8A",
    "samsung SM-A105F",
    "samsung SM-G975U1",
    "samsung SM-A307FN",
    "samsung SM-N975U1",
    "samsung SM-N976V",
    "HUAWEI ANE-LX2",
    "realme RMX1921",
    "HUAWEI AMN-LX9",
    "HUAWEI ELE-L09",
    "WIKO W_C800",
    "motorola motorola one vision",
    "samsung SM-N976U",
    "samsung SM-A908B",
    "samsung SM-A205W",
    "samsung SM-M307FN",
    "OPPO PBAM00",
    "samsung SM-M205FN",
    "samsung SM-A305YN",
    "motorola moto g(7)",
    "samsung SM-G973U1",
    "vivo V1818A",
    "samsung SM-A705YN",
    "samsung SM-A505YN",
    "OPPO PBEM00",
    "realme RMX1931",
    "motorola moto g(7) play",
    "Xiaomi Mi Note 10 Pro",
    "samsung SM-M105G",
    "OnePlus HD1900",
    "OPPO CPH1831",
    "Xiaomi MI 8 Pro",
};

// With no entries here, InitDeviceList adds nothing to m_FullDeviceList.
const std::vector<std::string> AndroidDeviceStorage::FullDeviceID_array = {};

// Does not depend on InitDeviceList, so it can be searched before the first scene. A new entry
// must wrap its name in ModelKey as well; a key with lower-case letters would never be found.
AndroidDeviceStorage::ModelMap<Host::Vector2> AndroidDeviceStorage::m_MannulayAdjustAndroidDevice = {
    {ModelKey("HUAWEI MRX-W29"), Host::Vector2(-40.0f, 0.0f)},
};
AndroidDeviceStorage::ModelMap<int> AndroidDeviceStorage::m_NotchDeviceList;
AndroidDeviceStorage::ModelMap<int> AndroidDeviceStorage::m_FullDeviceList;

// Running it again adds no duplicates, but sets the value of each listed model back to 0.
void AndroidDeviceStorage::InitDeviceList() {
    for (const auto& model : NotchDeviceID_array) m_NotchDeviceList[ModelKey(model)] = 0;
    for (const auto& model : FullDeviceID_array) m_FullDeviceList[ModelKey(model)] = 0;
}

// InitDeviceList stores 0 for its models, the same value a miss gives, so only the return value
// tells a listed model from an unknown one.
bool AndroidDeviceStorage::IsInBlackList(std::string_view modelName, int& notchSize) {
    return Find(m_NotchDeviceList, modelName, notchSize);
}

// Only the key's presence counts; the stored number is not looked at.
bool AndroidDeviceStorage::IsInWhiteList(std::string_view modelName) {
    return m_FullDeviceList.contains(ModelKey(modelName));
}

// For the model in the initializer above, `offset` becomes (-40, 0) and the result is true; a
// model not in the map gives false and a default Vector2.
bool AndroidDeviceStorage::IsInMannualAdjustAndroidDeviceList(std::string_view modelName, Host::Vector2& offset) {
    return Find(m_MannulayAdjustAndroidDevice, modelName, offset);
}
