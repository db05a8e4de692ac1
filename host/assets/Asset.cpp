/*
 * Registers Asset for reflection with Object as its base, and defines its destructor.
 */
#include "host/assets/Asset.h"

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kAsset = RegisterType<Asset>("Host.Asset").Base<Object>().Module("Host");
}

Asset::~Asset() = default;

}  // namespace Host
