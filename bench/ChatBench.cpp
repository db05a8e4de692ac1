// The chat wire: writing and reading one chat envelope, and dispatching 10,000 inbound chat
// stanzas through the chat engine (peek, parse, convert, the handler), in stanzas per second,
// beside nlohmann::ordered_json parsing the same 10,000 texts alone, in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/IChatClientHandler.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/Chat/UserStructs/WsChatRecords.h"
#include "services/Runtime/Chat/WsChatManager.h"

namespace {

using namespace Vyn::Chat;

// Both 10,000-text benchmarks loop over this count and report items from it, so their rates can be
// set side by side. BM_ChatEnvelopeDecode reads the text at index 1, so it must stay at 2 or more.
constexpr int kStanzas = 10000;

// Counts the messages it is told of.
class CountingHandler : public IChatClientHandler {
public:
    // Nothing resets this. BM_ChatDispatch10000 makes a new handler on each call, because the
    // library may call a benchmark function several times with growing iteration counts and each
    // call checks its own total.
    long received = 0;
    void OnLogin(bool, const std::string&) override {}
    void OnReLogin(bool, const std::string&) override {}
    void OnDisconnect() override {}
    void OnSendMessageFailed(const ChatMessage&, const std::string&) override {}
    void OnSendMessageComplete(const ChatMessage&) override {}
    // The one callback that does anything. The others are empty, so the handler adds next to
    // nothing to the dispatch time.
    void OnReceiveMessage(const ChatMessage&) override { ++received; }
    void OnEnterMucRoom(const std::string&, bool, const std::string&) override {}
    void OnReEnterMucRoom(const std::string&, bool, const std::string&) override {}
    void OnLeaveMucRoom(const std::string&, bool, const std::string&) override {}
    void OnGetMucRoomMember(const std::string&, const std::vector<MucRoomMemberInfo>&, bool,
                            const std::string&) override {}
    void OnHistoryMessage(const std::string&, const std::vector<ChatMessage>&, bool, const std::string&) override {}
    void OnReferenceMessage(const std::string&, const std::vector<ChatMessage>&, bool, const std::string&) override {}
    void OnStickyAnnouncementMessage(const std::string&, const std::vector<StickyAnnounceMsg>&, bool,
                                     const std::string&) override {}
    void OnSessionUpdate(const std::vector<std::string>&) override {}
    void OnSessionListUpdate() override {}
    void OnSessionListInit(bool, const std::string&) override {}
    void OnSendMessageFailedWithError(const ChatMessage&, const ChatError*) override {}
    void OnSendMessageFailedWithMute(const ChatMessage&, const std::string&, const ChatError*) override {}
    void OnActiveBlackList(bool, bool, const std::string&) override {}
    void OnGetBlackListCallBack(bool, const std::vector<std::string>&, const std::string&) override {}
    void OnSetBlackListCallBack(bool, const std::vector<std::string>&, const std::string&) override {}
    void OnGetStrangerSwitchCallBack(bool, bool, const std::string&) override {}
    void OnSetStrangerSwitchCallBack(bool, bool, const std::string&) override {}
};

// A room message as the proxy pushes one.
WsChatMessage<WsChatMessageContent> Envelope(int i) {
    WsChatMessageContent content;
    content.ChatType = MsgType::PeerToGroup;
    // Distinct for each i, like the publish time, Tid and MessageId, so no two of the 10,000
    // stanzas are repeats of one another.
    content.Dbid = 100000 + i;
    content.MessagePublishTime = 1'700'000'000'000 + i;
    content.Tid = i;
    // There are 50 senders over 5 rooms. As 5 divides 50, a sender stays in one room: i = 7 and i
    // = 57 both give c7 in room-2.
    content.SenderJid = "gateway2|g1:1.0|c" + std::to_string(i % 50) + "@chat.example";
    content.ReceiveJid = "room-" + std::to_string(i % 5) + "@muc.chat.example";
    // The body is itself JSON text, put together by hand. The two adjacent literals join before
    // the first +, so the number lands inside the "content" string and the last literal must close
    // every brace the first two opened.
    content.Body = R"({"payloadTypeInString":"text","payloadTypeInEnum":0,"meta":null,"textPayloadValue":)"
                   R"({"payloadTypeInString":"text","payloadTypeInEnum":0,"content":"see you at the gate in five )" +
                   std::to_string(i) + R"(","sourceLanguage":"en","contentTranslated":null},"source":"player"})";
    WsChatMessage<WsChatMessageContent> envelope;
    envelope.Type = WsChatMessageType::Chat;
    envelope.MessageId = "m" + std::to_string(i);
    envelope.Success = true;
    envelope.Result = std::move(content);
    return envelope;
}

const std::vector<std::string>& Stanzas() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. Callers fetch it before their timed loop, which keeps the 10,000 encodings out of the
    // measurement.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kStanzas; ++i) out.push_back(Envelope(i).ToJson());
        return out;
    }();
    return texts;
}

void BM_ChatEnvelopeEncode(benchmark::State& state) {
    // Built once outside the loop, so only ToJson is timed.
    const auto envelope = Envelope(1);
    for (auto _ : state) benchmark::DoNotOptimize(envelope.ToJson());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatEnvelopeEncode);

void BM_ChatEnvelopeDecode(benchmark::State& state) {
    // Index 1 is the text of Envelope(1), the same message BM_ChatEnvelopeEncode writes, so the
    // two benchmarks cover both directions of one envelope.
    const std::string text = Stanzas()[1];
    for (auto _ : state) benchmark::DoNotOptimize(WsChatMessage<WsChatMessageContent>::FromJson(text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatEnvelopeDecode);

void BM_ChatDispatch10000(benchmark::State& state) {
    Bench::TheHost("chat-bench");
    auto handler = std::make_shared<CountingHandler>();
    // The handler is global state, so it is installed before the first stanza and taken out again
    // at the end. The local pointer keeps it alive for reading its count after the loop.
    GlobalValues::SetExternalChatHandler(handler);
    WsChatManager* manager = WsChatManager::Instance();
    // This account is none of the senders c0 to c49, so every stanza comes from somebody else.
    manager->_currentLoginJid = "gateway2|g1:1.0|me@chat.example";
    const auto& texts = Stanzas();
    for (auto _ : state)
        for (const std::string& text : texts) manager->OnReceiveStanza(text);
    // Each pass must deliver every stanza by the time the loop ends: 3 iterations need 30,000
    // calls. A dropped stanza, or one delivered later, marks the run as failed instead of giving a
    // flattering rate.
    if (handler->received != static_cast<long>(state.iterations()) * kStanzas) state.SkipWithError("lost messages");
    GlobalValues::SetExternalChatHandler(nullptr);
    // Items are single stanzas, not passes, so the report reads in stanzas per second.
    state.SetItemsProcessed(state.iterations() * kStanzas);
}
BENCHMARK(BM_ChatDispatch10000)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonParse10000(benchmark::State& state) {
    const auto& texts = Stanzas();
    // Only the parse and the destruction of the resulting document are timed. There is no
    // conversion to a message and no handler, so the gap to BM_ChatDispatch10000 is what the
    // engine adds around its parsing.
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetItemsProcessed(state.iterations() * kStanzas);
}
BENCHMARK(BM_OrderedJsonParse10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
