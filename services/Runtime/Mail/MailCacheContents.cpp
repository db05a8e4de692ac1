// The mail cache's contents: the current character's box index, the mails read or saved so far, the
// biggest mail id, and every change the mail service makes after a reply. Each change ends with a
// queued write of the index; mail files are written from a copy taken when they are queued.
#include <algorithm>
#include <unordered_set>

#include "host/base/Format.h"
#include "services/Runtime/Mail/MailCacheRun.h"
#include "services/Runtime/Mail/SDKMailImplement.h"
#include "services/Runtime/Mail/Tool/MailTool.h"

namespace Vyn {

using MailCacheDetail::Error;
using MailCacheDetail::Info;
using MailCacheDetail::Run;

namespace {

// Callers get a reference in either case and need no null check.
Run& State() {
    // Process-wide: the stand-in for calls made while no host runs; no run keeps what it holds.
    static Run none;
    auto run = MailCacheDetail::TheRun();
    return run ? *run : none;
}

std::string MailFileName(std::int64_t mailId) {
    return "mail_" + std::to_string(mailId);
}

// A linear scan, as entries are ordered by time rather than by id.
bool Lists(const std::vector<BoxMailIdEntry>& entries, std::int64_t mailId) {
    return std::any_of(entries.begin(), entries.end(), [&](const BoxMailIdEntry& e) { return e.MailId == mailId; });
}

void EraseId(std::vector<BoxMailIdEntry>& entries, std::int64_t mailId) {
    std::erase_if(entries, [&](const BoxMailIdEntry& e) { return e.MailId == mailId; });
}

// A mail without a base gets time 0 and flags 0, which sorts it behind mails with a positive time.
BoxMailIdEntry EntryOf(const MailData& mail) {
    return {mail.MailId(), mail.Base ? mail.Base->CreateTime : 0, mail.Base ? mail.Base->Flags : 0, mail.HasAttachment};
}

// The held mail leaves memory and its file is deleted through the writer's queue, after any write of
// it still queued (so no queued write brings it back).
void DropMail(std::int64_t mailId, std::int32_t boxId) {
    State().mails.erase(mailId);
    // The empty second member makes this task a deletion instead of a write.
    MailCacheManager::QueueTask({MailCacheManager::GetMailCachingDataPath(MailFileName(mailId), boxId), {}});
}

// The path is built from the mail id and the box id together, so a mail that changes box must be
// dropped under its old box before it is queued under the new one.
void QueueMailFile(const MailData& mail) {
    MailCacheManager::QueueTask({MailCacheManager::GetMailCachingDataPath(MailFileName(mail.MailId()), mail.BoxId()),
                                 MailCacheManager::Graph(mail)});
}

}  // namespace

// ---- the box index ----

BoxMailIdList& MailCacheManager::LoadBoxMailIDList() {
    Run& run = State();
    if (!run.index) {
        const std::string path = GetCachingDataPath(MailBoxCacheKey, true);
        auto read = path.empty() ? std::nullopt : DeserializeObject<BoxMailIdList>(path);
        run.index = read ? std::move(*read) : BoxMailIdList();
    }
    return *run.index;
}

// Forces a fresh read of the index. References and iterators obtained from LoadBoxMailIDList
// earlier are invalid afterwards.
void MailCacheManager::UpdateBoxMailIDList() {
    Run& run = State();
    run.index.reset();
    // The biggest id polled is this character's: the previous one's would hide lower-numbered mails.
    run.biggestMailId = 0;
    // Looks at the first entry of each box, which SaveBoxMailIDList made the newest one. With
    // first ids 105 in one box and 230 in another, the result is 230.
    for (const auto& [box, entries] : LoadBoxMailIDList())
        if (!entries.empty()) run.biggestMailId = std::max(run.biggestMailId, entries.front().MailId);
}

// Sorts the boxes, raises the biggest id and queues the write. Methods that add entries leave them
// unsorted at the end of the box, so a batch of changes has to finish here.
void MailCacheManager::SaveBoxMailIDList() {
    Run& run = State();
    auto& index = LoadBoxMailIDList();
    for (auto& [box, entries] : index) {
        // Newest first. The stable sort leaves mails with equal times in their present order, so
        // paging does not shuffle them between saves.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const BoxMailIdEntry& a, const BoxMailIdEntry& b) { return a.CreateTime > b.CreateTime; });
        // The value only grows here: if mail 230 is removed and 105 comes first, max(230, 105)
        // stays 230.
        if (!entries.empty()) run.biggestMailId = std::max(run.biggestMailId, entries.front().MailId);
    }
    QueueTask({GetCachingDataPath(MailBoxCacheKey, true), Graph(index)});
}

// Changes memory only; the caller saves the index. A box id not seen before gets a new list, and a
// mail already listed keeps its existing entry, with the new values ignored.
void MailCacheManager::AddBoxMailID(std::int64_t mailId, std::int32_t boxId, double createTime, std::int32_t flags,
                                    std::int32_t attachment) {
    auto& entries = LoadBoxMailIDList()[boxId];
    if (Lists(entries, mailId)) return;
    entries.push_back({mailId, createTime, flags, attachment});
}

// Takes the mail out of the index in memory alone: the held mail, its file and the saved index are
// left as they are. A box that loses its last mail stays as an empty list.
void MailCacheManager::RemoveBoxMailID(std::int64_t mailId, std::int32_t boxId) {
    auto& index = LoadBoxMailIDList();
    const auto it = index.find(boxId);
    if (it == index.end()) {
        Info("[MailCacheManager] RemoveBoxMailID faild,boxId is null");
        return;
    }
    EraseId(it->second, mailId);
}

// Scans boxes in ascending id order and returns the first one that lists the mail.
std::int32_t MailCacheManager::GetBoxID(std::int64_t mailId) {
    for (const auto& [box, entries] : LoadBoxMailIDList())
        if (Lists(entries, mailId)) return box;
    return BoxIdNotFound;
}

// Uses find instead of operator[], so asking about an unknown box does not create it.
bool MailCacheManager::CheckMailIDIsExistInCache(std::int64_t mailId, std::int32_t boxId) {
    const auto& index = LoadBoxMailIDList();
    const auto it = index.find(boxId);
    return it != index.end() && Lists(it->second, mailId);
}

std::vector<std::int64_t> MailCacheManager::LoadAllBoxMailIDList() {
    std::vector<std::int64_t> ids;
    for (const auto& [box, entries] : LoadBoxMailIDList())
        for (const auto& e : entries) ids.push_back(e.MailId);
    return ids;
}

// Empty boxes are left out. A box with three mails of which one is read gives unread 2 and total
// 3.
std::vector<BoxInfo> MailCacheManager::GetBoxInfo() {
    std::vector<BoxInfo> out;
    for (const auto& [box, entries] : LoadBoxMailIDList()) {
        if (entries.empty()) continue;
        const auto unread = std::count_if(entries.begin(), entries.end(),
                                          [](const BoxMailIdEntry& e) { return !MailData::IsRead(e.Flags); });
        out.push_back({box, static_cast<std::int32_t>(unread), static_cast<std::int32_t>(entries.size())});
    }
    return out;
}

std::vector<std::int64_t> MailCacheManager::GetMailIdsWithNeedUpdateStatus() {
    std::vector<std::int64_t> ids;
    for (const auto& [box, entries] : LoadBoxMailIDList())
        for (const auto& e : entries) {
            // An unread mail is never settled. A read one is settled once its attachment is taken,
            // or when Attachment is neither 0 nor 2: read and not taken with Attachment 1 is left
            // out, with 0 or 2 it is returned.
            const bool settled = MailData::IsRead(e.Flags) &&
                                 (MailData::IsGetAttachment(e.Flags) || (e.Attachment != 0 && e.Attachment != 2));
            if (!settled) ids.push_back(e.MailId);
        }
    return ids;
}

// Returns up to `pageNumber` ids that follow `startMailId`, which is itself excluded. For entries
// 9, 7, 5, 3, a start of 7 and a count of 2 give 5, 3.
std::vector<std::int64_t> MailCacheManager::GetMailIDListWith(std::int32_t boxId, std::int64_t startMailId,
                                                              std::int32_t pageNumber) {
    const auto& index = LoadBoxMailIDList();
    const auto it = index.find(boxId);
    if (it == index.end()) {
        Info(Host::Format("[MailCacheManager] GetMailIDListWith faild,boxId query mail null,boxId:{0}", boxId));
        return {};
    }
    const auto& entries = it->second;
    auto from =
        std::find_if(entries.begin(), entries.end(), [&](const BoxMailIdEntry& e) { return e.MailId == startMailId; });
    // A start id the box does not list means the beginning, so 0 fetches the first page if no mail
    // has that id. If the start is the last entry, the result is empty.
    from = from == entries.end() ? entries.begin() : from + 1;
    std::vector<std::int64_t> ids;
    // The size is cast to a signed type so that a negative count gives an empty page; an unsigned
    // comparison would treat it as a huge limit.
    for (; from != entries.end() && static_cast<std::int64_t>(ids.size()) < pageNumber; ++from)
        ids.push_back(from->MailId);
    return ids;
}

// Does not load the index, unlike the other getters here, so the value reflects the last
// UpdateBoxMailIDList or SaveBoxMailIDList.
std::int64_t MailCacheManager::GetBiggestMailID() {
    return State().biggestMailId;
}

// Groups items by the box that lists their mail. Groups appear in order of first occurrence and
// items keep their order: with 4 and 5 in box 1 and 8 in box 2, the input 4, 8, 5 gives box 1 with
// 4, 5 and box 2 with 8.
template <typename T>
std::vector<std::pair<std::int32_t, std::vector<T>>> MailCacheManager::ParseSameBoxMailIds(
    const std::vector<T>* items, const std::function<std::int64_t(const T&)>& mailIdConvert,
    const std::function<void(std::int64_t)>& noneBoxFoundCallback) {
    std::vector<std::pair<std::int32_t, std::vector<T>>> groups;
    if (!items || items->empty()) return groups;
    if (!mailIdConvert) {
        Info("Can't parse same box mailIds while mailIdConvert is NULL.");
        return groups;
    }
    for (const T& item : *items) {
        const std::int64_t mailId = mailIdConvert(item);
        const std::int32_t box = GetBoxID(mailId);
        // An item without a box joins no group; the callback, if set, is told its id.
        if (box == BoxIdNotFound) {
            if (noneBoxFoundCallback) noneBoxFoundCallback(mailId);
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == box; });
        // insert returns an iterator into the vector as it is after growing, so `group` remains
        // usable on the next line.
        if (group == groups.end()) group = groups.insert(groups.end(), {box, {}});
        group->second.push_back(item);
    }
    return groups;
}

