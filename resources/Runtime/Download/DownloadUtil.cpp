/*
 * Names and measures the partial file kept beside a download's target, prepares the target's
 * folder, and turns byte counts and system codes into the speed, progress and error kinds used in
 * reports. Size queries swallow file system errors and give 0. CheckDir instead throws a
 * SystemError, whose code HResult::Of takes back out of the caught exception and ToErrorCode maps
 * to an ErrorCode.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Download/RetrieveResult.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

std::int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::string DownloadUtil::GetTmpPath(std::string_view localPath) {
    return std::string(localPath) + "_tmp";
}

std::int64_t DownloadUtil::GetTempFileSize(std::string_view localPath) {
    return FileLength(GetTmpPath(localPath));
}

// The builder is borrowed from the cache: whoever calls this must hand it back with Release once
// the text has been used.
std::shared_ptr<TStringBuilder> DownloadUtil::GetTmpPathUnsafe(std::string_view localPath) {
    auto builder = TStringBuilderCache::Acquire(256);
    builder->Append(localPath);
    builder->Append("_tmp");
    return builder;
}

std::int64_t DownloadUtil::GetTempFileSizeUnsafe(std::string_view localPath) {
    const auto builder = GetTmpPathUnsafe(localPath);
    // The text is copied into its own string, so nothing refers to the builder once it is
    // released.
    const std::int64_t length = FileLength(std::string(builder->ToString().View()));
    TStringBuilderCache::Release(builder);
    return length;
}

std::int64_t DownloadUtil::GetDownloadedSize(std::string_view localPath) {
    std::error_code ec;
    // A finished file takes precedence over a partial one; with neither present the result is 0.
    if (fs::is_regular_file(std::string(localPath), ec)) return FileLength(std::string(localPath));
    return GetTempFileSize(localPath);
}

void DownloadUtil::CheckDir(std::string_view filePath) {
    const fs::path folder = fs::path(std::string(filePath)).parent_path();
    // A bare file name such as "a.bin" has no parent, so there is nothing to create.
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        // Both a full disk and an exhausted quota end up as ErrorCode::DiskFull in ToErrorCode;
        // E_FAIL becomes Unknown.
        const std::int32_t code = ec.value() == ENOSPC ? HResult::ERROR_DISK_FULL
                                  : ec.value() == EDQUOT ? HResult::ERROR_HANDLE_DISK_FULL
                                                         : HResult::E_FAIL;
        throw SystemError("Cannot create " + folder.string() + ": " + ec.message(), code);
    }
}

// Cuts to two decimals rather than rounding: 2047 bytes per second is 1.999 KB and gives 1.99, not
// 2.00.
float DownloadUtil::RoundSpeedInKbs(double bytesPerSecond) {
    return static_cast<float>(std::trunc(bytesPerSecond / 1024.0 * 100.0) / 100.0);
}

// Progress of this run alone: total - remainder is what was already on disk. With total 1000,
// remainder 400 and downloaded 700, 100 of 400 bytes are done, giving 0.25. A remainder of zero
// counts as complete, which also avoids dividing by it.
float DownloadUtil::GetProgress(double remainder, double downloaded, double total) {
    if (remainder < std::numeric_limits<float>::min()) return 1.0f;
    return static_cast<float>(std::clamp(downloaded - (total - remainder), 0.0, remainder) / remainder);
}

ErrorCode HResult::ToErrorCode(std::int32_t code) {
    if (code == 0) return ErrorCode::Success;
    if (code == ERROR_HANDLE_DISK_FULL || code == ERROR_DISK_FULL) return ErrorCode::DiskFull;
    return ErrorCode::Unknown;
}

std::int32_t HResult::Of(const std::exception_ptr& error) {
    try {
        // A null pointer must not be rethrown; it falls through to E_FAIL.
        if (error) std::rethrow_exception(error);
    } catch (const SystemError& e) {
        return e.Code();
    } catch (...) {
    }
    return E_FAIL;
}

}  // namespace Qor::ResourceManagement
