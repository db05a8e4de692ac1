// Host::ShaderVariantCollection: a packaged list of shader variants to compile ahead of drawing, so
// that the first frame that needs them does not hitch. Headless, so nothing is compiled: WarmUp
// counts its calls for callers and tests. A collection file under Resources/ is a data asset
// {"asset": "Host.ShaderVariantCollection", "fields": {}}. Main thread.
#pragma once

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class ShaderVariantCollection : public DataAsset {
public:
    ShaderVariantCollection() = default;
    ~ShaderVariantCollection() override;

    // Compiles every variant of the collection (blocking).
    void WarmUp();
    // Whether WarmUp has run on this collection since it was loaded.
    bool isWarmedUp() const { return warmUpCount_ > 0; }
    int warmUpCount() const { return warmUpCount_; }

private:
    HOST_REFLECTED;
    int warmUpCount_ = 0;
};

}  // namespace Host
