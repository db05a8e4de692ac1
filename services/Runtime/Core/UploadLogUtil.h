// Vyn::Utils::UploadLogUtil: the client's key events for the collector. Single records go at once,
// one request each, while "enable_log" is on; batch records queue in memory while
// "enable_batchlog" is on and go five at a time, one batch in flight, with a pass every 20 s of
// game time while records remain and one when the app enters the background. Every record carries
// the device, account, character, app and client version. One per running host; the record
// operations may be called from any thread once the main thread made it (the records are built
// and sent there).
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/base/ThreadPool.h"
#include "services/Runtime/Core/SDKGateway.h"

namespace Vyn::Utils {

class UploadLogUtil : public std::enable_shared_from_this<UploadLogUtil> {
public:
    using LogRecord = SDKGateway::LogRecord;

    static constexpr std::size_t MaxUploadLOGCount = 5;
    // Seconds of scaled game time between two batch passes.
    static constexpr float kBatchRetrySeconds = 20.0f;

    // Action names the login, payment, push and file-server services send.
    static constexpr const char* CN_CHANNEL_LOGIN_INIT = "channel_login_init";
    static constexpr const char* CN_CHANNEL_LOGIN = "channel_login";
    static constexpr const char* CN_CHANNEL_LOGOUT = "channel_logout";
    static constexpr const char* CN_CHANNEL_REFRESH_TOKEN = "channel_refresh_token";
    static constexpr const char* CN_CHANNEL_GET_USER_INFO = "channel_get_user_info";
    static constexpr const char* CN_VYN_LOGIN = "vyn_login";
    static constexpr const char* CN_VYN_LOGIN_AUTH = "vyn_login_auth";
    static constexpr const char* CN_VYN_CHARACTER_AUTH = "vyn_character_auth";
    static constexpr const char* CN_VYN_BIND_INIT = "vyn_bind_init";
    static constexpr const char* CN_VYN_BIND_AUTH = "vyn_bind_auth";
    static constexpr const char* CN_VYN_LOGIN_GET_MAIL_CODE = "vyn_login_get_mail_code";
    static constexpr const char* CN_CHANNEL_PAY_INIT = "channel_pay_init";
    static constexpr const char* CN_CHANNEL_GET_PRODUCT_LIST = "channel_gpl";
    static constexpr const char* CN_CHANNEL_BUY = "channel_buy";
    static constexpr const char* CN_CHANNEL_BUY_RESULT = "channel_buy_result";
    static constexpr const char* CN_CHANNEL_CONSUME = "channel_consume";
    static constexpr const char* CN_CHANNEL_ACKNOWLEDGE = "channel_acknowledge";
    static constexpr const char* CN_PUSH_REGISTER = "push_register";
    static constexpr const char* CN_PAY_SUCCESS = "pay_success";
    static constexpr const char* CN_VYN_GET_PRODUCT_LIST = "vyn_gpl";
    static constexpr const char* CN_VYN_BUY = "vyn_buy";
    static constexpr const char* CN_VYN_BUY_RESULT_STATUS = "vyn_buy_result";
    static constexpr const char* CN_VYN_FILE_UPLOAD = "vyn_file_upload";
    static constexpr const char* CN_VERIFY_ORDER = "verify_order";
    static constexpr const char* CN_PREPARE_VERIFY_ORDER = "prepare_verify_order";
    static constexpr const char* CN_FINISH_VERIFY_ORDER = "finish_verify_order";
    static constexpr const char* CN_VERIFY_ORDER_FAILED = "verify_order_failed";