// The template body lives in this source file, so each item type used elsewhere needs an explicit
// instantiation like this one or it will not link.
template std::vector<std::pair<std::int32_t, std::vector<std::int64_t>>> MailCacheManager::ParseSameBoxMailIds(
    const std::vector<std::int64_t>*, const std::function<std::int64_t(const std::int64_t&)>&,
    const std::function<void(std::int64_t)>&);

// ---- mails ----

std::optional<std::vector<MailData>> MailCacheManager::LoadMails(std::int32_t boxId, std::int64_t startMailId,
                                                                 std::int32_t pageNumber) {
    const auto ids = GetMailIDListWith(boxId, startMailId, pageNumber);
    // None means the index has no mails for this page. A vector that is present can still be
    // shorter than the page, when some mail files do not read.
    if (ids.empty()) return std::nullopt;
    return LoadMails(ids, boxId);
}

// Looks in memory first, then in the mail's file, and collects the rest for a new request. The
// result holds copies in the requested order, without the mails that were not found. Callers
// changing a copy must store it back.
std::vector<MailData> MailCacheManager::LoadMails(const std::vector<std::int64_t>& mailIds, std::int32_t boxId) {
    Run& run = State();
    std::vector<MailData> result;
    if (mailIds.empty()) return result;
    std::vector<std::int64_t> toFetch;
    for (const std::int64_t id : mailIds) {
        if (const auto held = run.mails.find(id); held != run.mails.end()) {
            result.push_back(held->second);
            continue;
        }
        if (auto read = DeserializeObject<MailData>(GetMailCachingDataPath(MailFileName(id), boxId))) {
            // The copy for the result is taken first, since the next line moves the mail out of
            // `read`.
            result.push_back(*read);
            run.mails[id] = std::move(*read);
            continue;
        }
        toFetch.push_back(id);
    }
    if (toFetch.empty()) return result;
    // A mail with neither a held copy nor a readable file leaves the index, which is saved, and is
    // then requested again through GetMailBrief. It is not part of this call's result.
    auto& index = LoadBoxMailIDList();
    if (const auto it = index.find(boxId); it != index.end()) {
        const std::unordered_set<std::int64_t> gone(toFetch.begin(), toFetch.end());
        std::erase_if(it->second, [&](const BoxMailIdEntry& e) { return gone.count(e.MailId) != 0; });
    }
    SaveBoxMailIDList();
    if (auto* mail = SDKMailImplement::Instance()) mail->GetMailBrief(toFetch, nullptr, 0, std::nullopt, false, false);
    return result;
}

