// Qor::UI::UIHelper: the static helpers of the game's screens: child lookup by path, the typed
// component on such a child, localized duration and date texts, colour markup and the number
// count-up, and texts cut as the player sees them (tags weigh nothing, wide characters more).
// Positions count UTF-16 units of the UTF-8 texts. Durations and time stamps are signed 64-bit
// milliseconds since 1970-01-01 UTC unless a function says otherwise. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Runtime/UI/EventTriggerType.h"
#include "core/Runtime/UI/UIEvent.h"
#include "host/base/DateTime.h"
#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/routine/Routine.h"

namespace Host {
class Behaviour;
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Host

namespace Qor {
class EventTriggerListener;
}

namespace Qor::UI {

class QorImage;
class QorText;

enum class ButtonColor { Green = 0, Grey = 1, Red = 2 };
HOST_ENUM_NAMES(ButtonColor, Green, Grey, Red);

class UIHelper {
public:
    // The descendant of `root` at `path` (parts may be skipped when `fuzzy`), or null.
    static Host::GameObject* GetChildByPath(Host::GameObject* root, std::string_view path, bool fuzzy);

    // The component T on `gameObject`, or with a path on its descendant there; null when missing.
    template <typename T>
    static T* GetComponent(Host::GameObject* gameObject, std::string_view path = {}) {
        if (!gameObject) return nullptr;
        if (!path.empty()) gameObject = GetChildByPath(gameObject, path, true);
        return gameObject ? gameObject->GetComponent<T>() : nullptr;
    }

    // --- Lookup and listeners ---
    static Host::GameObject* GetChild(Host::GameObject* gameObject, std::string_view path, bool fuzzy) {
        return GetChildByPath(gameObject, path, fuzzy);
    }
    // Removes every handler of `type` from the listener at `path`; null with the error
    // "Component EventTriggerListener not found" when there is none.
    static EventTriggerListener* ClearListener(Host::GameObject* gameObject, EventTriggerType type,
                                               std::string_view path);
    // The listener on the object itself; a missing one logs "Component {0} not found on {1}".
    static void AddListener(Host::GameObject* gameObject, EventTriggerType type, UIEvent::Handler handler);
    static void RemoveListener(Host::GameObject* gameObject, EventTriggerType type);
    // The listener at `path`; a missing one logs "Component {0} not found".
    static void AddListener(Host::GameObject* gameObject, EventTriggerType type, std::string_view path,
                            UIEvent::Handler handler);

    // --- Texts, images and states ---
    // Objects the screens must supply (marked "required") log an error when missing and the call
    // does nothing.
    static void SetText(Host::GameObject* gameObject, std::string_view childPath, std::string content);
    // Each of the texts at "txt1", "txt2" and "txt3" that exists.
    static void SetButtonText(Host::GameObject* buttonObj, const std::string& txt);
    // The uniform text at "UniformText" (required).
    static void SetButtonUniformText(Host::GameObject* buttonObj, std::string txt);
    // The sprite at the path, loaded for the image (a newer request wins), bound to `owner`.
    static void SetImage(Host::Image* image, std::string_view assetPath, Host::Object* owner);
    static void SetImageWithSlice(Host::Image* image, std::string_view assetPath, Host::Object* owner);
    static void SetSpriteGrey(Host::Image* image);
    static void SetSpriteNormal(Host::Image* image);
    // The images at "sp_icon" and "sp_bg" (both required).
    static void SetItemGrey(Host::GameObject* item, bool grey);
    static void SetSelectable(Host::GameObject* gameObject, std::string_view childPath, bool flag);
    static void TryActiveObj(Host::GameObject* obj, bool isActive);
    static void SetActiveWithCheck(Host::GameObject* obj, bool active) { TryActiveObj(obj, active); }
    // The behaviour is required.
    static void TryEnableObj(Host::Behaviour* behaviour, bool isEnable);

    // --- Cloning and parents ---
    // A copy under go's parent (world placement kept, then go's local position, rotation and scale).
    static Host::GameObject* Clone(Host::GameObject* go);
    static Host::GameObject* CloneWithoutSetParent(Host::GameObject* go);
    static Host::GameObject* CloneAndSetParent(Host::GameObject* go, Host::GameObject* parent);
    static void SetParent(Host::GameObject* go, Host::GameObject* parent);
    // `count` children under `par`: clones of `cloneItem` added where missing, `callBack` with each,
    // the children beyond deactivated (reused ones are not re-activated).
    static void CreateGameObject(Host::GameObject* par, Host::GameObject* cloneItem, int count,
                                 const std::function<void(int index, Host::GameObject* child)>& callBack);

