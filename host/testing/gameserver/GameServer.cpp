#include "host/testing/gameserver/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <unordered_map>

#include "host/base/Base64.h"
#include "host/testing/gameserver/GameCatalogue.pb.h"

namespace Host::Testing {

namespace {

constexpr int kKeyLength = 16;
constexpr std::size_t kMaxWrappedKey = 1024;

EVP_PKEY* Key(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

void PutLength(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLength(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

EVP_CIPHER_CTX* NewCtr(const std::uint8_t* key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key, key) == 1) return ctx;
    EVP_CIPHER_CTX_free(ctx);
    return nullptr;
}

bool Crypt(EVP_CIPHER_CTX* ctx, std::uint8_t* data, std::size_t size) {
    int written = 0;
    return size == 0 || (EVP_EncryptUpdate(ctx, data, &written, data, static_cast<int>(size)) == 1 &&
                         written == static_cast<int>(size));
}

std::string Base64Of(const BIGNUM* number) {
    Host::Bytes bytes(static_cast<std::size_t>(BN_num_bytes(number)));
    BN_bn2bin(number, bytes.data());
    return Host::Base64::Encode(bytes);
}

// The catalogue's types by id.
const std::unordered_map<std::uint32_t, const google::protobuf::Message*>& Catalogue() {
    static const auto catalogue = [] {
        std::unordered_map<std::uint32_t, const google::protobuf::Message*> map;
        const google::protobuf::FileDescriptor* file = brask::loopback::Hello::descriptor()->file();
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* type = file->message_type(i);
            map.emplace(LoopbackMessageId(type->name()),
                        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type));
        }
        return map;
    }();
    return catalogue;
}

Host::Bytes EncodeMessage(const google::protobuf::Message& message) {
    const std::string body = message.SerializeAsString();
    Host::Bytes bytes(4 + body.size());
    PutLength(bytes.data(), LoopbackMessageId(message.GetDescriptor()->name()));
    std::memcpy(bytes.data() + 4, body.data(), body.size());
    return bytes;
}

}  // namespace

std::uint32_t LoopbackMessageId(const std::string& shortName) {
    std::uint32_t hash = 0;
    for (unsigned char c : shortName) hash = hash * 131u + c;
    return hash;
}

struct LoopbackGameServer::Session {
    int fd = -1;
    int id = 0;
    std::atomic<bool> keyed{false};
    std::atomic<bool> open{true};
    std::mutex sendLock;
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;
    ~Session() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
        if (fd >= 0) ::close(fd);
    }
    void Shut() {
        open = false;
        ::shutdown(fd, SHUT_RDWR);
    }
};

LoopbackGameServer::LoopbackGameServer(LoopbackGameServerSettings settings) : settings_(settings) {}

LoopbackGameServer::~LoopbackGameServer() {
    Stop();
    EVP_PKEY_free(Key(key_));
}

bool LoopbackGameServer::Start(std::string& error) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(settings_.rsaBits));
    if (!key) {
        error = "cannot make the RSA pair";
        return false;
    }
    key_ = key;
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
        BN_free(n);
        error = "cannot read the public key";
        return false;
    }
    publicKey_ =
        "<RSAKeyValue><Modulus>" + Base64Of(n) + "</Modulus><Exponent>" + Base64Of(e) + "</Exponent></RSAKeyValue>";
    BN_free(n);
    BN_free(e);

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(settings_.port));
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::string("cannot listen: ") + std::strerror(errno);
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void LoopbackGameServer::Stop() {
    if (stopping_.exchange(true)) return;
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(lock_);
        for (auto& session : sessions_) session->Shut();
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
    std::lock_guard lock(lock_);
    sessions_.clear();
}

void LoopbackGameServer::SetObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(lock_);
    observer_ = std::move(observer);
}

void LoopbackGameServer::Observe(const std::string& line) {
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(lock_);
        observer = observer_;
    }
    if (observer) observer(line);
}

