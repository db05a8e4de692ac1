// Vyn::BufferedLogVfs: the file layer the chat history opens its databases through. It is the
// system's own, except that the write-ahead log's writes are gathered: the library writes each page
// of a commit to the log as two small writes (a frame header, then the page), thousands of calls for
// a large batch, which cost more than the sync that ends the commit. Here a run of consecutive writes
// is kept in memory and goes to the file in one write before anything that depends on it: a sync
// (so that a commit is durable exactly when it was before), a read, a size, a truncation, a close, a
// file control, a write elsewhere, or once 64 KiB are held. The database file itself and the other
// files are written as they come. Any thread; a file is used by one connection at a time.
#pragma once

namespace Vyn {

class BufferedLogVfs {
public:
    // The registered name to open a database with (sqlite3_open_v2's last argument); registered on
    // first use, never as the default. Throws std::runtime_error when the library has no file layer.
    static const char* Name();
};

}  // namespace Vyn
