/*
 * Registers the collection as a data asset type and counts WarmUp calls, from which isWarmedUp
 * takes its answer.
 */
#include "host/render/ShaderVariantCollection.h"

namespace Host {

const TypeRegistration ShaderVariantCollection::reflection_ =
    RegisterType<ShaderVariantCollection>("Host.ShaderVariantCollection").Base<DataAsset>().Module("Host");

ShaderVariantCollection::~ShaderVariantCollection() = default;

void ShaderVariantCollection::WarmUp() {
    ++warmUpCount_;
}

}  // namespace Host
