// Qor::ResourceManagement::BundleDownloader: downloads a given set of bundles into the host's
// bundle cache, at most 8 at a time, queueing failed bundles again and counting failures per
// bundle, and reports the summed progress in bytes. A resumable step: its holder steps it from a
// routine (MoveNext) until it answers done, or stops once IsDownloadError is set. Main thread; the
// downloads run as framework routines and keep the downloader's state alive while they run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "host/routine/Routine.h"
#include "resources/Runtime/Bundle/BundleManager.h"

namespace Qor::ResourceManagement {

class BundleDownloader {
public:
    static constexpr int MaxDownloadingCoroutineCount = 8;
    // (received bytes, total bytes).
    using Progress = std::function<void(float, float)>;

    BundleDownloader(const BundleManager::DataMap& bundles, Progress onDownloading);

    // Set once a bundle has failed more often than retryCount allows; the queue goes on.
    bool IsDownloadError() const;
    // Seconds given to each request (0: the request's own).
    int timeout = 0;
    int retryCount = 0;

    // True once every bundle has arrived; otherwise starts downloads for the free slots.
    bool IsDone();
    bool MoveNext() { return !IsDone(); }
    const void* Current() const { return nullptr; }
    void Reset() {}

    // The running downloads and the free slots (for the holder's checks).
    int DownloadingCount() const;
    int IdleCount() const;

    // Writes the received file of a bundle whose name holds the logo-loading bundle name to that
    // name in the persistent folder (through a temporary file); other bundles: nothing.
    static void PreprocessSpecialBundle(const std::string& bundleName, const std::string& receivedFile);

private:
    struct State;
    static Host::Routine DownloadBundle(std::shared_ptr<State> state, std::shared_ptr<BundleData> record);
    std::shared_ptr<State> state_;
};

}  // namespace Qor::ResourceManagement
