// Qor::iOS::IOSUtility: the iOS counterpart of the Android helper bridge. This build has no iOS
// side, so every Info.plist lookup answers "". Any thread.
#pragma once

#include <string>

namespace Qor::iOS {

class IOSUtility {
public:
    static std::string GetValueFromInfoPlist(const std::string& key);
};

}  // namespace Qor::iOS
