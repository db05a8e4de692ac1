// Host::Testing::ContentFixture: a HostFixture whose packaged folder is a fresh temporary folder,
// so that a test writes exactly the content files it reads.
#pragma once

#include <string>

#include "host/testing/HostFixture.h"

namespace Host::Testing {

class ContentFixture : public HostFixture {
protected:
    EngineOptions Options() const override;

public:
    // The packaged folder of the running host.
    std::string ContentDir() const { return TempDir() + "/content"; }
    // Writes `text` to `relative` under the packaged folder, creating folders on the way.
    void WriteContent(const std::string& relative, const std::string& text) const;
};

}  // namespace Host::Testing
