// Vyn::Chat::PayloadHelper: the payloads the app sends, built from one value record of its kind;
// PayloadValue is any of those records. Any thread.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "services/Runtime/Chat/UserStructs/Payload.h"

namespace Vyn::Chat {

// A payload value of one kind (or a bare one, which fills no slot).
using PayloadValue = std::variant<TextPayloadVal, ImagePayloadVal, AudioPayloadVal, VideoPayloadVal,
                                  UserDefinedPayloadVal, PayloadValueBase>;

class PayloadHelper {
public:
    // None for no value or one without its kind's text; otherwise the payload of that kind with
    // the value in its kind's slot (a value of another record fills none).
    static std::optional<Payload> CreatePayload(const std::optional<PayloadValue>& payloadValue,
                                                std::optional<std::string> meta);
    // A null content becomes the empty text.
    static TextPayloadVal CreateTextPayloadValue(std::optional<std::string> content,
                                                 std::optional<TextMap> contentTranslated);
    static TextPayloadVal CreateTextPayloadValue(std::optional<std::string> content,
                                                 std::optional<std::string> sourceLanguage,
                                                 std::optional<TextMap> contentTranslated);
    static ImagePayloadVal CreateImagePayloadValue(std::optional<std::string> mediaUrl,
                                                   std::optional<std::string> title,
                                                   std::optional<TextMap> titleTranslated);
    static AudioPayloadVal CreateAudioPayloadValue(std::optional<std::string> mediaUrl,
                                                   std::optional<TextMap> mediaUrlTranslated,
                                                   std::optional<std::string> content,
                                                   std::optional<TextMap> contentTranslated);
    static VideoPayloadVal CreateVideoPayloadValue(std::optional<std::string> mediaUrl);
    static UserDefinedPayloadVal CreateUserDefinedPayloadValue(std::optional<std::string> data,
                                                               std::optional<NeedFilterContent> needFilterContent);
};

}  // namespace Vyn::Chat
