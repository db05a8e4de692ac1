/*
 * Packs one block of bytes into an in-memory ZIP archive and unpacks the first entry of such an
 * archive, both through libzip and without touching the disk. Failures of libzip calls are thrown
 * as ZipError, so most of the care goes into who owns a source or archive at each step. Writing
 * releases its handles by hand before it throws; reading leaves them to the two deleters.
 */
#include "resources/Runtime/Utility/ZipEntry.h"

#include <zip.h>

#include <ctime>
#include <memory>

namespace Qor::ResourceManagement {

namespace {

// 1980-01-01 00:00 UTC, the first time an archive entry can carry.
constexpr time_t kFixedEntryTime = 315532800;

// The text belongs to the error object, so it is copied before the object is finalised. The error
// must not be used afterwards.
std::string ErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

std::vector<std::uint8_t> ZipSingleEntry(const std::string& name, std::span<const std::uint8_t> content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) throw ZipError("Cannot make an archive: " + ErrorText(&error));
    zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!za) {
        zip_source_free(target);
        throw ZipError("Cannot make an archive: " + ErrorText(&error));
    }
    zip_error_fini(&error);
    // The archive took over the first reference to target, and zip_close drops it. This second
    // reference keeps the buffer alive so that the finished bytes can be read back, and it needs
    // its own zip_source_free on the paths below.
    zip_source_keep(target);
    auto fail = [&](const std::string& what) {
        // The message is owned by the archive, so it has to be copied before zip_discard.
        const std::string text = what + zip_strerror(za);
        zip_discard(za);
        zip_source_free(target);
        throw ZipError(text);
    };
    // The last argument 0 leaves the bytes with the caller: libzip does not copy them and reads
    // them during zip_close, so content must stay unchanged until then.
    zip_source_t* entry = zip_source_buffer(za, content.data(), content.size(), 0);
    if (!entry) fail("Cannot add the entry: ");
    const zip_int64_t index = zip_file_add(za, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the entry source only when it succeeds; after a failure it is
        // still ours to free.
        zip_source_free(entry);
        fail("Cannot add the entry: ");
    }
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        fail("Cannot compress the entry: ");
    // A fixed time stamp, so that the same content gives the same archive bytes on every run.
    if (zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), kFixedEntryTime, 0) != 0)
        fail("Cannot date the entry: ");
    // Compression and writing happen here. A failed zip_close leaves the archive open, which is
    // why fail can still read its error and discard it.
    if (zip_close(za) != 0) fail("Cannot write the archive: ");

    std::vector<std::uint8_t> bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) != 0 || zip_source_open(target) != 0) {
        zip_source_free(target);
        throw ZipError("Cannot read the written archive");
    }
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    // Checked after the source is closed and freed, so this throw leaves nothing behind.
    if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) throw ZipError("Cannot read the written archive");
    return bytes;
}

std::vector<std::uint8_t> ReadFirstZipEntry(std::span<const std::uint8_t> archive, std::size_t maxBytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) throw ZipError("Cannot read the archive: " + ErrorText(&error));
    std::unique_ptr<zip_t, ArchiveCloser> za(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!za) {
        // A failed open does not take over the source; after a successful one the archive frees
        // it.
        zip_source_free(source);
        throw ZipError("Not a ZIP archive: " + ErrorText(&error));
    }
    zip_error_fini(&error);
    if (zip_get_num_entries(za.get(), 0) < 1) throw ZipError("The archive has no entry");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ZipError(std::string("Cannot read the archive's first entry: ") + zip_strerror(za.get()));
    // Tested before the buffer is allocated, so an announced size cannot force a huge allocation.
    // With a cap of 100, an entry of 100 bytes passes and one of 101 throws.
    if (st.size > maxBytes)
        throw ZipError("The archive's entry of " + std::to_string(st.size) + " bytes exceeds the cap of " +
                       std::to_string(maxBytes));
    // Declared after za, so it is destroyed first and the entry is closed before its archive is
    // discarded.
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za.get(), 0, 0));
    if (!file) throw ZipError(std::string("Cannot open the archive's first entry: ") + zip_strerror(za.get()));
    std::vector<std::uint8_t> content(static_cast<std::size_t>(st.size));
    std::size_t filled = 0;
    // One zip_fread may deliver less than was asked for, so reading goes on until the buffer is
    // full. A return of 0 means the data ended early, which the size check after the loop reports.
    while (filled < content.size()) {
        const zip_int64_t n = zip_fread(file.get(), content.data() + filled, content.size() - filled);
        if (n < 0) throw ZipError(std::string("The archive's entry is damaged: ") + zip_file_strerror(file.get()));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled != content.size()) throw ZipError("The archive's entry is shorter than it says");
    // More bytes than the directory announced: the entry is damaged (and never grows past the cap).
    std::uint8_t extra;
    if (zip_fread(file.get(), &extra, 1) > 0) throw ZipError("The archive's entry is longer than it says");
    return content;
}

}  // namespace Qor::ResourceManagement
