#include "core/Runtime/Net/MessageMgr.h"

#include <google/protobuf/descriptor.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Net/GameServer.h"
#include "core/Runtime/Net/MsgRegistry.h"
#include "core/Runtime/Net/NetMsgMgr.h"
#include "core/Runtime/Net/RetiredCallbacks.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace Qor {

using Net::Common::MemoryStreamPool;
using Net::Common::PooledMemoryStream;

namespace {

struct MessageHandler {
    const void* listener = nullptr;
    // On the heap, so that a callback running in a dispatch stays where it is while the list
    // changes (a handler may register or remove handlers).
    std::unique_ptr<const MessageMgr::Callback> callback;
};

struct CachedMsg {
    MessageMgr::MsgPtr msg;
    float cacheTime = 0;
};

std::atomic<bool> g_enableMessageLog{false};

struct State;
// The receive hook's work: the stream parsed, then the message dispatched to the state's handlers.
// Made in place in both hooks that do it (the state's own, and OnNetMsg where that is registered).
[[gnu::always_inline]] inline void OnStream(State& state, const NetMsgMgr::Stream& stream);

struct State {
    explicit State(Host::EngineContext& engine) : loop(engine.loop()) {
        m_MsgCache.reserve(MessageMgr::MsgMaxCacheCount);
        // Registered with the engine's queue, which this state lives as long as; the hook reaches
        // the work directly.
        NetMsgMgr::AddListener("MessageMgr", [this](const NetMsgMgr::Stream& stream) { OnStream(*this, stream); });
        GameServer::OnGatewayDisconnect().Add(this, [](Host::SocketError) { MessageMgr::ClearMsgCaChe(); });
        endOfFrame = loop.AddHook(Host::LoopPhase::EndOfFrame, Host::HookOrder::Routines, [this] {
            if (passPending) RunPass();
        });
    }
    ~State() {
        GameServer::OnGatewayDisconnect().RemoveAll(this);
        loop.RemoveHook(endOfFrame);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void RunPass();

    Host::PlayerLoop& loop;
    Host::PlayerLoop::HookId endOfFrame = 0;
    // By full name. Lists are never erased (Restart empties them), so that the look-up by type
    // below may keep pointers to them.
    std::unordered_map<std::string, std::vector<MessageHandler>> m_MsgHandlers;
    std::unordered_map<const google::protobuf::Descriptor*, std::vector<MessageHandler>*> m_HandlersByType;
    // The registry id of the type looked up last and its list: a stream of messages is mostly of a
    // few types, and the id comes with the message, where the type's descriptor takes a call.
    std::uint32_t m_LastId = 0;
    std::vector<MessageHandler>* m_LastHandlers = nullptr;
    // The message of the last dispatch from the receive hook, parsed into again by the next one
    // of its type: a stream of messages mostly holds a few types, and this saves the registry's
    // spare messages a round trip.
    MessageMgr::MsgPtr reusable;
    std::vector<CachedMsg> m_MsgCache;
    int MsgMaxCacheTime = MessageMgr::DefaultMsgMaxCacheTime;
    bool dispachingCachedMsg = false;
    bool passPending = false;
    // The callbacks removed while a dispatch runs (a handler may dispatch again), kept until the
    // outermost one ends: one of them may be running.
    RetiredCallbacks<MessageMgr::Callback> retired;
    MessageMgr::Filter LogMessageFilter;
};
Host::EngineLocal<State> g_state;

void Info(std::string_view text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}

std::uint32_t ReadId(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void RuntimeError() {
    const auto caught = Host::CaughtException::Of(std::current_exception(), Host::WithStackTrace{});
    D::Error("[MessageMgr] Runtime Error: " + caught.message + "\r\n" + caught.stackTrace);
}

// Removes the handlers of `list` that `drop` picks; during a dispatch their callbacks are kept.
template <typename Pick>
void RemoveHandlers(State& state, std::vector<MessageHandler>& list, Pick drop) {
    std::erase_if(list, [&](MessageHandler& handler) {
        if (!drop(handler)) return false;
        state.retired.Retire(std::move(handler.callback));
        return true;
    });
}

bool HasHandler(State& state, const std::string& name) {
    auto found = state.m_MsgHandlers.find(name);
    return found != state.m_MsgHandlers.end() && !found->second.empty();
}

// The handler list of the message's type, or none while its name has none.
std::vector<MessageHandler>* HandlersOf(State& state, const google::protobuf::Descriptor* type) {
    if (auto found = state.m_HandlersByType.find(type); found != state.m_HandlersByType.end()) return found->second;
    auto named = state.m_MsgHandlers.find(type->full_name());
    if (named == state.m_MsgHandlers.end()) return nullptr;
    state.m_HandlersByType.emplace(type, &named->second);
    return &named->second;
}

// The handler list of a message: by the registry's id of its type (set on every message the
// registry made; 0 for others) while that is the id looked up last, else by its type.
inline std::vector<MessageHandler>* HandlersOf(State& state, std::uint32_t id, const MessageMgr::Message& message) {
    if (id != 0 && id == state.m_LastId) return state.m_LastHandlers;
    std::vector<MessageHandler>* list = HandlersOf(state, message.GetDescriptor());
    if (id != 0 && list) {
        state.m_LastId = id;
        state.m_LastHandlers = list;
    }
    return list;
}

inline std::vector<MessageHandler>* HandlersOf(State& state, const MessageMgr::MsgPtr& message) {
    return HandlersOf(state, message.get_deleter().id, *message);
}

void State::RunPass() {
    passPending = false;
    // Cleared however the pass ends, so that a later registration can start the next one.
    struct Clear {
        State& state;
        ~Clear() { state.dispachingCachedMsg = false; }
    } clear{*this};
    const float now = Host::Time::RealtimeSinceStartup();
    for (std::size_t i = 0; i < m_MsgCache.size();) {
        CachedMsg& entry = m_MsgCache[i];
        const std::string& name = entry.msg->GetDescriptor()->full_name();
        if (now - entry.cacheTime >= static_cast<float>(MsgMaxCacheTime)) {
            D::Error("DropMsg：" + name);
            m_MsgCache.erase(m_MsgCache.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (HasHandler(*this, name)) {
            MessageMgr::MsgPtr message = std::move(entry.msg);
            m_MsgCache.erase(m_MsgCache.begin() + static_cast<std::ptrdiff_t>(i));
            Info("DispatchCachedMsg " + message->GetDescriptor()->full_name() + ".", "DispatchCachedMsg");
            MessageMgr::HandleMessage(std::move(message));
        } else {
            ++i;
        }
    }
}

// `reusable`, when of the message's type, is parsed into in place of a message of the registry.
[[gnu::always_inline]] inline MessageMgr::MsgPtr ParseStream(const std::shared_ptr<PooledMemoryStream>& stream,
                                                             MessageMgr::MsgPtr* reusable) {
    using MsgPtr = MessageMgr::MsgPtr;
    using Message = MessageMgr::Message;
    if (!stream) return nullptr;
    MsgPtr result;
    try {
        const auto data = stream->Data();
        if (data.size() < static_cast<std::size_t>(MessageMgr::MsgIDSize))
            throw std::runtime_error(Host::Format("message of {0} bytes has no id", data.size()));
        const std::uint32_t id = ReadId(data.data());
        MsgPtr message;
        if (reusable && *reusable && reusable->get_deleter().id == id) {
            message = std::move(*reusable);
            message.get_deleter().recycle = false;
        } else {
            message = MsgRegistry::Acquire(id);
        }
        const auto body = data.subspan(MessageMgr::MsgIDSize);
        // The registry's message is this layer's own until it is handed on.
        if (!const_cast<Message*>(message.get())->ParseFromArray(body.data(), static_cast<int>(body.size())))
            throw std::runtime_error("body of " + message->GetDescriptor()->full_name() + " does not parse");
        message.get_deleter().recycle = body.size() <= MessageMgr::RecycleBodySize;
        result = std::move(message);
    } catch (const std::exception&) {
        // A half-merged message is never handed on.
        RuntimeError();
    }
    MemoryStreamPool::Release(stream);
    return result;
}

// Calls the handlers of `list`, which is not empty, with the message.
[[gnu::always_inline]] inline void CallHandlers(State& state, std::vector<MessageHandler>& list,
                                                const MessageMgr::Message& message) {
    using Callback = MessageMgr::Callback;
    // The count is read again after every call: a handler may register or remove handlers, and
    // what it removes stays until the outermost dispatch ends.
    const RetiredCallbacks<Callback>::CallRun run(state.retired);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Callback* callback = list[i].callback.get();
        if (!callback || !*callback) continue;
        try {
            (*callback)(message);
        } catch (const std::exception& e) {
            D::Error(Host::Format("MsgName:{0} .{1}.", message.GetDescriptor()->full_name(), e.what()));
        }
    }
}

[[gnu::noinline, gnu::cold]] void LogReceived(const MessageMgr::Message& message) {
    MessageMgr::LogMessage("Receive " + message.GetDescriptor()->full_name() + " ", message, "cyan");
}

// Leaves `message` to the caller unless the cache took it.
[[gnu::always_inline]] inline void Dispatch(State& state, MessageMgr::MsgPtr& message) {
    if (MessageMgr::EnableMessageLog()) [[unlikely]]
        LogReceived(*message);
    std::vector<MessageHandler>* list = HandlersOf(state, message);
    if (!list || list->empty()) {
        MessageMgr::CacheMsg(std::move(message));
        return;
    }
    CallHandlers(state, *list, *message);
}

// The receive hook's work for any stream: parsed (into the message of the last dispatch when of
// its type), then dispatched; the message is kept for the next parse when small enough to recycle,
// and the one kept before goes to the registry's spares.
[[gnu::noinline]] void OnAnyStream(State& state, const NetMsgMgr::Stream& stream) {
    MessageMgr::MsgPtr message = ParseStream(stream, &state.reusable);
    if (!message) return;
    Dispatch(state, message);
    if (message && message.get_deleter().recycle) state.reusable = std::move(message);
}

[[gnu::noinline, gnu::cold]] void ReportUnparsed(const MessageMgr::Message& message) {
    try {
        throw std::runtime_error("body of " + message.GetDescriptor()->full_name() + " does not parse");
    } catch (const std::exception&) {
        RuntimeError();
    }
}

// Owns the message of a dispatch from the receive hook until it is kept again or handed on; one
// left to it at the end (a body too large to recycle, a throw) is deleted.
struct TakenMsg {
    MessageMgr::Message* message;
    std::uint32_t id;
    ~TakenMsg() {
        if (message) MsgDeleter(id, false)(message);
    }
    MessageMgr::MsgPtr Release(bool recycle) {
        return MessageMgr::MsgPtr(std::exchange(message, nullptr), MsgDeleter(id, recycle));
    }
};

// The receive hook's work. A stream of messages mostly holds a few types: a message of the type
// of the last dispatch is parsed into that dispatch's message, which is taken out of the state
// for the parse and the dispatch (a handler may pump again) and kept again after; the rest goes
// the general way.
[[gnu::always_inline]] inline void OnStream(State& state, const NetMsgMgr::Stream& stream) {
    if (!stream) return;
    const auto data = stream->Data();
    MessageMgr::MsgPtr& kept = state.reusable;
    if (data.size() < static_cast<std::size_t>(MessageMgr::MsgIDSize) || !kept ||
        kept.get_deleter().id != ReadId(data.data())) [[unlikely]]
        return OnAnyStream(state, stream);
    const std::uint32_t id = kept.get_deleter().id;
    // The registry's message is this layer's own until it is handed on.
    TakenMsg taken{const_cast<MessageMgr::Message*>(kept.release()), id};
    MessageMgr::Message& message = *taken.message;
    const auto body = data.subspan(MessageMgr::MsgIDSize);
    bool parsed = false;
    try {
        parsed = message.ParseFromArray(body.data(), static_cast<int>(body.size()));
        if (!parsed) [[unlikely]]
            ReportUnparsed(message);
    } catch (const std::exception&) {
        RuntimeError();
    }
    const bool recycle = body.size() <= MessageMgr::RecycleBodySize;
    MemoryStreamPool::Release(stream);
    // A half-merged message is never handed on.
    if (!parsed) [[unlikely]]
        return;
    if (MessageMgr::EnableMessageLog()) [[unlikely]]
        LogReceived(message);
    std::vector<MessageHandler>* list = HandlersOf(state, id, message);
    if (!list || list->empty()) [[unlikely]] {
        MessageMgr::CacheMsg(taken.Release(recycle));
        return;
    }
    CallHandlers(state, *list, message);
    if (!recycle) return;
    // One kept meanwhile (by a pump inside a handler) goes to the registry's spares.
    if (kept) [[unlikely]]
        kept.reset();
    kept.get_deleter() = MsgDeleter(id, true);
    kept.reset(std::exchange(taken.message, nullptr));
}

}  // namespace

void MessageMgr::Init() {
    g_state.Get();
}

Host::Event<float>& MessageMgr::MessageSent() {
    // Never destroyed: per-engine states that go at exit still remove their handlers from it.
    static auto* event = new Host::Event<float>();
    return *event;
}

void MessageMgr::MsgToStream(const Message& message, PooledMemoryStream& stream) {
    const std::uint32_t id = MsgRegistry::GetId(message.GetDescriptor()->name());
    const std::uint8_t idBytes[MsgIDSize] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                             static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
    stream.Write(idBytes);
    const std::size_t size = message.ByteSizeLong();
    message.SerializeWithCachedSizesToArray(stream.Extend(size));
}

const MessageMgr::Message& MessageMgr::Send(const Message& message) {
    Net::Common::PooledStreamScope stream;
    MsgToStream(message, *stream);
    if (EnableMessageLog()) LogMessage(Host::Format("send {0} ", ReadId(stream->GetBuffer())), message, "green");
    const float start = Host::Time::RealtimeSinceStartup();
    GameServer::Send(stream->Data(), static_cast<int>(stream->Length()), message);
    const float took = Host::Time::RealtimeSinceStartup() - start;
    MessageSent().Raise(took);
    return message;
}

MessageMgr::MsgPtr MessageMgr::StreamToMsg(const std::shared_ptr<PooledMemoryStream>& stream) {
    return ParseStream(stream, nullptr);
}

MessageMgr::MsgPtr MessageMgr::BytesToMsgByType(const Message& prototype, std::span<const std::uint8_t> bytes) {
    try {
        std::unique_ptr<Message> message(prototype.New());
        if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
            throw std::runtime_error("body of " + message->GetDescriptor()->full_name() + " does not parse");
        return MsgPtr(message.release());
    } catch (const std::exception&) {
        RuntimeError();
        return nullptr;
    }
}

void MessageMgr::RegisterMsg(const void* listener, const std::string& fullName, Callback callback) {
    if (!listener || !callback) {
        D::Error("MessageMgr.RegisterMsg Failed, Check Params [listener or hook], May be NULL.");
        return;
    }
    State* state = g_state.Get();
    if (!state) return;
    auto& list = state->m_MsgHandlers[fullName];
    bool found = false;
    RemoveHandlers(*state, list, [&](const MessageHandler& h) {
        // The first of the listener's (it has one at most).
        if (found || h.listener != listener) return false;
        found = true;
        return true;
    });
    list.push_back(MessageHandler{listener, std::make_unique<const Callback>(std::move(callback))});
    if (!state->dispachingCachedMsg) {
        state->dispachingCachedMsg = true;
        DispatchCachedMsg();
    }
}

void MessageMgr::UnregisterMsg(const void* listener) {
    State* state = g_state.Get();
    if (!state || !listener) return;
    for (auto& [name, list] : state->m_MsgHandlers)
        RemoveHandlers(*state, list, [listener](const MessageHandler& h) { return h.listener == listener; });
}

void MessageMgr::UnregisterMsg(const std::string& fullName, const void* listener) {
    State* state = g_state.Get();
    if (!state) return;
    auto found = state->m_MsgHandlers.find(fullName);
    if (found == state->m_MsgHandlers.end()) {
        D::Error("[MessageMgr] Unregister Message '" + fullName + "' handle not found");
        return;
    }
    RemoveHandlers(*state, found->second, [listener](const MessageHandler& h) { return h.listener == listener; });
}

void MessageMgr::HandleMessage(MsgPtr message) {
    if (!message) return;
    if (State* state = g_state.Get()) Dispatch(*state, message);
}

void MessageMgr::OnNetMsg(const std::shared_ptr<PooledMemoryStream>& stream) {
    if (State* state = g_state.Get())
        OnStream(*state, stream);
    else
        HandleMessage(StreamToMsg(stream));
}

void MessageMgr::CacheMsg(MsgPtr message) {
    State* state = g_state.Get();
    if (!state || !message) return;
    const float now = Host::Time::RealtimeSinceStartup();
    auto& cache = state->m_MsgCache;
    if (cache.size() >= static_cast<std::size_t>(MsgMaxCacheCount)) {
        Host::Log::Error("[MessageMgr] 消息队列已满，出现了覆盖老的没分发的消息的情况 dropedMsg:" +
                         cache[0].msg->GetDescriptor()->full_name() +
                         " addedMsg:" + message->GetDescriptor()->full_name());
        cache[0] = CachedMsg{std::move(message), now};
        return;
    }
    const std::string& name = message->GetDescriptor()->full_name();
    cache.push_back(CachedMsg{std::move(message), now});
    if (cache.size() > 150) Info(Host::Format("Cache Msg : {0} {1}", name, cache.size()), "CacheMsg");
}

void MessageMgr::DispatchCachedMsg() {
    if (State* state = g_state.Get()) state->passPending = true;
}

void MessageMgr::Restart() {
    if (State* state = g_state.Get())
        for (auto& [name, list] : state->m_MsgHandlers)
            RemoveHandlers(*state, list, [](const MessageHandler&) { return true; });
}

void MessageMgr::ClearMsgCaChe() {
    if (State* state = g_state.Get()) state->m_MsgCache.clear();
}

int MessageMgr::CachedCount() {
    State* state = g_state.Get();
    return state ? static_cast<int>(state->m_MsgCache.size()) : 0;
}

std::string MessageMgr::CachedName(int index) {
    State* state = g_state.Get();
    if (!state || index < 0 || index >= static_cast<int>(state->m_MsgCache.size())) return {};
    return state->m_MsgCache[static_cast<std::size_t>(index)].msg->GetDescriptor()->full_name();
}

std::string MessageMgr::GetMsgName(const Message& message, bool fullName) {
    return fullName ? message.GetDescriptor()->full_name() : message.GetDescriptor()->name();
}

void MessageMgr::LogMessage(std::string_view title, const Message& message, std::string_view colour) {
    State* state = g_state.Peek();
    if (state && state->LogMessageFilter && !state->LogMessageFilter(message)) return;
    D* d = D::I();
    if (!d) return;
    DExtensions::Log(
        *d, "<color=" + std::string(colour) + ">" + std::string(title) + message.ShortDebugString() + "</color>",
        "LogMessage");
}

bool MessageMgr::EnableMessageLog() {
    return g_enableMessageLog.load();
}

void MessageMgr::SetEnableMessageLog(bool enable) {
    g_enableMessageLog = enable;
}

void MessageMgr::SetLogMessageFilter(Filter filter) {
    if (State* state = g_state.Get()) state->LogMessageFilter = std::move(filter);
}

int MessageMgr::MsgMaxCacheTime() {
    State* state = g_state.Get();
    return state ? state->MsgMaxCacheTime : DefaultMsgMaxCacheTime;
}

void MessageMgr::SetMsgMaxCacheTime(int seconds) {
    if (State* state = g_state.Get()) state->MsgMaxCacheTime = seconds;
}

}  // namespace Qor
