// The tests' stand-in services: a started set of them whose services file (written to `folder`)
// the client of the running host uses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "host/testing/services/ServiceSet.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace Vyn::Testing {

inline void UseLoopbackServices(const Host::Testing::Services::ServiceSetSettings& settings, const std::string& folder,
                                std::unique_ptr<Host::Testing::Services::ServiceSet>& set) {
    set = std::make_unique<Host::Testing::Services::ServiceSet>(settings);
    std::string error;
    ASSERT_TRUE(set->Start(error)) << error;
    const std::string path = folder + "/services.json";
    ASSERT_TRUE(set->WriteServicesFile(path, error)) << error;
    auto file = ServicesFile::Load(path, error);
    ASSERT_TRUE(file) << error;
    ServicesFile::Use(std::move(*file));
}

}  // namespace Vyn::Testing
