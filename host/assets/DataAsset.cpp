#include "host/assets/DataAsset.h"

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kDataAsset = RegisterType<DataAsset>("Host.DataAsset").Base<Asset>().Module("Host");
}

DataAsset::~DataAsset() = default;

}  // namespace Host
