/*
 * Reads an error answer's JSON into a type and a message of printable ASCII, leaving a field empty
 * when the answer lacks it, and joins them, with the HTTP status in place of a missing type, into
 * one line of text.
 */
#include "platform/kinesis/ServiceRefusal.h"

#include "host/base/Json.h"
#include "host/net/WebRequest.h"

namespace Platform::Kinesis {

namespace {

constexpr std::size_t kMaxMessage = 200;

// The text with every byte outside printable ASCII as '?', cut at `max` characters.
std::string Printable(const std::string& text, std::size_t max) {
    std::string out = text.substr(0, max);
    // Where char is signed, bytes from 0x80 up are negative and meet the first test; where it is
    // unsigned, they meet the second.
    for (char& c : out)
        if (c < ' ' || c > '~') c = '?';
    return out;
}

}  // namespace

std::string ServiceRefusal::Text(long status) const {
    std::string text = type.empty() ? "status " + std::to_string(status) : type;
    if (!message.empty()) text += ": " + message;
    return text;
}

ServiceRefusal ReadRefusal(const Host::WebRequest& web) {
    ServiceRefusal refusal;
    const auto answer = Host::ParseJson(web.Text(), nullptr, {.maxBytes = 64u << 10, .maxDepth = 8});
    if (!answer || !answer->is_object()) return refusal;
    if (const auto type = answer->find("__type"); type != answer->end() && type->is_string()) {
        // Some answers name the type with its namespace ("com.example#ExpiredTokenException").
        const std::string full = type->get<std::string>();
        // Without a '#', find returns npos and npos + 1 wraps to 0, so the whole name is kept.
        refusal.type = Printable(full.substr(full.find('#') + 1), kMaxMessage);
    }
    // When both spellings hold a string, "Message" is read last and wins.
    for (const char* key : {"message", "Message"})
        if (const auto message = answer->find(key); message != answer->end() && message->is_string())
            refusal.message = Printable(message->get<std::string>(), kMaxMessage);
    return refusal;
}

}  // namespace Platform::Kinesis
