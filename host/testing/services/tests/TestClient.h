// Clients for the stand-in services' tests: cpp-httplib clients that trust only the set's own
// authority, a raw socket for bytes no client would send, and a started set over plain HTTP.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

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

// Sends `bytes` to 127.0.0.1:`port` and gives what comes back until the server closes; `endError`
// gets how the reading ended: 0 at the end of the stream, else the error (ECONNRESET for a reset).
inline std::string RawExchange(int port, const std::string& bytes, int* endError = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(n));
        if (endError) *endError = n < 0 ? errno : 0;
    }
    ::close(fd);
    return reply;
}

}  // namespace Host::Testing::Services
