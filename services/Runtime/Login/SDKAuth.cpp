/*
 * Stores one init parameter per login channel and remembers the channel stored last, which answers
 * a lookup for Unknown. A mutex guards the map and the current channel together.
 */
#include "services/Runtime/Login/SDKAuth.h"

#include <map>
#include <mutex>

#include "services/Runtime/Utils/RunShared.h"

namespace Vyn {

namespace {
struct Parameters {
    std::mutex mutex;
    std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> byPlatform;
    Login::Platform current = Login::Platform::Unknown;
};
Utils::RunShared<Parameters> g_parameters;
}  // namespace

std::shared_ptr<const SDKAuthInitparameter> SDKAuth::GetSDKAuthInitialedParameter(Login::Platform platform) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return nullptr;
    std::lock_guard lock(parameters->mutex);
    if (platform == Login::Platform::Unknown) platform = parameters->current;
    const auto it = parameters->byPlatform.find(platform);
    // The caller shares ownership, so its parameter stays valid after another thread stores a new
    // one.
    return it == parameters->byPlatform.end() ? nullptr : it->second;
}

void SDKAuth::SetSDKAuthInitialedParameter(Login::Platform platform,
                                           std::shared_ptr<const SDKAuthInitparameter> parameter) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return;
    std::lock_guard lock(parameters->mutex);
    parameters->byPlatform[platform] = std::move(parameter);
    // Storing null moves the current channel too: after Email gets p and Line gets null, Unknown
    // finds null while Email still finds p.
    parameters->current = platform;
}

}  // namespace Vyn
