// The twelve analytics record types, one per analytics table, each declared from its field list in
// declaration order (the order of its encoding and of its text form). Each holds the common head,
// its own fields and the free attribute map `JsonAttrs`; see Qor::Record for what they do. A
// record is filled on the main thread and not changed once handed to a pipeline.
#pragma once

#include "integration/Script/Analytics/Records/RecordFields.h"

// The common head: every type but InGameMail has UserId as field 4.
#define QOR_RECORD_HEAD(F) \
    F(Int32, 1, TestFlag)  \
    F(Int64, 2, Sid)       \
    F(Int32, 3, GameCd)    \
    F(String, 4, UserId)   \
    F(Int64, 5, CreatedAt) \
    F(String, 6, SessionId)
// EventId takes number 7, so the lists built on this head number their own fields from 8, and
// those on the plain head from 7.
#define QOR_RECORD_HEAD_WITH_EVENT_ID(F) QOR_RECORD_HEAD(F) F(String, 7, EventId)

// BusinessName has number 11 but stands after JsonAttrs, so it is encoded after the map: position
// sets the order, not the number. Sorting the list by number would change the encoding and the
// text form.
#define QOR_USER_CLICK_FIELDS(F)     \
    QOR_RECORD_HEAD_WITH_EVENT_ID(F) \
    F(String, 8, ControlId)          \
    F(String, 9, FromPageId)         \
    F(String, 10, ToPageId)          \
    F(Map, 100, JsonAttrs)           \
    F(String, 11, BusinessName)

// Cache files outlive a run and are decoded with the list of the running program, so a changed
// number or kind also meets files encoded under the earlier list. This holds for all the lists
// here.
#define QOR_USER_EVENT_FIELDS(F)     \
    QOR_RECORD_HEAD_WITH_EVENT_ID(F) \
    F(String, 8, EventName)          \
    F(Map, 100, JsonAttrs)

// Both values are strings whatever the setting's own type, so the code that fills them turns
// numbers and switches into text first.
#define QOR_USER_CLIENT_SETTING_FIELDS(F) \
    QOR_RECORD_HEAD_WITH_EVENT_ID(F)      \
    F(String, 8, Item)                    \
    F(String, 9, BeforeValue)             \
    F(String, 10, AfterValue)             \
    F(Map, 100, JsonAttrs)

// EventName is number 9 here, behind AppVersion, but 8 in UserEvent: the same field name does not
// mean the same number across types.
#define QOR_CLIENT_APPLICATION_LOG_FIELDS(F) \
    QOR_RECORD_HEAD_WITH_EVENT_ID(F)         \
    F(String, 8, AppVersion)                 \
    F(String, 9, EventName)                  \
    F(Map, 100, JsonAttrs)

// The lists have no boolean kind, so a flag such as IsIPV6 is carried as an Int32, like TestFlag
// in the head.
#define QOR_CLIENT_NETWORK_INFO_FIELDS(F) \
    QOR_RECORD_HEAD(F)                    \
    F(String, 7, Platform)                \
    F(String, 8, OSVersion)               \
    F(String, 9, BundleId)                \
    F(String, 10, BundleVersion)          \
    F(String, 11, LocaleCountry)          \
    F(String, 12, LocaleLanguage)         \
    F(Int32, 13, IsIPV6)                  \
    F(String, 14, PublicAddress)          \
    F(String, 15, LocalAddress)           \
    F(String, 16, NetworkType)            \
    F(Map, 100, JsonAttrs)

// The five times are Int32 and take numbers 16 to 20; a wider measurement has to be brought into
// that range before it is stored.
#define QOR_CLIENT_HTTP_REQUEST_FIELDS(F) \
    QOR_RECORD_HEAD(F)                    \
    F(String, 7, Version)                 \
    F(String, 8, Scheme)                  \
    F(String, 9, Host)                    \
    F(Int32, 10, Port)                    \
    F(String, 11, Path)                   \
    F(String, 12, Method)                 \
    F(Int32, 13, Code)                    \
    F(String, 14, ErrorMessage)           \
    F(String, 15, RemoteAddress)          \
    F(Int32, 16, TimeNameLookup)          \
    F(Int32, 17, TimeConnect)             \
    F(Int32, 18, TimeAppConnect)          \
    F(Int32, 19, TimeStartTransfer)       \
    F(Int32, 20, TimeTotal)               \
    F(Map, 100, JsonAttrs)

// The spelling differs from the HTTP list: TimeAppconnect and TimeStarttransfer here,
// TimeAppConnect and TimeStartTransfer there. The numbers differ too (TimeNameLookup is 14 here,
// 16 there), and there is no total.
#define QOR_CLIENT_TCP_CONNECT_FIELDS(F) \
    QOR_RECORD_HEAD(F)                   \
    F(String, 7, ConnectionId)           \
    F(String, 8, Reason)                 \
    F(String, 9, Scheme)                 \
    F(String, 10, Host)                  \
    F(Int32, 11, Port)                   \
    F(String, 12, ErrorMessage)          \
    F(String, 13, RemoteAddress)         \
    F(Int32, 14, TimeNameLookup)         \
    F(Int32, 15, TimeConnect)            \
    F(Int32, 16, TimeAppconnect)         \
    F(Int32, 17, TimeStarttransfer)      \
    F(Map, 100, JsonAttrs)

