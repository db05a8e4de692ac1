#include "services/Runtime/Core/DataBase/BufferedLogVfs.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Vyn {

namespace {

constexpr const char* kName = "vyn-buffered-log";
// The most a log holds back: a large batch goes out in writes of this size, which the system's file
// layer takes whole (it writes at most 128 KiB less a byte per call).
constexpr int kCapacity = 64 << 10;

sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

// A file opened through this layer: the system's own file follows it in the same allocation.
struct File {
    sqlite3_file base;  // Must come first: the library sees a File as its sqlite3_file.
    sqlite3_file* inner;
    // A write-ahead log: its consecutive writes are held in `buffer`, from `start` on.
    bool log;
    char* buffer;
    int used;
    sqlite3_int64 start;
    // The failure of a write held back, for the next write or sync to report.
    int failed;
    // A database's log, and a log's database, while both are open.
    File* linked;
};

constexpr std::size_t kInnerOffset = (sizeof(File) + 7) & ~std::size_t{7};

File* Of(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}
const sqlite3_io_methods* Inner(const File* f) {
    return f->inner->pMethods;
}

// Writes what is held; nothing held is nothing to do. A failure is also kept for the next write or
// sync, so that it reaches the library even where it came up in a call that can't report it.
int Flush(File* f) {
    if (f->used == 0) return SQLITE_OK;
    const int rc = Inner(f)->xWrite(f->inner, f->buffer, f->used, f->start);
    f->used = 0;
    if (rc != SQLITE_OK) f->failed = rc;
    return rc;
}

// The failure kept by Flush, once.
int TakeFailure(File* f) {
    const int rc = f->failed;
    f->failed = SQLITE_OK;
    return rc;
}

// What the database's log holds goes out before the database's shared index is published or its
// locks change, so that another connection that reads the log finds there the frames the index
// names, whether or not the commit was synced.
int FlushLog(File* database) {
    return database->linked && database->linked->log ? Flush(database->linked) : SQLITE_OK;
}

int Close(sqlite3_file* file) {
    File* f = Of(file);
    const int flushed = Flush(f);
    const int closed = Inner(f)->xClose(f->inner);
    sqlite3_free(f->buffer);
    f->buffer = nullptr;
    if (f->linked) f->linked->linked = nullptr;
    f->linked = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    File* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xRead(f->inner, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File* f = Of(file);
    if (const int rc = TakeFailure(f); rc != SQLITE_OK) return rc;
    if (!f->log) return Inner(f)->xWrite(f->inner, data, amount, offset);
    if (f->used > 0 && offset == f->start + f->used && amount <= kCapacity - f->used) {
        std::memcpy(f->buffer + f->used, data, static_cast<std::size_t>(amount));
        f->used += amount;
        return SQLITE_OK;
    }
    // Not the next bytes of the run, or more than fits: what is held goes first, in its order.
    if (const int rc = Flush(f); rc != SQLITE_OK) return TakeFailure(f);
    if (amount > kCapacity) return Inner(f)->xWrite(f->inner, data, amount, offset);
    if (!f->buffer) {
        f->buffer = static_cast<char*>(sqlite3_malloc(kCapacity));
        if (!f->buffer) return Inner(f)->xWrite(f->inner, data, amount, offset);
    }
    std::memcpy(f->buffer, data, static_cast<std::size_t>(amount));
    f->start = offset;
    f->used = amount;
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xTruncate(f->inner, size);
}

int Sync(sqlite3_file* file, int flags) {
    File* f = Of(file);
    Flush(f);
    if (const int rc = TakeFailure(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xSync(f->inner, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    File* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xFileSize(f->inner, size);
}

int Lock(sqlite3_file* file, int level) {
    File* f = Of(file);
    if (const int rc = FlushLog(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xLock(f->inner, level);
}
int Unlock(sqlite3_file* file, int level) {
    File* f = Of(file);
    if (const int rc = FlushLog(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xUnlock(f->inner, level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Inner(Of(file))->xCheckReservedLock(Of(file)->inner, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    File* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    if (const int rc = FlushLog(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xFileControl(f->inner, op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Inner(Of(file))->xSectorSize(Of(file)->inner);
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Inner(Of(file))->xDeviceCharacteristics(Of(file)->inner);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Inner(Of(file))->xShmMap(Of(file)->inner, region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    File* f = Of(file);
    if (const int rc = FlushLog(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xShmLock(f->inner, offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    File* f = Of(file);
    // Nothing reports a failure here: one that it hides comes back at the sync that ends the commit,
    // or at the log's next write (its file being in error).
    FlushLog(f);
    Inner(f)->xShmBarrier(f->inner);
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Inner(Of(file))->xShmUnmap(Of(file)->inner, deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    File* f = Of(file);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    return Inner(f)->xFetch(f->inner, offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Inner(Of(file))->xUnfetch(Of(file)->inner, offset, page);
}

// One table per version the system's files may have, so that nothing is offered that they lack.
constexpr sqlite3_io_methods Methods(int version) {
    return sqlite3_io_methods{version,
                              Close,
                              Read,
                              Write,
                              Truncate,
                              Sync,
                              FileSize,
                              Lock,
                              Unlock,
                              CheckReservedLock,
                              FileControl,
                              SectorSize,
                              DeviceCharacteristics,
                              ShmMap,
                              ShmLock,
                              ShmBarrier,
                              ShmUnmap,
                              Fetch,
                              Unfetch};
}
const sqlite3_io_methods kMethods[] = {Methods(1), Methods(2), Methods(3)};

bool IsOurs(const sqlite3_file* file) {
    for (const sqlite3_io_methods& methods : kMethods)
        if (file->pMethods == &methods) return true;
    return false;
}

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = Of(file);
    f->base.pMethods = nullptr;
    f->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kInnerOffset);
    f->log = (flags & SQLITE_OPEN_WAL) != 0;
    f->buffer = nullptr;
    f->used = 0;
    f->start = 0;
    f->failed = SQLITE_OK;
    f->linked = nullptr;
    const int rc = g_base->xOpen(g_base, name, f->inner, flags, outFlags);
    const sqlite3_io_methods* inner = f->inner->pMethods;
    if (rc != SQLITE_OK || !inner) {
        // The library closes only what says it is open.
        if (inner) inner->xClose(f->inner);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    const int version = inner->iVersion < 1 ? 1 : inner->iVersion > 3 ? 3 : inner->iVersion;
    f->base.pMethods = &kMethods[version - 1];
    if (f->log) {
        sqlite3_file* database = sqlite3_database_file_object(name);
        if (database && IsOurs(database)) {
            f->linked = Of(database);
            f->linked->linked = f;
        }
    }
    return SQLITE_OK;
}

}  // namespace

const char* BufferedLogVfs::Name() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base) throw std::runtime_error("SQLite has no file layer");
        // Everything but opening is the system's own, with its own data.
        g_vfs = *g_base;
        g_vfs.pNext = nullptr;
        g_vfs.zName = kName;
        g_vfs.szOsFile = static_cast<int>(kInnerOffset) + g_base->szOsFile;
        g_vfs.xOpen = Open;
        if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK)
            throw std::runtime_error("can't register " + std::string(kName));
    });
    return kName;
}

}  // namespace Vyn
