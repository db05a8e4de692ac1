// The mail service: one mailbox per character token, behind the mail client's endpoints. Every
// request must carry a character token the gateway issued as bearer and "client_id" in its query;
// parameters are read from the query, then from the form (url-encoded or multipart). Ids outside
// the mailbox are left out of the answers; failures are the server's scripts.
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>

#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

std::optional<std::string> Param(const RecordedRequest& request, std::string_view name) {
    if (auto value = request.Query(name)) return value;
    return FieldValue(request.form, name);
}

std::string Required(const RecordedRequest& request, std::string_view name) {
    auto value = Param(request, name);
    if (!value) throw BadRequest("missing field '" + std::string(name) + "'");
    return *value;
}

std::int64_t Number(const std::string& text, std::string_view name) {
    try {
        std::size_t used = 0;
        const std::int64_t value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw BadRequest("'" + std::string(name) + "' is not a number");
}

// A comma-separated id list; empty text gives none.
std::vector<std::int64_t> Ids(const RecordedRequest& request, std::string_view name) {
    std::vector<std::int64_t> ids;
    const std::string text = Required(request, name);
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        ids.push_back(Number(text.substr(start, comma - start), name));
        start = comma + 1;
    }
    return ids;
}

json Brief(const LoopbackMail& mail) {
    return {{"brief", mail.brief},
            {"has_attachment", mail.hasAttachment},
            {"mail_content_id", mail.contentId},
            {"base",
             {{"nmid", mail.nmid},
              {"flags", mail.flags},
              {"type", 0},
              {"box_id", mail.boxId},
              {"group_id", ""},
              {"relation_id", 0},
              {"create_time", mail.createTime},
              {"expire_after", 0},
              {"head", {{"from", mail.from}, {"to", mail.to}, {"subject", mail.subject}}}}}};
}

LoopbackMail* Find(LoopbackMailbox& box, std::int64_t id) {
    const auto it =
        std::find_if(box.mails.begin(), box.mails.end(), [&](const LoopbackMail& m) { return m.nmid == id; });
    return it == box.mails.end() ? nullptr : &*it;
}

}  // namespace

void ServiceSet::PutMail(const std::string& characterToken, LoopbackMail mail) {
    std::lock_guard lock(mutex_);
    auto& box = mailboxes_[characterToken];
    if (LoopbackMail* old = Find(box, mail.nmid)) {
        *old = std::move(mail);
        return;
    }
    box.mails.push_back(std::move(mail));
    std::sort(box.mails.begin(), box.mails.end(),
              [](const LoopbackMail& a, const LoopbackMail& b) { return a.nmid < b.nmid; });
}

void ServiceSet::SetMailGroups(const std::string& characterToken, std::vector<std::string> rooms) {
    std::lock_guard lock(mutex_);
    mailboxes_[characterToken].groups = std::move(rooms);
}

void ServiceSet::SetMailPullLimit(const std::string& characterToken, int limit) {
    std::lock_guard lock(mutex_);
    mailboxes_[characterToken].pullLimit = limit;
}

std::optional<LoopbackMailbox> ServiceSet::MailboxOf(const std::string& characterToken) const {
    std::lock_guard lock(mutex_);
    const auto it = mailboxes_.find(characterToken);
    if (it == mailboxes_.end()) return std::nullopt;
    return it->second;
}

