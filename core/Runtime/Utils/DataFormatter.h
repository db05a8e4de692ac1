// Qor::DataFormatter: binary files of registered serialisable objects. Files may arrive in downloaded
// bundles, so only types registered as serialisable are read, with bounded counts, lengths and depth.
// Serialize on any thread; Deserialize on the main thread (it loads through the resource facade).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"

namespace Qor {

// Data that is not a file of this format, or that names a type it may not hold.
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFormatter {
public:
    // Writes `o` to `savePath` (replacing the file); nothing when `o` is null or the path empty.
    // A type that is not registered as serialisable throws SerializationException; the file is
    // closed before any failure reaches the caller.
    template <typename T>
    static void Serialize(T* o, const std::string& savePath) {
        if (!o || savePath.empty()) return;
        if constexpr (std::is_polymorphic_v<T>)
            Serialize(Host::Instance{Host::TypeRegistry::Of(typeid(*o)), dynamic_cast<void*>(o)}, savePath);
        else
            Serialize(Host::Instance{Host::TypeRegistry::Of(typeid(T)), o}, savePath);
    }
    static void Serialize(Host::Instance o, const std::string& savePath);

    // The object held by the packaged text asset `filePath` when it is a T, else null. A missing
    // asset throws ArgumentNullException (after the loader's error line); damaged data throws
    // SerializationException.
    template <typename T>
    static std::unique_ptr<T> Deserialize(std::string_view filePath) {
        return ReadAs<T>(&ReadAsset, filePath);
    }

    // What the two operations above write and read.
    static std::string ToBytes(Host::Instance o);
    template <typename T>
    static std::unique_ptr<T> FromBytes(std::string_view bytes) {
        return ReadAs<T>(&ReadBytes, bytes);
    }

private:
    // Makes a new object of the stored type into the caller's owner; the result points at it as
    // that type.
    using Create = std::function<void*(const Host::TypeInfo& type)>;
    template <typename T>
    static Create Creator(std::unique_ptr<T>& out) {
        return [&out](const Host::TypeInfo& type) -> void* {
            out = type.CreateAs<T>();
            if constexpr (std::is_polymorphic_v<T>)
                return out ? dynamic_cast<void*>(out.get()) : nullptr;
            else
                return out.get();
        };
    }
    // `derived`: a stored type derived from `target` is taken too (the owner deletes through a
    // virtual destructor); otherwise only `target` itself.
    static void ReadAsset(std::string_view filePath, const Host::TypeInfo& target, bool derived, const Create& create);
    static void ReadBytes(std::string_view bytes, const Host::TypeInfo& target, bool derived, const Create& create);

    using Reader = void (*)(std::string_view, const Host::TypeInfo&, bool, const Create&);
    template <typename T>
    static std::unique_ptr<T> ReadAs(Reader read, std::string_view from) {
        std::unique_ptr<T> out;
        if (const Host::TypeInfo* target = Host::TypeRegistry::Of<T>())
            read(from, *target, std::has_virtual_destructor_v<T>, Creator<T>(out));
        return out;
    }
};

}  // namespace Qor
