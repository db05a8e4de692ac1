// Qor::MsgRegistry: the message catalogue of the game-server connection: every message type of the
// catalogues registered with it, by its short name's id (a 32-bit hash), with a factory of new
// empty messages. Filled from the generated descriptors; process-wide, like those. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
class Message;
}  // namespace google::protobuf

namespace Qor {

class MsgRegistry {
public:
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
    static bool Contains(std::uint32_t id);
};

}  // namespace Qor