    // Action names the start-up, login, payment, mail and chat services send ("authrorize" as
    // the collector knows it).
    static constexpr const char* V3SdkManagerInit = "V3SdkManager_Init";
    static constexpr const char* SDKAuthInitAndLoginV3 = "SDK_Auth_Init_And_Login_V3";
    static constexpr const char* SDKAuthInitAndLoginV3Callback = "SDK_Auth_Init_And_Login_V3_callback";
    static constexpr const char* CpInitAndLogin = "cp_init_and_login";
    static constexpr const char* CpInitAndLoginCallback = "cp_init_and_login_callback";
    static constexpr const char* SdkLoginInit = "sdk_login_init";
    static constexpr const char* SdkLoginInitCallback = "sdk_login_init_callback";
    static constexpr const char* SdkRefreshToken = "sdk_refresh_token";
    static constexpr const char* SdkRefreshTokenCallback = "sdk_refresh_token_callback";
    static constexpr const char* SdkLogin = "sdk_login";
    static constexpr const char* SdkLoginCallback = "sdk_login_callback";
    static constexpr const char* SdkLoginCallFrequently = "sdk_login_call_frequently";
    static constexpr const char* SdkServerAuthorize = "sdk_server_authrorize";
    static constexpr const char* SdkServerAuthorizeCallback = "sdk_server_authrorize_callback";
    static constexpr const char* SdkSwitchAccount = "sdk_switch_account";
    static constexpr const char* SdkSwitchAccountCallback = "sdk_switch_account_callback";
    static constexpr const char* SdkRespondsBindAccountLogin = "sdk_responds_bind_account_login";
    static constexpr const char* SdkRespondsLoginError = "sdk_responds_login_error";
    static constexpr const char* SdkCheckTheAccountHasCharacter = "sdk_check_account_has_character";
    static constexpr const char* SdkCheckTheAccountHasCharacterCb = "sdk_check_account_has_character_cb";
    static constexpr const char* SdkSetAuthAccountInfo = "sdk_set_auth_account_info";
    static constexpr const char* SDKPayV3Init = "SDK_Pay_V3_Init";
    static constexpr const char* SDKPayV3InitCallback = "SDK_Pay_V3_Init_Callback";
    static constexpr const char* SDKPayV3GetProductList = "SDK_Pay_V3_Get_Product_List";
    static constexpr const char* SDKPayV3BuyItem = "SDK_Pay_V3_Buy_Item";
    static constexpr const char* CpPayInit = "cp_pay_init";
    static constexpr const char* CpPayInitCallback = "cp_pay_init_callback";
    static constexpr const char* CpPayGetProductList = "cp_pay_get_product_list";
    static constexpr const char* CpPayGetProductListCallback = "cp_pay_get_product_list_callback";
    static constexpr const char* SdkPayGetBuyList = "sdk_pay_get_buy_list";
    static constexpr const char* SdkPayGetBuyListCallback = "sdk_pay_get_buy_list_callback";
    static constexpr const char* SdkThirdProductList = "sdk_third_product_list";
    static constexpr const char* SdkThirdProductListCallback = "sdk_third_product_list_callback";
    static constexpr const char* CpPayBuyItem = "cp_pay_buy_item";
    static constexpr const char* CpPayBuyItemCallback = "cp_pay_buy_item_callback";
    static constexpr const char* SdkCreateOrder = "sdk_create_order";
    static constexpr const char* SdkCreateOrderCallback = "sdk_create_order_callback";
    static constexpr const char* SdkPayBuyItem = "sdk_pay_buy_item";
    static constexpr const char* SdkPayBuyItemCallback = "sdk_pay_buy_item_callback";
    static constexpr const char* SdkPayConsume = "sdk_pay_consume";
    static constexpr const char* SdkPayConsumeCallback = "sdk_pay_consume_callback";
    static constexpr const char* SdkPayVerifyOrder = "sdk_pay_verify_order";
    static constexpr const char* SdkPayVerifyOrderCallback = "sdk_pay_verify_order_callback";
    static constexpr const char* CpSetCharacterInfo = "cp_set_character_info";
    static constexpr const char* CpSetCharacterInfoCallback = "cp_set_character_info_callback";
    static constexpr const char* SdkCharacterAuthorize = "sdk_character_authorize";
    static constexpr const char* SdkCharacterAuthorizeCallback = "sdk_character_authorize_callback";
    static constexpr const char* SdkCharacterList = "sdk_character_list";
    static constexpr const char* SdkCharacterListCallback = "sdk_character_list_callback";
    static constexpr const char* TranslationError = "translation_error";
    static constexpr const char* UploadSessionCache = "upload_session_cache";
    static constexpr const char* CN_MAIL_API_INIT = "mail_api_init";
    static constexpr const char* CN_MAIL_API_DEINIT = "mail_api_deinit";
    static constexpr const char* CN_MAIL_API_DELETE_LOST_MAILS = "mail_api_delete_lost_mails";
    static constexpr const char* CN_MAIL_API_CHAT_LOGIN = "mail_api_chat_login";
    static constexpr const char* CN_MAIL_API_NEW_MAIL = "mail_api_new_mail";
    static constexpr const char* CN_MAIL_API_NEW_MAIL_DEAL = "mail_api_new_mail_deal";
    static constexpr const char* CN_MAIL_API_GET_BOXS_INFO = "mail_api_get_boxs_info";
    static constexpr const char* CN_MAIL_API_DELETE_MAILS = "mail_api_delete_mails";
    static constexpr const char* CN_MAIL_API_READ_MAILS = "mail_api_read_mails";
    static constexpr const char* CN_MAIL_API_MOVE_MAILS = "mail_api_move_mails";
    static constexpr const char* CN_MAIL_API_NEW_MAIL_TO_GROUP = "mail_api_new_mail_to_group";
    static constexpr const char* CN_MAIL_API_GET_MAIL_IDS = "mail_api_get_mail_ids";
    static constexpr const char* CN_MAIL_API_GET_MAILS_BRIEF = "mail_api_get_mails_brief";
    static constexpr const char* CN_MAIL_API_SYNC_MAIL_STATUS = "mail_api_sync_mail_status";
    static constexpr const char* CN_MAIL_API_GET_MAIL_LIST = "mail_api_get_mail_list";
    static constexpr const char* CN_MAIL_API_GET_ALL_IDS_LIST = "mail_api_get_all_ids_list";
    static constexpr const char* CN_CHAT_API_LOGIN = "chat_api_login";
    static constexpr const char* CN_CHAT_API_RELOGIN = "chat_api_relogin";
    static constexpr const char* CN_CHAT_PAYLOAD_NULL = "chat_payload_is_null";

