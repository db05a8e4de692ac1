// Vyn::MailCacheManager: the per-character mail cache on the device. The store keeps the box index,
// the mail id list and one file per mail under the persistent folder, each file AES-encrypted (or
// plain once decryption keeps failing, or without a valid `MailCacheAESKey`), written in queue order
// by one writer thread. The contents are the current character's box index, the mails read so far
// and the biggest mail id the polling sends. Static, per running host. Main thread (the writer
// thread only writes what the queue hands it).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/Runtime/Mail/MailCacheCodec.h"
#include "services/Runtime/Mail/MailData.h"

namespace Vyn {

class MailCacheManager {
public:
    static constexpr const char* MailIDListCacheKey = "mail_id_list";
    static constexpr const char* MailBoxCacheKey = "box_mail_id_list";
    static constexpr const char* MailCryptoFailedKey = "mail_crypto_failed_key";
    // The protected store's entry of this installation's cache key, used while the deployment
    // gives no `MailCacheAESKey`.
    static constexpr const char* InstallationKeyName = "VYN_MAIL_CACHE_KEY";
    static constexpr std::int32_t BoxIdNotFound = -99;

    // What a queued task does to its file: write one of the three records (a copy taken when it was
    // queued), or delete the file (none).
    using Graph = std::variant<std::monostate, MailData, std::vector<std::int64_t>, BoxMailIdList>;
    struct SerializeTask {
        std::string filePath;
        Graph data;
    };

    // ---- the store ----

    // Loads the crypto failure count and starts the writer unless one runs.
    static void Init();
    // Stops the writer after the write it is doing; queued tasks wait for the next Init.
    static void DeInit();
    // Queues a task for the writer (written in queue order, also before Init, by the next writer).
    static void QueueTask(SerializeTask task);
    // Waits until the writer has done every queued task; false when none runs or `timeout` passed.
    static bool WaitForWrites(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Builds a path in the root (or the current character's folder), making its folders.
    static std::string GetCachingDataPath(const std::string& name, bool playerSpecified);
    static std::string GetMailCachingDataPath(const std::string& name, std::int32_t boxId);
    // The root folder: the persistent folder + "/vyn/mail".
    static std::string CachingDataPath();

    // Reads a record of one of the three types; none for a missing or unreadable file (which is
    // deleted) or one of another type (deleted too).
    template <typename T>
    static std::optional<T> DeserializeObject(const std::string& path);
    // Reads the file unencrypted.
    template <typename T>
    static std::optional<T> DeserializeCryptoObjectExceptionCallback(const std::string& path);
    // Writes one task's graph (the writer thread); a crash mid-write leaves the previous file.
    static void SerializeObject(const Graph& graph, const std::string& path);

    static bool IsCryptoFailedLimited();
    static std::int32_t CryptoFailedCount();
    static void RecordCryptoFailedCount(const std::string& path);
    static void ResetCryptoFailedCount(const std::string& path);
    static void DeleteBoxMailIDListCache(const std::string& path);

    // ---- the box index ----

    static BoxMailIdList& LoadBoxMailIDList();
    // Drops the held index and reads the current character's.
    static void UpdateBoxMailIDList();
    // Sorts each box newest first, raises the biggest id and queues the index file.
    static void SaveBoxMailIDList();
    static void AddBoxMailID(std::int64_t mailId, std::int32_t boxId, double createTime, std::int32_t flags,
                             std::int32_t attachment);
    static void RemoveBoxMailID(std::int64_t mailId, std::int32_t boxId);
    static std::int32_t GetBoxID(std::int64_t mailId);
    static bool CheckMailIDIsExistInCache(std::int64_t mailId, std::int32_t boxId);
    static std::vector<std::int64_t> LoadAllBoxMailIDList();
    static std::vector<BoxInfo> GetBoxInfo();
    static std::vector<std::int64_t> GetMailIdsWithNeedUpdateStatus();
    static std::vector<std::int64_t> GetMailIDListWith(std::int32_t boxId, std::int64_t startMailId,
                                                       std::int32_t pageNumber);
    static std::int64_t GetBiggestMailID();

    // Items grouped by the box their mail id is in, boxes in the order of their first item; an item
    // no box lists goes to `noneBoxFoundCallback`.
    template <typename T>
    static std::vector<std::pair<std::int32_t, std::vector<T>>> ParseSameBoxMailIds(
        const std::vector<T>* items, const std::function<std::int64_t(const T&)>& mailIdConvert,
        const std::function<void(std::int64_t)>& noneBoxFoundCallback);

    // ---- mails ----

    // A page of a box; none when the page is empty.
    static std::optional<std::vector<MailData>> LoadMails(std::int32_t boxId, std::int64_t startMailId,
                                                          std::int32_t pageNumber);
    // The mails of the ids in a box, held or read; ids with neither leave the box and are asked of
    // the mail service again.
    static std::vector<MailData> LoadMails(const std::vector<std::int64_t>& mailIds, std::int32_t boxId);
    static std::vector<MailData> LoadMailsPublic(const std::vector<std::int64_t>& mailIds, std::int32_t boxId);
    // The held mail, if any (no file read).
    static const MailData* HeldMail(std::int64_t mailId);
    static void SaveMail(const MailData& mail);
    static void UpdateMail(const MailData& mail);
    static void RemoveMail(const std::vector<std::int64_t>* mailIds);
    static void RemoveMailWithBoxId(std::int32_t boxId);
    static void MoveMail(const std::vector<std::int64_t>& mailIds, std::int32_t boxId, std::int64_t resetExpireTime);
    static void CheckMailIsDeleteInServer(const std::vector<std::int64_t>& requestIds,
                                          const std::vector<MailData>& responseData);
    static void UpdateIsRead(const std::vector<std::int64_t>& mailIds, bool value);
    static void UpdateGetAttachment(const std::vector<std::int64_t>& mailIds, bool value);
    static void UpdateIsShared(const std::vector<std::int64_t>& mailIds, bool value);
    static void UpdateMailFlags(const std::vector<std::int64_t>& mailIds,
                                const std::function<void(MailData&)>& onChange, const char* notFoundLine);
    static void UpdateFlags(const std::vector<MailStatusChangeNotification>* notifications);
    static std::vector<std::int64_t> FilterUnreadMailIds(const std::vector<std::int64_t>& mailIds);
    static void SaveMailIDList(const std::vector<std::int64_t>* mailIds);
    static void RemoveMailIDList();
    static void RemoveBoxMailIDList();
};

}  // namespace Vyn