// Drops ids the box does not list before loading, so that LoadMails neither looks for their files
// nor requests them.
std::vector<MailData> MailCacheManager::LoadMailsPublic(const std::vector<std::int64_t>& mailIds, std::int32_t boxId) {
    std::vector<std::int64_t> listed;
    for (const std::int64_t id : mailIds)
        if (CheckMailIDIsExistInCache(id, boxId)) listed.push_back(id);
    if (listed.empty()) return {};
    return LoadMails(listed, boxId);
}

// Looks in memory only and reads no file, so null does not mean the mail is absent from the cache.
// The pointer goes stale when DropMail erases the mail.
const MailData* MailCacheManager::HeldMail(std::int64_t mailId) {
    Run& run = State();
    const auto it = run.mails.find(mailId);
    return it == run.mails.end() ? nullptr : &it->second;
}

// Holds the mail, lists it if it is new and queues its file. The index file is not written here;
// MoveMail, for one, saves it once after all its mails.
void MailCacheManager::SaveMail(const MailData& mail) {
    State().mails[mail.MailId()] = mail;
    AddBoxMailID(mail.MailId(), mail.BoxId(), mail.Base ? mail.Base->CreateTime : 0, mail.Base ? mail.Base->Flags : 0,
                 mail.HasAttachment);
    QueueMailFile(mail);
}

