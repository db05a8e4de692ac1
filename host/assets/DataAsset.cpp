/*
 * Registers the base type of data assets and builds one from a JSON document. The "asset" member
 * picks a registered type, an object of that type is created, and its "fields" are then filled in
 * through reflection.
 */
#include "host/assets/DataAsset.h"

#include <nlohmann/json.hpp>

#include "host/base/Log.h"
#include "host/reflect/TypeRegistration.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

namespace {
const TypeRegistration kDataAsset = RegisterType<DataAsset>("Host.DataAsset").Base<Asset>().Module("Host");
}

DataAsset::~DataAsset() = default;

std::shared_ptr<DataAsset> DataAsset::Read(const nlohmann::json& doc, const std::string& file,
                                           ReferenceResolver& refs) {
    // The document is const, so operator[] needs the key to exist; Resources checks for it in
    // MarkedKind before calling.
    const nlohmann::json& name = doc["asset"];
    const TypeInfo* base = TypeRegistry::Of<DataAsset>();
    const TypeInfo* type = name.is_string() ? TypeRegistry::Find(name.get<std::string>()) : nullptr;
    if (!type || !base || !type->IsAssignableTo(*base) || !type->CanCreate()) {
        Log::Warning("Unknown data asset type " + name.dump() + " in " + file);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset(type->CreateAs<DataAsset>());
    SerialContext ctx{&refs, file};
    auto fields = doc.find("fields");
    try {
        // dynamic_cast<void*> gives the start of the whole object, which is what a reader working
        // from the derived type's description needs. A document without "fields" passes a null
        // value.
        ReadStoredFields(*type, dynamic_cast<void*>(asset.get()), fields != doc.end() ? *fields : nlohmann::json(),
                         ctx);
    } catch (const std::exception& e) {
        // A failing after-load step is the type's fault; the fields read so far stay.
        Log::Exception(e);
    }
    return asset;
}

}  // namespace Host
