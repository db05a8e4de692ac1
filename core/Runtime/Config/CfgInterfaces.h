// Cfg::H::ICfg, ICC, IConfigSerializable, IConfigContainer and Cfg::IO::IBinaryReadWriteable: the
// interfaces of generated text-table rows and records. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"

namespace Cfg::IO {

class BinaryReaderWithStringTable;

// A record read from the binary form of a text table.
class IBinaryReadWriteable {
public:
    virtual ~IBinaryReadWriteable() = default;
    virtual void Read(BinaryReaderWithStringTable& reader) = 0;
};

}  // namespace Cfg::IO

namespace Cfg::H {

// One row of a tab-separated text table.
class ICfg {
public:
    virtual ~ICfg() = default;
    virtual std::int32_t Id() const = 0;
    virtual const std::unordered_map<std::string, Host::Any>& Kvs() const = 0;
    virtual void PreInitialize(std::int32_t rowIndex, const std::vector<std::string>& cells,
                               const std::vector<std::string>& headers) = 0;
    virtual void Initialize(std::int32_t rowIndex, const std::vector<std::string>& cells) = 0;
    virtual void AfterInitialize() = 0;
    virtual Host::Any Get(std::string_view key) const = 0;
};

class ICC {
public:
    virtual ~ICC() = default;
    virtual void Initialize(const std::unordered_map<std::string, Host::Any>& values) = 0;
};

class IConfigSerializable : public ICC, public IO::IBinaryReadWriteable {};
class IConfigContainer : public ICfg, public IO::IBinaryReadWriteable {};

}  // namespace Cfg::H
