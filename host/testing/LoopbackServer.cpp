/*
 * Runs a real HTTP or TLS server on a loopback port the system picks. Routes are added first, then
 * Start binds and hands the server to a listening thread. Held routes block inside their content
 * provider on a condition variable, and one flag, set by Release and guarded by the mutex, lets
 * them go on.
 */
#include "host/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "host/testing/ListenThread.h"

namespace Host::Testing {

namespace {

// A server made with a new P-256 key and a certificate for 127.0.0.1 signed by that key.
std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) throw std::runtime_error("cannot make a test certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extension added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until a day ahead, so a slightly different clock does not reject it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    // The address matches, so only the missing trust can make a client refuse it.
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        // X509_add_ext stores a copy, so the extension made here must still be freed.
        X509_add_ext(cert.get(), san, -1);
        X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers the fields set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) throw std::runtime_error("cannot sign a test certificate");
    // The server takes its own references.
    return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

}  // namespace

LoopbackServer::LoopbackServer(Kind kind)
    : kind_(kind), server_(kind == Kind::Http ? std::make_unique<httplib::Server>() : MakeSelfSignedServer()) {
    // One request per connection, so that a client's idle connection never keeps a server thread
    // (and the shutdown) waiting.
    server_->set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() {
    // Must come before the join: a handler still waiting on the condition would keep its server
    // thread from ending.
    Release();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::AddHeldRoute(const std::string& path, std::string body, std::size_t heldAfter) {
    auto shared = std::make_shared<const std::string>(std::move(body));
    // A limit past the end becomes the body size, which no offset reaches, so such a body is sent
    // without waiting.
    heldAfter = std::min(heldAfter, shared->size());
    server_->Get(path, [this, shared, heldAfter](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            shared->size(), "application/octet-stream",
            [this, shared, heldAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= heldAfter) {
                    std::unique_lock lock(mutex_);
                    released_.wait(lock, [this] { return isReleased_; });
                }
                // With 100 bytes held after 40, a first call for offset 0 and length 100 writes
                // bytes 0 to 39. The next call starts at 40, waits for Release, then writes the
                // remaining 60.
                const std::size_t end = offset < heldAfter ? std::min(offset + length, heldAfter) : offset + length;
                return sink.write(shared->data() + offset, std::min(end, shared->size()) - offset);
            });
    });
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // The flag is never reset, so requests made after a release are not held either.
        isReleased_ = true;
    }
    released_.notify_all();
}

bool LoopbackServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = StartListening(*server_);
    return true;
}

std::string LoopbackServer::Url(std::string_view path) const {
    const char* scheme = kind_ == Kind::Http ? "http" : "https";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string LoopbackServer::PatternBody(std::size_t size) {
    std::string body(size, '\0');
    // The i / 251 term shifts the plain 26-letter cycle: index 251 gives 1758 % 26 = 16, 'q',
    // where 7 * i alone would give 'p'. Misplaced chunks therefore show up in a comparison.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return body;
}

int LoopbackServer::ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port, which getsockname then reads back. The result stays
    // 0 if either call fails.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace Host::Testing