// ConnectionId and Reason keep the numbers 7 and 8 they have in the connect list; from there the
// two part, with ErrorMessage 9 here and 12 there.
#define QOR_CLIENT_TCP_DISCONNECT_FIELDS(F) \
    QOR_RECORD_HEAD(F)                      \
    F(String, 7, ConnectionId)              \
    F(String, 8, Reason)                    \
    F(String, 9, ErrorMessage)              \
    F(Int64, 10, Duration)                  \
    F(Map, 100, JsonAttrs)

// The times are Int64, unlike the Int32 times of the HTTP and TCP connect lists, so copying a
// value from here to there narrows it.
#define QOR_CLIENT_HEARTBEAT_LATENCY_FIELDS(F) \
    QOR_RECORD_HEAD(F)                         \
    F(String, 7, ConnectionId)                 \
    F(Int64, 8, HeartBeatTimes)                \
    F(Int64, 9, TimeSum)                       \
    F(Int64, 10, TimeMin)                      \
    F(Int64, 11, TimeP25)                      \
    F(Int64, 12, TimeP50)                      \
    F(Int64, 13, TimeP75)                      \
    F(Int64, 14, TimeP99)                      \
    F(Int64, 15, TimeMax)                      \
    F(Map, 100, JsonAttrs)

// No UserId: CreatedAt, SessionId and EventId are fields 4 to 6.
#define QOR_IN_GAME_MAIL_FIELDS(F) \
    F(Int32, 1, TestFlag)          \
    F(Int64, 2, Sid)               \
    F(Int32, 3, GameCd)            \
    F(Int64, 4, CreatedAt)         \
    F(String, 5, SessionId)        \
    F(String, 6, EventId)          \
    F(String, 7, MailId)           \
    F(String, 8, MailType)         \
    F(String, 9, MailActionType)   \
    F(String, 10, MailActionOwner) \
    F(String, 11, MailSubject)     \
    F(String, 12, Sender)          \
    F(String, 13, SenderType)      \
    F(String, 14, Receiver)        \
    F(String, 15, ReceiverType)    \
    F(String, 16, ActivityId)      \
    F(String, 17, ActivityType)    \
    F(Map, 18, RewardList)         \
    F(String, 19, Content)         \
    F(String, 20, Attachment)      \
    F(Map, 100, JsonAttrs)

// Number 7 is already taken by the EventId of the head, so a new field here needs a number from 10
// up other than 100.
#define QOR_USER_FTE_FIELDS(F)       \
    QOR_RECORD_HEAD_WITH_EVENT_ID(F) \
    F(String, 8, TaskId)             \
    F(String, 9, TaskType)           \
    F(Map, 100, JsonAttrs)

// FpsArr is always written (also empty) and is the text form's "FPS".
#define QOR_CLIENT_FPS_FIELDS(F) \
    QOR_RECORD_HEAD(F)           \
    F(String, 7, GameQuality)    \
    F(String, 8, Stage)          \
    F(Float, 9, SinceStartup)    \
    F(List, 10, FpsArr, "FPS")   \
    F(Float, 11, FpsArrDuration) \
    F(Map, 100, JsonAttrs)

namespace Qor {

// The list macro is passed by name, without parentheses, so the preprocessor leaves it alone until
// QOR_DECLARE_RECORD applies it to an F of its own. A new record type needs its list above and a
// line here.
QOR_DECLARE_RECORD(UserClick, QOR_USER_CLICK_FIELDS);
QOR_DECLARE_RECORD(UserEvent, QOR_USER_EVENT_FIELDS);
QOR_DECLARE_RECORD(UserClientSetting, QOR_USER_CLIENT_SETTING_FIELDS);
QOR_DECLARE_RECORD(ClientApplicationLog, QOR_CLIENT_APPLICATION_LOG_FIELDS);
QOR_DECLARE_RECORD(ClientNetworkInfo, QOR_CLIENT_NETWORK_INFO_FIELDS);
QOR_DECLARE_RECORD(ClientHttpRequest, QOR_CLIENT_HTTP_REQUEST_FIELDS);
QOR_DECLARE_RECORD(ClientTCPConnect, QOR_CLIENT_TCP_CONNECT_FIELDS);
QOR_DECLARE_RECORD(ClientTCPDisconnect, QOR_CLIENT_TCP_DISCONNECT_FIELDS);
QOR_DECLARE_RECORD(ClientHeartbeatLatency, QOR_CLIENT_HEARTBEAT_LATENCY_FIELDS);
// Code that fills the common head for several types has to treat this one apart, as it has no
// UserId to set.
QOR_DECLARE_RECORD(InGameMail, QOR_IN_GAME_MAIL_FIELDS);
QOR_DECLARE_RECORD(UserFte, QOR_USER_FTE_FIELDS);
// FpsArr passes a fourth argument, so whatever F is applied to this list must accept a varying
// number of arguments.
QOR_DECLARE_RECORD(ClientFps, QOR_CLIENT_FPS_FIELDS);

}  // namespace Qor
