// Vyn::Utils::ProtectedValues: the client's credentials that survive a restart (the refresh token,
// the channels' remembered logins and saved passwords), kept in the device's protected store. An
// older install kept some of them in the preferences: such a value is moved into the store the
// first time its key is read, and deleted from the preferences. Main thread.
#pragma once

#include <string>
#include <string_view>

namespace Vyn::Utils::ProtectedValues {

// The value under `key`; "" when there is none or no host runs.
std::string Get(std::string_view key);
// Stores the value and saves the store; false when it could not be saved (the value stays to be
// saved with the next change).
bool Set(std::string_view key, std::string_view value);
// Forgets the value, here and in the preferences.
void Delete(std::string_view key);

}  // namespace Vyn::Utils::ProtectedValues