void LoopbackGameServer::AcceptLoop() {
    while (!stopping_) {
        pollfd poll{listenFd_, POLLIN, 0};
        if (::poll(&poll, 1, 50) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto session = std::make_shared<Session>();
        session->fd = fd;
        std::lock_guard lock(lock_);
        session->id = nextSession_++;
        sessions_.push_back(session);
        threads_.emplace_back([this, session] { Serve(session); });
    }
}

namespace {
// Reads exactly `size` bytes; false at the end of the stream, on an error or once `open` is cleared.
bool ReadExact(int fd, std::uint8_t* out, std::size_t size, const std::atomic<bool>& open) {
    std::size_t got = 0;
    while (got < size) {
        if (!open) return false;
        pollfd poll{fd, POLLIN, 0};
        const int ready = ::poll(&poll, 1, 50);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t n = ::recv(fd, out + got, size - got, 0);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool LoopbackGameServer::Exchange(Session& session) {
    std::uint8_t header[4];
    if (!ReadExact(session.fd, header, 4, session.open)) return false;
    const std::uint32_t length = GetLength(header);
    if (length == 0 || length > kMaxWrappedKey) return false;
    Host::Bytes wrapped(length);
    if (!ReadExact(session.fd, wrapped.data(), length, session.open)) return false;

    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(Key(key_), nullptr);
    std::uint8_t clientKey[512];
    std::size_t clientKeyLength = sizeof clientKey;
    const bool unwrapped =
        ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1 &&
        EVP_PKEY_decrypt(ctx, clientKey, &clientKeyLength, wrapped.data(), wrapped.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!unwrapped || clientKeyLength != kKeyLength) {
        Observe("session " + std::to_string(session.id) + ": key exchange refused");
        return false;
    }
    std::uint8_t serverKey[kKeyLength];
    if (RAND_bytes(serverKey, kKeyLength) != 1) return false;
    std::uint8_t answer[4 + kKeyLength];
    PutLength(answer, kKeyLength);
    std::memcpy(answer + 4, serverKey, kKeyLength);
    EVP_CIPHER_CTX* wrap = NewCtr(clientKey);
    const bool sealed = wrap && Crypt(wrap, answer + 4, kKeyLength);
    EVP_CIPHER_CTX_free(wrap);
    session.encrypt = NewCtr(serverKey);
    session.decrypt = NewCtr(serverKey);
    if (!sealed || !session.encrypt || !session.decrypt) return false;
    {
        std::lock_guard lock(session.sendLock);
        if (!WriteAll(session.fd, answer, sizeof answer)) return false;
    }
    session.keyed = true;
    changed_.notify_all();
    Observe("session " + std::to_string(session.id) + ": keyed");
    return true;
}

void LoopbackGameServer::Serve(const std::shared_ptr<Session>& session) {
    if (Exchange(*session)) {
        std::uint8_t header[4];
        while (ReadExact(session->fd, header, 4, session->open)) {
            const std::uint32_t length = GetLength(header);
            if (length > settings_.maxFrame) {
                Observe("session " + std::to_string(session->id) + ": frame of " + std::to_string(length) +
                        " bytes refused");
                break;
            }
            Host::Bytes body(length);
            if (!ReadExact(session->fd, body.data(), length, session->open)) break;
            if (!Crypt(session->decrypt, body.data(), body.size())) break;
            if (body.size() < 4) {
                Observe("session " + std::to_string(session->id) + ": message without id");
                continue;
            }
            OnMessage(*session, GetLength(body.data()), body.data() + 4, body.size() - 4);
            if (!session->open) break;
        }
    }
    session->keyed = false;
    session->open = false;
    ::shutdown(session->fd, SHUT_RDWR);
    Observe("session " + std::to_string(session->id) + ": closed");
    changed_.notify_all();
}

void LoopbackGameServer::OnMessage(Session& session, std::uint32_t id, const std::uint8_t* body, std::size_t size) {
    const auto& catalogue = Catalogue();
    const auto found = catalogue.find(id);
    std::unique_ptr<google::protobuf::Message> message;
    if (found != catalogue.end()) {
        message.reset(found->second->New());
        if (!message->ParseFromArray(body, static_cast<int>(size))) message.reset();
    }
    const std::string name = message ? message->GetDescriptor()->name() : std::string();
    {
        std::lock_guard lock(lock_);
        received_.push_back(Received{session.id, id, name, Host::Bytes(body, body + size)});
    }
    changed_.notify_all();
    Observe("session " + std::to_string(session.id) + ": received " +
            (name.empty() ? "unknown id " + std::to_string(id) : name) + " (" + std::to_string(size) + " bytes)");
    if (!message) return;

    std::unique_ptr<google::protobuf::Message> ack;
    if (const auto* hello = dynamic_cast<const brask::loopback::Hello*>(message.get())) {
        auto answer = std::make_unique<brask::loopback::HelloAck>();
        answer->set_greeting("hello " + hello->name());
        answer->set_session(static_cast<std::uint32_t>(session.id));
        ack = std::move(answer);
    } else if (const auto* echo = dynamic_cast<const brask::loopback::Echo*>(message.get())) {
        auto answer = std::make_unique<brask::loopback::EchoAck>();
        answer->set_seq(echo->seq());
        answer->set_data(echo->data());
        ack = std::move(answer);
    } else {
        return;
    }
    switch (answer_.load()) {
        case Answer::Ack: {
            Host::Bytes payload{0};
            const Host::Bytes bytes = EncodeMessage(*ack);
            payload.insert(payload.end(), bytes.begin(), bytes.end());
            SendFrame(session, payload);
            Observe("session " + std::to_string(session.id) + ": answered " + ack->GetDescriptor()->name());
            break;
        }
        case Answer::Hold: break;
        case Answer::Close: session.Shut(); break;
        case Answer::Garbage: {
            Host::Bytes junk(64);
            RAND_bytes(junk.data(), static_cast<int>(junk.size()));
            SendFrame(session, junk);
            break;
        }
    }
}

bool LoopbackGameServer::SendFrame(Session& session, const Host::Bytes& payload) {
    Host::Bytes frame(4 + payload.size());
    PutLength(frame.data(), static_cast<std::uint32_t>(payload.size()));
    if (!payload.empty()) std::memcpy(frame.data() + 4, payload.data(), payload.size());
    std::lock_guard lock(session.sendLock);
    if (!session.keyed || !session.open) return false;
    if (!Crypt(session.encrypt, frame.data() + 4, payload.size())) return false;
    return WriteAll(session.fd, frame.data(), frame.size());
}

std::vector<std::shared_ptr<LoopbackGameServer::Session>> LoopbackGameServer::Keyed() const {
    std::vector<std::shared_ptr<Session>> keyed;
    std::lock_guard lock(lock_);
    for (const auto& session : sessions_)
        if (session->keyed && session->open) keyed.push_back(session);
    return keyed;
}

int LoopbackGameServer::Push(const google::protobuf::Message& message, bool compress) {
    const Host::Bytes bytes = EncodeMessage(message);
    Host::Bytes payload;
    if (compress) {
        uLongf size = compressBound(static_cast<uLong>(bytes.size()));
        payload.resize(1 + size);
        payload[0] = 1;
        if (compress2(payload.data() + 1, &size, bytes.data(), static_cast<uLong>(bytes.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            return 0;
        payload.resize(1 + size);
    } else {
        payload.push_back(0);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    const int sent = SendPayload(payload);
    Observe("pushed " + message.GetDescriptor()->name() + (compress ? " compressed" : "") + " to " +
            std::to_string(sent) + " session(s)");
    return sent;
}

int LoopbackGameServer::SendPayload(const Host::Bytes& payload) {
    int sent = 0;
    for (const auto& session : Keyed())
        if (SendFrame(*session, payload)) ++sent;
    return sent;
}

int LoopbackGameServer::SendGarbage(std::size_t size) {
    Host::Bytes junk(size);
    if (size > 0) RAND_bytes(junk.data(), static_cast<int>(size));
    int sent = 0;
    for (const auto& session : Keyed())
        if (SendFrame(*session, junk)) ++sent;
    return sent;
}

void LoopbackGameServer::CloseSessions() {
    std::lock_guard lock(lock_);
    for (const auto& session : sessions_) session->Shut();
}

int LoopbackGameServer::KeyedSessions() const {
    return static_cast<int>(Keyed().size());
}

std::vector<LoopbackGameServer::Received> LoopbackGameServer::ReceivedMessages() const {
    std::lock_guard lock(lock_);
    return received_;
}

bool LoopbackGameServer::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool LoopbackGameServer::WaitForKeyed(int count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (KeyedSessions() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace Host::Testing