    // --- Screen and coordinates ---
    // The window's size over the screen's, (1, 1) for a window without a rectangle or of no size.
    static Host::Vector2 GetCanvasScreenScale(Host::GameObject* window);
    static bool Is2X1();
    static Host::Vector2 WorldToUIPoint(Host::Canvas* canvas, Host::Vector3 position, Host::Camera* camera);
    static Host::Rect GetUIRectInCanvas(Host::GameObject* root, Host::GameObject* ui);
    static Host::Vector2 ConverterRectTransfToRectTransfLocalPos(Host::RectTransform* fromTransform,
                                                                 Host::RectTransform* targetTransform,
                                                                 Host::Canvas* targetCanvas);
    static Host::Vector3 GetToolTipPos(Host::Camera* uiCamera, Host::Transform* transform);
    static Host::Vector2& m_TempPosition();
    // Places a popup of `popWndSize` pointing at `tempPopPosition` (origin bottom-left of the full
    // UI resolution): above or below first when asked and there is room, else left or right; shows
    // and places the chosen arrow with `needControlArrow`. The window and the four arrows are
    // required. Returns the window's new anchored position.
    static Host::Vector2 CalcPopupPos(Host::Vector2 tempPopPosition, Host::Vector2 popWndSize, Host::GameObject* wndObj,
                                      Host::GameObject* arrowLeftObj, Host::GameObject* arrowRightObj,
                                      Host::GameObject* arrowTopObj, Host::GameObject* arrowBottomObj,
                                      bool needControlArrow, float fullUIResolutionWidth, float fullUIResolutionHeight,
                                      bool adjustPivot, float arrowOffset, float topOffset, float bottomOffset,
                                      bool isShowTopBottomArrowFirst, bool showLeft);

    // --- Durations (milliseconds; parts truncate toward zero) ---
    // The two-segment texts of SCommon over t / 1000 seconds: sized units, plain units, and
    // without zero padding.
    static std::string GetFormatTime(std::int64_t t);
    static std::string GetFormatTimeWithoutUnitTxtScale(std::int64_t t);
    static std::string GetFormatTimeWithoutZeroAndUnitTxtScale(std::int64_t t);
    static std::int64_t GetFormatDay(std::int64_t t);
    static void ConvertTimestamp2DHMS(std::int64_t t, std::int64_t& day, std::int64_t& hour, std::int64_t& min,
                                      std::int64_t& second);
    // "[days]HH:MM" with the day unit of "LC_MENU_unit_time_day" from one day on.
    static std::string GetFormatTimeWithoutSeconds(std::int64_t t);
    // "[days]HH<hour>", the hour counted one up with `isCeil` whatever the minutes are.
    static std::string GetFormatTimeWithoutMin(std::int64_t t, bool isCeil);
    // "HH:MM:SS" with the total hours.
    static std::string GetFormatTimeWithoutDays(std::int64_t t);
    static std::string GetNewFormatTimeWithoutSeconds(std::int64_t t);
    // "HH:MM:SS" under a day, else days, hours and minutes with units sized fontSize x 0.8.
    static std::string GetFormatTimeAdaptByDay(std::int64_t t, int fontSize);
    // The two largest non-zero units: plain; sized after a rich text's font (plain without one);
    // sized `timeFontSize`; and sized without seconds (minutes shown even when 0).
    static std::string GetFormatTimeAdaptByDayShort(std::int64_t t);
    static std::string GetFormatTimeAdaptByDayShort(std::int64_t t, const QorText* text);
    static std::string GetFormatTimeAdaptByDayShort(std::int64_t t, int timeFontSize);
    static std::string GetFormatTimeAdaptByDayShortWithOutSeconds(std::int64_t t, int timeFontSize);
    // "[days<day> ]HH:MM:SS"; whole days are dropped without `showDay`.
    static std::string GetFullFormatTime(std::int64_t t, bool showDay);
    // The duration rounded up to one or two units (5 s at the least).
    static std::string FormatMiningTime(std::int64_t t);

    // --- Points in time (milliseconds; the local rows use the device's time zone) ---
    // 1970-01-01 00:00:00 UTC.
    static Host::DateTime m_UtcTimeStart() { return Host::DateTime::UnixEpoch(); }
    // Of a stamp outside the calendar, these throw std::out_of_range.
    static Host::DateTime GetTime(std::int64_t ts);
    static std::string GetFormatPointTimeWithoutYear(std::int64_t ts);
    static std::string GetFormatPointTimeWithoutYearWithLc(std::int64_t ts);
    static std::string FormatDateTime(std::int64_t ts);
    static std::string FormatLocalTime(std::int64_t ts);
    static std::string FormatUTCTime(std::int64_t ts);
    static std::string FormatUTCTimeWithSecond(std::int64_t ts);
    static std::string FormatLocalDate(std::int64_t ts);
    // `ts` in seconds; UTC "year/month/day".
    static std::string FormatLocalDateWithLine(std::int64_t ts);
    // The date text used directly as the format (year, month, day): a malformed one throws
    // Host::FormatError.
    static std::string GetDateTime(std::int64_t time);
    static std::string GetLocalDateTime(std::int64_t time);
    static int GetMonthDay(std::int64_t time);
    static Host::DayOfWeek GetWeekDay(std::int64_t time);
    static std::string FormatWeekDay(std::int64_t time);
    static std::string ParseWeekDayEnumToStringEvent(Host::DayOfWeek weekDay);
    static std::string ParseWeekDayEnumToString(Host::DayOfWeek weekDay);
    // The start's month and day with both times; the end's month and day too unless both fall on
    // the same month and day (the years are not compared).
    static std::string FormatTimeRangeWithLc(std::int64_t startTs, std::int64_t endTs, bool isUTC);
    static std::string FormatTimeRange(std::int64_t startTs, std::int64_t endTs, bool isUTC, bool showWeekDay);
    // Whole days of date2 - date1, rounded to the nearest, halves to even.
    static std::int64_t GetDeltaDays(Host::DateTime date1, Host::DateTime date2);
    static std::int64_t GetDaysFromUTC(Host::DateTime date);