void ServiceSet::AddMail(ServiceServer& server) {
    // Runs `answer` on the token's mailbox, under the set's lock, once the request names the client
    // and its bearer is a character token (failures are the server's scripts: FailNext, Answer).
    using Answer = std::function<json(const RecordedRequest&, LoopbackMailbox&)>;
    auto route = [this, &server](const char* method, const char* path, Answer answer) {
        server.On(method, path, [this, answer](const RecordedRequest& request) {
            if (request.Query("client_id").value_or("").empty()) throw BadRequest("missing query field 'client_id'");
            if (!IsCharacterToken(request.Bearer()))
                return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
            std::lock_guard lock(mutex_);
            return JsonAnswer(answer(request, mailboxes_[request.Bearer()]));
        });
    };
    route("GET", "/info", [](const RecordedRequest&, LoopbackMailbox&) { return json{{"service", "loopback mail"}}; });
    route("GET", "/mail/nmid", [](const RecordedRequest&, LoopbackMailbox& box) {
        json ids = json::array();
        for (const auto& m : box.mails) ids.push_back(m.nmid);
        return json{{"error_code", 0}, {"nmids", ids}};
    });
    route("GET", "/mail/brief", [](const RecordedRequest& request, LoopbackMailbox& box) {
        json info = json::array();
        for (const std::int64_t id : Ids(request, "nmids"))
            if (const LoopbackMail* m = Find(box, id)) info.push_back(Brief(*m));
        return json{{"info", info}};
    });
    route("GET", "/mail/status", [](const RecordedRequest& request, LoopbackMailbox& box) {
        json status = json::array();
        for (const std::int64_t id : Ids(request, "nmids"))
            if (const LoopbackMail* m = Find(box, id)) status.push_back({{"nmid", m->nmid}, {"flags", m->flags}});
        return json{{"mail_status", status}};
    });
    route("GET", "/mail/polling", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const auto latest = Param(request, "latest_nmid");
        const std::int64_t after = latest ? Number(*latest, "latest_nmid") : 0;
        json fresh = json::array();
        for (const auto& m : box.mails)
            if (m.nmid > after) fresh.push_back(m.nmid);
        json reply = {{"copied_nmids", json::array()}, {"new_nmids", fresh}, {"lost_nmids", json::array()}};
        if (box.pullLimit > 0) reply["mail_brief_pull_limit"] = box.pullLimit;
        return reply;
    });
    route("GET", "/mail/group/list", [](const RecordedRequest&, LoopbackMailbox& box) {
        return json{{"mail_group_list", box.groups}};
    });
    route("GET", "/mail/content", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const LoopbackMail* m = Find(box, Number(Required(request, "nmid"), "nmid"));
        if (!m || m->contentId != Number(Required(request, "mail_content_id"), "mail_content_id"))
            return json{{"error_msg", "no such mail content"}};
        return json{{"body", m->body}, {"attr", m->attr}, {"extdata", m->extdata}};
    });
    const auto share = [](bool set) {
        return [set](const RecordedRequest& request, LoopbackMailbox& box) {
            const auto ids = Ids(request, "nmids");
            if (ids.empty() || ids.size() > 50) return json{{"error_code", 2}, {"error_msg", "1 to 50 ids"}};
            for (const std::int64_t id : ids)
                if (LoopbackMail* m = Find(box, id)) m->flags = set ? (m->flags | 4) : (m->flags & ~4);
            return json::object();
        };
    };
    route("PUT", "/mail/share", share(true));
    route("DELETE", "/mail/share", share(false));
    route("GET", "/mail/share", [](const RecordedRequest& request, LoopbackMailbox& box) {
        json info = json::array();
        for (const std::int64_t id : Ids(request, "nmids"))
            if (const LoopbackMail* m = Find(box, id); m && (m->flags & 4)) info.push_back(Brief(*m));
        return json{{"info", info}};
    });
    route("DELETE", "/mail", [](const RecordedRequest& request, LoopbackMailbox& box) {
        Required(request, "del_relation");
        Required(request, "gid_list");
        json removed = json::array();
        for (const std::int64_t id : Ids(request, "nmid_list"))
            if (Find(box, id)) {
                std::erase_if(box.mails, [&](const LoopbackMail& m) { return m.nmid == id; });
                removed.push_back(id);
            }
        return json{{"id_list", removed}};
    });
    route("DELETE", "/mail/box", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const std::int64_t boxId = Number(Required(request, "box_id"), "box_id");
        const bool reserve = Required(request, "reserve_unread_or_attachment_unfetched") == "True";
        std::erase_if(box.mails, [&](const LoopbackMail& m) {
            const bool keep = reserve && (!(m.flags & 1) || (m.hasAttachment && !(m.flags & 8)));
            return m.boxId == boxId && !keep;
        });
        return json::object();
    });
    route("PUT", "/mail/read", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const bool read = Required(request, "mark_read") == "true";
        if (LoopbackMail* m = Find(box, Number(Required(request, "nmid"), "nmid")))
            m->flags = read ? (m->flags | 1) : (m->flags & ~1);
        return json::object();
    });
    route("PUT", "/mail/read/mark", [](const RecordedRequest& request, LoopbackMailbox& box) {
        for (const std::int64_t id : Ids(request, "nmid_list"))
            if (LoopbackMail* m = Find(box, id)) m->flags |= 1;
        return json::object();
    });
    route("PUT", "/mail/move", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const auto target = static_cast<std::int32_t>(Number(Required(request, "box_id"), "box_id"));
        const std::int64_t seconds =
            Number(Required(request, "reset_expire_after_seconds"), "reset_expire_after_seconds");
        for (const std::int64_t id : Ids(request, "nmid_list"))
            if (LoopbackMail* m = Find(box, id)) m->boxId = target;
        if (seconds == 0) return json::object();
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        return json{{"expired_at", now + seconds * 1000}};
    });
    route("PUT", "/mail/copy", [](const RecordedRequest& request, LoopbackMailbox& box) {
        box.copies.push_back(Required(request, "from_game_id") + "|" + Required(request, "from_actual_type") + "|" +
                             Required(request, "from_actual_id") + "|" + Required(request, "from_timestamp"));
        return json::object();
    });
    route("POST", "/new/mail", [](const RecordedRequest& request, LoopbackMailbox& box) {
        const std::string payload = Required(request, "payload");
        Required(request, "bundle_id");
        const json parsed = json::parse(payload, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("receivers") || !parsed.contains("mail"))
            throw BadRequest("'payload' is not a mail");
        box.sent.push_back(payload);
        return json::object();
    });
}

}  // namespace Host::Testing::Services