// Replaces the held mail and its file but not the index entry. When flags change, the entry has to
// be updated as well, as UpdateMailFlags does.
void MailCacheManager::UpdateMail(const MailData& mail) {
    State().mails[mail.MailId()] = mail;
    QueueMailFile(mail);
}

void MailCacheManager::RemoveMail(const std::vector<std::int64_t>* mailIds) {
    if (!mailIds || mailIds->empty()) return;
    auto& index = LoadBoxMailIDList();
    for (const std::int64_t id : *mailIds) {
        const std::int32_t box = GetBoxID(id);
        // An id in no box is logged and skipped, which also covers the second occurrence of an id
        // given twice.
        if (box == BoxIdNotFound) {
            Info(Host::Format("[MailCacheManager] Failed remove mail,mailId: {0} is not found", id));
            continue;
        }
        EraseId(index[box], id);
        DropMail(id, box);
    }
    SaveBoxMailIDList();
}

void MailCacheManager::RemoveMailWithBoxId(std::int32_t boxId) {
    auto& index = LoadBoxMailIDList();
    const auto it = index.find(boxId);
    if (it == index.end()) {
        Info(Host::Format("[MailCacheManager] RemoveMailWithBoxId faild,boxId query mail null,boxId:{0}", boxId));
        return;
    }
    // Iterates over a copy, because EraseId shrinks the real vector and would invalidate the
    // loop's iterators.
    const auto entries = it->second;
    for (const auto& e : entries) {
        EraseId(it->second, e.MailId);
        DropMail(e.MailId, boxId);
    }
    SaveBoxMailIDList();
}

void MailCacheManager::MoveMail(const std::vector<std::int64_t>& mailIds, std::int32_t boxId,
                                std::int64_t resetExpireTime) {
    const auto groups = ParseSameBoxMailIds<std::int64_t>(
        &mailIds, [](const std::int64_t& id) { return id; },
        [](std::int64_t id) { Info(Host::Format("MoveMail,Not found mailId's box.{0}", id)); });
    if (groups.empty()) return;
    for (const auto& [source, ids] : groups) {
        // The copies must be taken before RemoveMail, which erases the held mails and queues the
        // deletion of their files. Ids that cannot be loaded leave the index here, so RemoveMail
        // then logs them as not found.
        auto mails = LoadMails(ids, source);
        RemoveMail(&ids);
        for (auto& mail : mails) {
            if (!mail.Base) continue;
            mail.Base->BoxId = boxId;
            mail.Base->ExpireAfter = resetExpireTime;
            // This write is queued after the deletion, so the mail's file survives even when the
            // source and target box are the same.
            SaveMail(mail);
        }
    }
    // RemoveMail already saved the index, but without the entries just added; this save sorts them
    // in and writes them.
    SaveBoxMailIDList();
}

void MailCacheManager::CheckMailIsDeleteInServer(const std::vector<std::int64_t>& requestIds,
                                                 const std::vector<MailData>& responseData) {
    std::vector<std::int64_t> answered;
    for (const auto& mail : responseData) answered.push_back(mail.MailId());
    // The requested ids are compared with those answered, and the resulting ones lose their index
    // entry, held copy and file through RemoveMail.
    const auto gone = Tool::MailTool::GetArrayNewValue(requestIds, answered);
    RemoveMail(&gone);
}

