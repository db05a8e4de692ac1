// Qor::MsgRegistry: the message catalogue of the game-server connection: every message type of the
// catalogues registered with it, by its short name's id (a 32-bit hash), with a factory of new
// empty messages. Filled from the generated descriptors; process-wide, like those. Any thread:
// each thread reads a copy of the catalogue of its own, renewed after a registration, and keeps
// a few spent messages of each type for its next parses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
class Message;
}  // namespace google::protobuf

namespace Qor {

// Owner of a received message: a small one the registry made goes back to the calling thread's
// spare messages of its type, anything else is deleted.
struct MsgDeleter {
    MsgDeleter() = default;
    MsgDeleter(std::uint32_t id, bool recycle) : id(id), recycle(recycle) {}
    // From the owner of a message made elsewhere (a test's, a copy): deleted as usual.
    template <typename T>
    MsgDeleter(std::default_delete<T>) {}
    void operator()(const google::protobuf::Message* message) const;

    std::uint32_t id = 0;
    bool recycle = false;
};

class MsgRegistry {
public:
    using MsgPtr = std::unique_ptr<const google::protobuf::Message, MsgDeleter>;
    // Spare messages kept per type and thread.
    static constexpr std::size_t SparePerType = 8;

    // hash = hash * 131 + unit over the name's UTF-16 code units, modulo 2^32.
    static std::uint32_t HashName(std::string_view shortName);

    // Registers every message type of the file (nested ones too). A type whose id another
    // registered type already has is refused with an error line; false when any was refused.
    static bool Register(const google::protobuf::FileDescriptor* file);
    static bool Register(const google::protobuf::Descriptor* type);
    // The id of a registered short name; std::out_of_range for one not registered.
    static std::uint32_t GetId(std::string_view shortName);
    // A new empty message of the id's type; std::out_of_range for an id not registered.
    static std::unique_ptr<google::protobuf::Message> Create(std::uint32_t id);
    // A message of the id's type to parse into: a spare one (holding a former content, which a
    // parse replaces) or a new one; its owner recycles it once `recycle` is set on its deleter.
    // std::out_of_range for an id not registered.
    static MsgPtr Acquire(std::uint32_t id);
    static bool Contains(std::uint32_t id);
};

}  // namespace Qor