    // The id of this process's run: 32 lower-case hex digits, the same in every batch record.
    static const std::string& TraceId();

    // The running host's uploader, made on first use on the main thread (it then listens for the
    // background); other threads find it once made. Null without a host.
    static std::shared_ptr<UploadLogUtil> Instance();

    // Set from the server switches; both start off.
    std::atomic<bool> IsEnableLog{false};
    std::atomic<bool> IsEnableBatchLog{false};

    // Single records ("extensionParam" goes in only when given).
    void UploadCallback(const std::string& action, const std::string& code, const std::string& message,
                        const std::string& platform, const std::optional<std::string>& extensionParam = std::nullopt);
    void UploadApiInvoke(const std::string& action, const std::string& message, const std::string& code,
                         const std::string& platform, const std::optional<std::string>& extensionParam = std::nullopt);
    // Sent whatever "enable_log" says.
    void UploadCallbackIgnoreEnableLogSwitch(const std::string& action, const std::string& code,
                                             const std::string& message, const std::string& platform,
                                             const std::optional<std::string>& extensionParam = std::nullopt);
    // Only while the switch "enable_translation_error" is on.
    void UploadTranslationError(const std::string& code, const std::string& message);

    // Batch records: the extension "p:" + platform + ",ep:" + extensionParam.
    void UploadKeyLogs(const std::string& action, const std::string& message, const std::string& platform,
                       const std::string& extensionParam = {});
    void SaveBatchLog(const std::string& action, const std::string& message, const std::string& extension);
    // Main thread: sends the next batch when one is due (on the pool, the request from here).
    void UploadBatchLogsToServerIfNeed();
    void OnBackgroundChanged();

    // Records waiting for the collector's confirmation, oldest first.
    std::vector<LogRecord> QueuedRecords() const;
    bool IsBatchLogUploading() const { return _isBatchLogUploading.load(); }

    // Made by Instance.
    explicit UploadLogUtil(Host::ThreadPool* pool) : _pool(pool) {}

private:
    void UploadSingle(const char* logType, bool ignoreSwitch, const std::string& action, const std::string& code,
                      const std::string& message, const std::string& platform,
                      const std::optional<std::string>& extensionParam);
    void Dispatch();
    void OnBatchAnswer(std::size_t sent, bool success, const std::string& content);

    Host::ThreadPool* _pool;
    mutable std::mutex _queueMutex;
    std::deque<LogRecord> _batchLogsQueue;
    std::atomic<bool> _isBatchLogUploading{false};
};

}  // namespace Vyn::Utils