    // --- Colours, spaces and counters ---
    // Composite formats of coloured rich text, one placeholder each.
    struct EColorType {
        static constexpr std::string_view Red = "<color=#F10000FF>{0}</color>";
        static constexpr std::string_view White = "<color=#FFFFFFFF>{0}</color>";
        static constexpr std::string_view Green = "<color=#07FF37FF>{0}</color>";
        static constexpr std::string_view Yellow = "<color=#FFDC61FF>{0}</color>";
        static constexpr std::string_view Grey = "<color=#808080FF>{0}</color>";
        static constexpr std::string_view DarkGreen = "<color=#279600FF>{0}</color>";
        static constexpr std::string_view Pink = "<color=#FF6767FF>{0}</color>";
    };
    static const std::map<ButtonColor, std::string>& m_ColoredButtonName();
    static constexpr std::string_view NoBreakSpace = "\u00A0";

    static std::string GetColorText(std::string_view colorType, std::string_view txt);
    static std::string ReplaceSpace(std::string_view raw);
    // Counts the text up from originNum to targetNum in five steps 0.1 s apart on the framework's
    // routine host; ends silently when the text is destroyed. Nothing for a null text.
    static void AddNum(Host::Text* text, std::int64_t originNum, std::int64_t targetNum);
    static Host::Routine AddNumGradually(Host::Text* text, std::int64_t originNum, std::int64_t targetNum);

    // --- Texts as shown ---
    // An opening tag at [x, y) of the text and its closing tag, (0, 0) for a self-closing one.
    struct TagNodes {
        std::pair<int, int> startTagPosition{0, 0};
        std::pair<int, int> endTagPosition{0, 0};
    };

    static constexpr std::string_view TAG_REGEX = "<(\\S*?)[^>]*>.*?|<.*? />";
    static constexpr float CHS_LEN = 1.6f;
    static constexpr float EmojiByteLen = 1.6f;
    static constexpr float I_LIKE = 0.425f;
    static constexpr float UPPER_CASE = 1.3f;
    static constexpr float BASE_LEN = 1.0f;
    static constexpr char16_t CHS_START = 0x4E00;
    static constexpr char16_t CHS_END = 0x9FBB;
    static const std::unordered_map<char16_t, float>& m_PresetedDisplayLen();

    // Clears `tagNodes` and fills it with the tags of `source`, paired strictly in order.
    static void ParseTagPositions(std::string_view source, std::vector<TagNodes>& tagNodes);
    // The index lies inside an opening or a closing tag of some node.
    static bool IsTag(const std::vector<TagNodes>& tagNodes, int index);
    // The closing tag of the first node open at `index`, "" when none is.
    static std::string GetEndTagText(std::string_view text, const std::vector<TagNodes>& tagNodes, int index);
    // The weight of one UTF-16 unit.
    static float GetDisplayLength(char16_t character);
    static bool IsChineseLetter(char16_t character) { return character >= CHS_START && character <= CHS_END; }
    // `ret` = `source` cut where its weights pass `displayLen`, with the tag open there closed;
    // true when it cut. A missing source or a negative length logs "Illegal arguments".
    static bool TruncateStringWithLength(std::optional<std::string_view> source, float displayLen, std::string& ret);
    // `input` cut at `maxWidth` pixels in `text`'s font, size and style; a character that
    // overshoots by no more than the room it had left stays.
    static std::string StripText(Host::Text& text, std::string_view input, float maxWidth);

    // The same over UTF-16 units, for the reveal that walks them.
    static void ParseTagPositions(std::u16string_view source, std::vector<TagNodes>& tagNodes);
    static std::u16string GetEndTagText(std::u16string_view text, const std::vector<TagNodes>& tagNodes, int index);

private:
    static std::vector<TagNodes>& mTagNodes();
};

}  // namespace Qor::UI
