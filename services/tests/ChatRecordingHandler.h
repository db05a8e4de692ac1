// The chat tests' app handler: writes each callback it gets, with its arguments, as one line.
#pragma once

#include <string>
#include <vector>

#include "services/Runtime/Chat/IChatClientHandler.h"

namespace Vyn::Testing {

using namespace Vyn::Chat;

// Writes each call it gets into the shared record.
class RecordingHandler : public IChatClientHandler {
public:
    explicit RecordingHandler(std::vector<std::string>& calls) : calls_(calls) {}
    void OnLogin(bool s, const std::string& m) override { Add("OnLogin", s, m); }
    void OnReLogin(bool s, const std::string& m) override { Add("OnReLogin", s, m); }
    void OnDisconnect() override { calls_.push_back("OnDisconnect"); }
    void OnSendMessageFailed(const ChatMessage&, const std::string& e) override {
        Add("OnSendMessageFailed", false, e);
    }
    void OnSendMessageComplete(const ChatMessage&) override { calls_.push_back("OnSendMessageComplete"); }
    void OnReceiveMessage(const ChatMessage& m) override {
        calls_.push_back("OnReceiveMessage " + m.from.value_or(""));
    }
    void OnEnterMucRoom(const std::string& r, bool s, const std::string& e) override {
        Add("OnEnterMucRoom " + r, s, e);
    }
    void OnReEnterMucRoom(const std::string& r, bool s, const std::string& e) override {
        Add("OnReEnterMucRoom " + r, s, e);
    }
    void OnLeaveMucRoom(const std::string& r, bool s, const std::string& e) override {
        Add("OnLeaveMucRoom " + r, s, e);
    }
    void OnGetMucRoomMember(const std::string&, const std::vector<MucRoomMemberInfo>&, bool,
                            const std::string&) override {}
    void OnHistoryMessage(const std::string& w, const std::vector<ChatMessage>& list, bool s,
                          const std::string& e) override {
        Add("OnHistoryMessage " + w + " " + Froms(list), s, e);
    }
    void OnReferenceMessage(const std::string& w, const std::vector<ChatMessage>& list, bool s,
                            const std::string& e) override {
        Add("OnReferenceMessage " + w + " " + Froms(list), s, e);
    }
    void OnStickyAnnouncementMessage(const std::string& w, const std::vector<StickyAnnounceMsg>& list, bool s,
                                     const std::string& e) override {
        std::string line = "OnStickyAnnouncementMessage " + w;
        for (const auto& m : list) line += " " + m.From + ">" + m.To + (m.AnnounceInfo ? "+payload" : "");
        Add(line, s, e);
    }
    void OnSessionUpdate(const std::vector<std::string>& ids) override {
        calls_.push_back("OnSessionUpdate [" + Joined(ids) + "]");
    }
    void OnSessionListUpdate() override { calls_.push_back("OnSessionListUpdate"); }
    void OnSessionListInit(bool s, const std::string& m) override { Add("OnSessionListInit", s, m); }
    void OnSendMessageFailedWithError(const ChatMessage&, const ChatError*) override {}
    void OnSendMessageFailedWithMute(const ChatMessage&, const std::string& e, const ChatError* error) override {
        Add(error ? "OnSendMessageFailedWithMute error" : "OnSendMessageFailedWithMute", false, e);
    }
    void OnActiveBlackList(bool, bool, const std::string&) override {}
    void OnGetBlackListCallBack(bool s, const std::vector<std::string>& list, const std::string& m) override {
        Add("OnGetBlackListCallBack [" + Joined(list) + "]", s, m);
    }
    void OnSetBlackListCallBack(bool s, const std::vector<std::string>& list, const std::string& m) override {
        Add("OnSetBlackListCallBack [" + Joined(list) + "]", s, m);
    }
    void OnGetStrangerSwitchCallBack(bool s, bool on, const std::string& m) override {
        Add(on ? "OnGetStrangerSwitchCallBack on" : "OnGetStrangerSwitchCallBack off", s, m);
    }
    void OnSetStrangerSwitchCallBack(bool s, bool on, const std::string& m) override {
        Add(on ? "OnSetStrangerSwitchCallBack on" : "OnSetStrangerSwitchCallBack off", s, m);
    }

private:
    static std::string Joined(const std::vector<std::string>& list) {
        std::string out;
        for (const auto& item : list) out += (out.empty() ? "" : ",") + item;
        return out;
    }
    static std::string Froms(const std::vector<ChatMessage>& list) {
        std::vector<std::string> froms;
        for (const auto& m : list) froms.push_back(m.from.value_or("-"));
        return "[" + Joined(froms) + "]";
    }
    void Add(const std::string& name, bool success, const std::string& message) {
        calls_.push_back(name + (success ? " true " : " false ") + message);
    }
    std::vector<std::string>& calls_;
};

}  // namespace Vyn::Testing
