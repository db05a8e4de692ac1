// Clients for the stand-in services' tests: cpp-httplib clients that trust only the set's own
// authority and a started set over plain HTTP (bytes no client would send go by RawExchange,
// host/testing/ListenThread.h).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "host/testing/ListenThread.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

inline std::unique_ptr<httplib::Client> ClientFor(const std::string& baseUrl, const std::string& caFile) {
    auto client = std::make_unique<httplib::Client>(baseUrl);
    if (!caFile.empty()) client->set_ca_cert_path(caFile.c_str());
    client->enable_server_certificate_verification(true);
    // Paths go out as the test wrote them, escapes included.
    client->set_url_encode(false);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

inline std::unique_ptr<httplib::Client> ClientFor(const ServiceServer& server, const std::string& caFile) {
    return ClientFor(server.Url(), caFile);
}

// A started set over plain HTTP; none (with the reason as a test failure) when it cannot start.
inline std::unique_ptr<ServiceSet> StartPlainSet(const std::string& signingKey) {
    ServiceSetSettings settings;
    settings.tls = false;
    settings.signingKey = signingKey;
    auto set = std::make_unique<ServiceSet>(settings);
    std::string error;
    if (!set->Start(error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return set;
}

}  // namespace Host::Testing::Services