// Shared path of the flag changes: groups the ids by box, loads each mail, applies `onChange` and
// stores the result in the index, memory and file. The {0} in `notFoundLine` receives the id of a
// mail that no box lists.
void MailCacheManager::UpdateMailFlags(const std::vector<std::int64_t>& mailIds,
                                       const std::function<void(MailData&)>& onChange, const char* notFoundLine) {
    const auto groups = ParseSameBoxMailIds<std::int64_t>(
        &mailIds, [](const std::int64_t& id) { return id; },
        [notFoundLine](std::int64_t id) { Info(Host::Format(notFoundLine, id)); });
    if (groups.empty()) return;
    auto& index = LoadBoxMailIDList();
    for (const auto& [box, ids] : groups) {
        for (auto& mail : LoadMails(ids, box)) {
            // Checked before `onChange` runs, so the callbacks below may use mail.Base without a
            // test of their own.
            if (!mail.Base) continue;
            if (onChange) onChange(mail);
            // Looked up inside the loop, after LoadMails, which may have removed entries and
            // sorted the box.
            auto& entries = index[box];
            for (auto& e : entries)
                if (e.MailId == mail.MailId()) e = EntryOf(mail);
            UpdateMail(mail);
        }
    }
    SaveBoxMailIDList();
}

void MailCacheManager::UpdateIsRead(const std::vector<std::int64_t>& mailIds, bool value) {
    UpdateMailFlags(
        mailIds, [value](MailData& mail) { mail.Base->SetIsRead(value); }, "UpdateIsRead,Not found mailId's box.{0}");
}

void MailCacheManager::UpdateGetAttachment(const std::vector<std::int64_t>& mailIds, bool value) {
    UpdateMailFlags(
        mailIds, [value](MailData& mail) { mail.Base->SetIsGetAttachment(value); },
        "UpdateGetAttachment,Not found mailId's box.{0}");
}

void MailCacheManager::UpdateIsShared(const std::vector<std::int64_t>& mailIds, bool value) {
    UpdateMailFlags(
        mailIds, [value](MailData& mail) { mail.Base->SetIsShared(value); },
        "Update mail flag,Not found mailId's box.{0}");
}

void MailCacheManager::UpdateFlags(const std::vector<MailStatusChangeNotification>* notifications) {
    if (!notifications || notifications->empty()) return;
    std::vector<std::int64_t> ids;
    for (const auto& n : *notifications) ids.push_back(n.GetMailId());
    // The callback runs before UpdateMailFlags returns, so it may keep using the caller's
    // notifications through the captured pointer.
    UpdateMailFlags(
        ids,
        [notifications](MailData& mail) {
            const auto it =
                std::find_if(notifications->begin(), notifications->end(),
                             [&](const MailStatusChangeNotification& n) { return n.GetMailId() == mail.MailId(); });
            if (it != notifications->end()) mail.Base->SetFlag(it->GetFlags());
        },
        "UpdateFlags,Not found mailId's box.{0}");
}

// Leaves out only mails held in memory and marked read. One that is not held counts as unread, and
// neither the index flags nor the file are consulted.
std::vector<std::int64_t> MailCacheManager::FilterUnreadMailIds(const std::vector<std::int64_t>& mailIds) {
    if (mailIds.empty()) return mailIds;
    std::vector<std::int64_t> out;
    for (const std::int64_t id : mailIds) {
        const MailData* held = HeldMail(id);
        if (held && held->Base && held->Base->IsRead()) continue;
        out.push_back(id);
    }
    return out;
}

// A null list is refused and leaves the file alone, whereas an empty one is written as a list of
// zero ids.
void MailCacheManager::SaveMailIDList(const std::vector<std::int64_t>* mailIds) {
    if (!mailIds) {
        Info("[MailCacheManager] save mail id list failed,id list is null");
        return;
    }
    QueueTask({GetCachingDataPath(MailIDListCacheKey, true), Graph(*mailIds)});
}

void MailCacheManager::RemoveMailIDList() {
    QueueTask({GetCachingDataPath(MailIDListCacheKey, true), {}});
}

void MailCacheManager::RemoveBoxMailIDList() {
    // The index stays loaded but empty, so the next access does not read the old file again. Held
    // mails, their files and the biggest id are not touched.
    LoadBoxMailIDList().clear();
    QueueTask({GetCachingDataPath(MailBoxCacheKey, true), {}});
}

}  // namespace Vyn
