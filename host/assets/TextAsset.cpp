/*
 * Registers the text asset type with the reflection registry during static initialization.
 */
#include "host/assets/TextAsset.h"

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kTextAsset = RegisterType<TextAsset>("Host.TextAsset").Base<Asset>().Module("Host");
}

TextAsset::~TextAsset() = default;

}  // namespace Host
