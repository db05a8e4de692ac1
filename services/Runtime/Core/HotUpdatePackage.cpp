#include "services/Runtime/Core/HotUpdatePackage.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>

#include "host/base/Base64.h"
#include "host/base/Digest.h"
#include "host/base/Ed25519.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryClose {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

std::string FileName(const char* path) {
    const std::string name = path ? path : "";
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The inflated bytes of entry `index`, refused beyond `maxBytes` before anything is inflated.
std::optional<Host::Bytes> Inflate(zip_t* archive, zip_uint64_t index, std::size_t maxBytes,
                                   HotUpdatePackage::Refusal& refusal, std::string& error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        refusal = HotUpdatePackage::Refusal::Damaged;
        error = "an entry's size cannot be read";
        return std::nullopt;
    }
    if (stat.size > maxBytes) {
        refusal = HotUpdatePackage::Refusal::TooLarge;
        error = "the entry " + FileName(stat.name) + " inflates to " + std::to_string(stat.size) +
                " bytes, more than " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, EntryClose> entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        refusal = HotUpdatePackage::Refusal::Damaged;
        error = std::string("the entry cannot be opened: ") + zip_strerror(archive);
        return std::nullopt;
    }
    Host::Bytes bytes(static_cast<std::size_t>(stat.size));
    std::size_t done = 0;
    // One byte more than the size the archive states is asked for, so a longer stream shows.
    std::uint8_t extra = 0;
    while (true) {
        const bool tail = done == bytes.size();
        const zip_int64_t n =
            tail ? zip_fread(entry.get(), &extra, 1) : zip_fread(entry.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            refusal = HotUpdatePackage::Refusal::Damaged;
            error = std::string("the entry cannot be inflated: ") + zip_file_strerror(entry.get());
            return std::nullopt;
        }
        if (n == 0) break;
        if (tail) {
            refusal = HotUpdatePackage::Refusal::Damaged;
            error = "the entry inflates to more than the size the archive states";
            return std::nullopt;
        }
        done += static_cast<std::size_t>(n);
    }
    if (done != bytes.size()) {
        refusal = HotUpdatePackage::Refusal::Damaged;
        error = "the entry is cut short";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<HotUpdatePackage> HotUpdatePackage::Extract(Host::ByteView archiveBytes, std::size_t maxBytes,
                                                          Refusal& refusal, std::string& error) {
    refusal = Refusal::None;
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &zipError);
    if (!source) {
        refusal = Refusal::NotZip;
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveClose> archive(zip_open_from_source(source, ZIP_RDONLY, &zipError));
    if (!archive) {
        zip_source_free(source);
        refusal = Refusal::NotZip;
        error = std::string("not a ZIP archive: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::optional<zip_uint64_t> codeIndex;
    std::optional<zip_uint64_t> signatureIndex;
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = FileName(zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
        if (!codeIndex && name.find(kCodeEntryName) != std::string::npos) codeIndex = static_cast<zip_uint64_t>(i);
        if (!signatureIndex && name == kSignatureName) signatureIndex = static_cast<zip_uint64_t>(i);
    }
    if (!codeIndex) {
        refusal = Refusal::NoCodeEntry;
        error = "no entry named " + std::string(kCodeEntryName);
        return std::nullopt;
    }
    HotUpdatePackage package;
    auto code = Inflate(archive.get(), *codeIndex, maxBytes, refusal, error);
    if (!code) return std::nullopt;
    package.code = std::move(*code);
    if (signatureIndex) {
        // A signature is 64 bytes; an entry much larger is no signature and is not inflated.
        auto signature = Inflate(archive.get(), *signatureIndex, 1024, refusal, error);
        if (!signature) return std::nullopt;
        package.signature = std::move(*signature);
    }
    return package;
}

HotUpdateCheck HotUpdatePackage::Check(Host::ByteView archive, const std::string& expectedMd5, std::size_t maxBytes,
                                       const std::string& publicKeyText) {
    HotUpdateCheck checked;
    // The digest is worked out beside the inflating (a thread joined before this returns); the
    // archive's verdict counts only when the digest matches.
    auto digest = std::async(std::launch::async, [archive] { return Host::Digest::Md5Hex(archive); });
    auto package = Extract(archive, maxBytes, checked.refusal, checked.archiveError);
    checked.actualMd5 = digest.get();
    if (checked.actualMd5 != expectedMd5) {
        checked.refusal = Refusal::None;
        checked.archiveError.clear();
        return checked;
    }
    checked.package = std::move(package);
    if (checked.package)
        checked.signatureError = Verify(checked.package->code, checked.package->signature, publicKeyText);
    return checked;
}

std::string HotUpdatePackage::PublicKeyText() {
    if (const auto settings = Utils::VynSettings::Current()) return settings->hotUpdatePublicKey;
    return {};
}

std::string HotUpdatePackage::Verify(Host::ByteView code, Host::ByteView signature) {
    return Verify(code, signature, PublicKeyText());
}

std::string HotUpdatePackage::Verify(Host::ByteView code, Host::ByteView signature, const std::string& publicKeyText) {
    if (publicKeyText.empty()) return "no public key is configured for self-update packages";
    const auto key = Host::Base64::Decode(publicKeyText);
    if (!key || key->size() != Host::Ed25519::kPublicKeyBytes)
        return "the configured public key is not 32 bytes in Base64";
    if (signature.empty()) return "the package has no signature";
    if (!Host::Ed25519::Verify(*key, code, signature)) return "the signature does not match the package";
    return {};
}

Host::Bytes HotUpdatePackage::ReadFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    Host::Bytes bytes;
    std::uint8_t buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            throw std::runtime_error("cannot read " + path + ": " + std::strerror(code));
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            throw std::runtime_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

void HotUpdatePackage::WriteFileAtomically(const std::string& path, Host::ByteView bytes) {
    std::string error;
    if (!Host::WriteFileAtomically(path, bytes.AsText(), &error))
        throw std::runtime_error("cannot write " + path + ": " + error);
}

void HotUpdatePackage::RemoveInterruptedWrites(const std::string& folder, const std::string& versionFile) {
    Host::RemoveStaleTemporariesIn(folder);
    Host::RemoveStaleTemporaries(versionFile);
}

}  // namespace Vyn
