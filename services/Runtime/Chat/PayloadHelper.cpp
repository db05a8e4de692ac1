/*
 * Builds the value records of the chat payload kinds and wraps one of them in a Payload. The value
 * builders move their arguments into a record and stamp it through Kind with a type name and an
 * enum; CreatePayload later reads that stamp to decide whether there is a payload and which slot
 * to fill. Stamp and record type have to agree, or the payload names a kind but carries no value.
 * Nothing is kept between calls.
 */
#include "services/Runtime/Chat/PayloadHelper.h"

#include <utility>

namespace Vyn::Chat {

namespace {

// Copies the value into `slot` when it is of the slot's record.
template <typename T>
void Fill(const PayloadValue& value, std::optional<T>& slot) {
    // get_if gives null when the variant holds another record, so a mismatch leaves the slot empty
    // instead of throwing as std::get would.
    if (const T* held = std::get_if<T>(&value)) slot = *held;
}

// Sets name and enum together, so a builder can't set one and forget the other. It works on any
// record that has both fields.
template <typename T>
T Kind(T value, const char* name, PayloadType type) {
    value.payloadTypeInString = name;
    value.payloadTypeInEnum = type;
    return value;
}

}  // namespace

std::optional<Payload> PayloadHelper::CreatePayload(const std::optional<PayloadValue>& payloadValue,
                                                    std::optional<std::string> meta) {
    if (!payloadValue) return std::nullopt;
    // The spelled-out return type is needed: without it the lambda would return a copy, of a
    // different type for each alternative, which std::visit rejects. The reference points into
    // `payloadValue` and is valid as long as that argument.
    const PayloadValueBase& base =
        std::visit([](const auto& v) -> const PayloadValueBase& { return v; }, *payloadValue);
    // The name decides whether there is a payload at all, the enum only which slot is filled. A
    // TextPayloadVal named "text" but marked ImageType gives an ImageType payload with no slot
    // filled.
    if (!base.payloadTypeInString || base.payloadTypeInString->empty()) return std::nullopt;
    Payload payload;
    payload.payloadTypeInString = base.payloadTypeInString;
    payload.payloadTypeInEnum = base.payloadTypeInEnum;
    payload.meta = std::move(meta);
    switch (base.payloadTypeInEnum) {
        case PayloadType::TextType: Fill(*payloadValue, payload.textPayloadValue); break;
        case PayloadType::ImageType: Fill(*payloadValue, payload.imagePayloadValue); break;
        case PayloadType::AudioType: Fill(*payloadValue, payload.audioPayloadValue); break;
        case PayloadType::VideoType: Fill(*payloadValue, payload.videoPayloadValue); break;
        case PayloadType::UserdefinedType: Fill(*payloadValue, payload.userDefinedPayloadValue); break;
        // An enum without a slot still gives a payload, with just its type, name and meta.
        default: break;
    }
    return payload;
}

TextPayloadVal PayloadHelper::CreateTextPayloadValue(std::optional<std::string> content,
                                                     std::optional<TextMap> contentTranslated) {
    TextPayloadVal value;
    // Only here is an absent text replaced; the other builders hand theirs on as they got it.
    value.content = content.value_or(std::string());
    value.contentTranslated = std::move(contentTranslated);
    return Kind(std::move(value), "text", PayloadType::TextType);
}

TextPayloadVal PayloadHelper::CreateTextPayloadValue(std::optional<std::string> content,
                                                     std::optional<std::string> sourceLanguage,
                                                     std::optional<TextMap> contentTranslated) {
    // The shorter overload supplies the stamp and the empty-text rule, so both kinds of text value
    // stay alike apart from the language.
    TextPayloadVal value = CreateTextPayloadValue(std::move(content), std::move(contentTranslated));
    value.sourceLanguage = std::move(sourceLanguage);
    return value;
}

ImagePayloadVal PayloadHelper::CreateImagePayloadValue(std::optional<std::string> mediaUrl,
                                                       std::optional<std::string> title,
                                                       std::optional<TextMap> titleTranslated) {
    ImagePayloadVal value;
    value.mediaUrl = std::move(mediaUrl);
    value.title = std::move(title);
    value.titleTranslated = std::move(titleTranslated);
    return Kind(std::move(value), "image", PayloadType::ImageType);
}

AudioPayloadVal PayloadHelper::CreateAudioPayloadValue(std::optional<std::string> mediaUrl,
                                                       std::optional<TextMap> mediaUrlTranslated,
                                                       std::optional<std::string> content,
                                                       std::optional<TextMap> contentTranslated) {
    AudioPayloadVal value;
    value.mediaUrl = std::move(mediaUrl);
    value.mediaUrlTranslated = std::move(mediaUrlTranslated);
    value.content = std::move(content);
    value.contentTranslated = std::move(contentTranslated);
    return Kind(std::move(value), "audio", PayloadType::AudioType);
}

VideoPayloadVal PayloadHelper::CreateVideoPayloadValue(std::optional<std::string> mediaUrl) {
    VideoPayloadVal value;
    value.mediaUrl = std::move(mediaUrl);
    return Kind(std::move(value), "video", PayloadType::VideoType);
}

UserDefinedPayloadVal PayloadHelper::CreateUserDefinedPayloadValue(std::optional<std::string> data,
                                                                   std::optional<NeedFilterContent> needFilterContent) {
    UserDefinedPayloadVal value;
    value.data = std::move(data);
    value.needFilterContent = std::move(needFilterContent);
    return Kind(std::move(value), "userdefined", PayloadType::UserdefinedType);
}

}  // namespace Vyn::Chat
