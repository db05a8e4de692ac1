// The field records, the field collector and the two form encoders.
#include <atomic>
#include <cstdio>

#include "host/base/Base64.h"
#include "host/net/WebRequest.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpMultiPartForm.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpUrlEncodedForm.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"

namespace Vyn::Network::Http {

namespace {
// The number of characters of a UTF-8 text, as the long-value rule counts them.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void Append(Host::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}
}  // namespace

const Host::Bytes& VynHttpFieldData::Payload() {
    if (!Binary) {
        if (!Encoding) Encoding = "utf-8";
        const std::string& text = Text ? *Text : std::string();
        Binary = Host::Bytes(text.begin(), text.end());
    }
    return *Binary;
}

void VynHttpFormBase::AddField(const std::string& name, const std::string& value,
                               const std::optional<std::string>& encoding) {
    auto field = std::make_shared<VynHttpFieldData>();
    field->Name = name;
    if (encoding) field->MimeType = "text/plain; charset=" + *encoding;
    field->Text = value;
    field->Encoding = encoding;
    if (!Fields) Fields.emplace();
    Fields->push_back(std::move(field));
    if (CharacterCount(value) > static_cast<std::size_t>(LongLength)) HasLongValue = true;
    IsChanged = true;
}

void VynHttpFormBase::AddBinaryData(const std::string& name, Host::Bytes content,
                                    const std::optional<std::string>& fileName,
                                    const std::optional<std::string>& mimeType) {
    auto field = std::make_shared<VynHttpFieldData>();
    field->Name = name;
    field->FileName = fileName ? *fileName : name + ".dat";
    field->MimeType = mimeType ? *mimeType : "application/octet-stream";
    field->Binary = std::move(content);
    if (!Fields) Fields.emplace();
    Fields->push_back(std::move(field));
    HasBinary = true;
    IsChanged = true;
}

void VynHttpFormBase::CopyFrom(const VynHttpFormBase& other) {
    Fields = other.Fields ? std::optional<std::vector<Field>>(*other.Fields) : std::nullopt;
    IsChanged = true;
    HasBinary = other.HasBinary;
    HasLongValue = other.HasLongValue;
}

void VynHttpFormBase::PrepareRequest(VynHttpRequest&) {
    throw std::logic_error("PrepareRequest is not implemented by the field collector");
}

const Host::Bytes& VynHttpFormBase::GetData() {
    throw std::logic_error("GetData is not implemented by the field collector");
}

namespace Implementations {

void VynHttpUrlEncodedForm::PrepareRequest(VynHttpRequest& request) {
    request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

std::string VynHttpUrlEncodedForm::EscapeString(std::string_view text) {
    return Host::WebRequest::EscapeFormText(text);
}

const Host::Bytes& VynHttpUrlEncodedForm::GetData() {
    if (CachedData && !IsChanged) return *CachedData;
    std::string text;
    if (Fields) {
        for (const Field& field : *Fields) {
            if (!text.empty()) text += '&';
            std::string value = field->Text.value_or("");
            if (value.empty() && field->Binary) value = Host::Base64::Encode(*field->Binary);
            text += EscapeString(field->Name) + "=" + EscapeString(value);
        }
    }
    CachedData = Host::Bytes(text.begin(), text.end());
    IsChanged = false;
    return *CachedData;
}

VynHttpMultiPartForm::VynHttpMultiPartForm() {
    // Process-wide: a boundary need only be distinct among the forms of this process.
    static std::atomic<std::uint32_t> next{0x1000};
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(next.fetch_add(1)));
    Boundary = std::string("VYN_HTTPMultiPartForm_") + hex;
}

void VynHttpMultiPartForm::PrepareRequest(VynHttpRequest& request) {
    request.SetHeader("Content-Type", "multipart/form-data; boundary=" + Boundary);
}

std::string VynHttpMultiPartForm::QuoteSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

const Host::Bytes& VynHttpMultiPartForm::GetData() {
    if (CachedData) return *CachedData;
    Host::Bytes out;
    if (Fields) {
        for (const Field& field : *Fields) {
            const Host::Bytes& payload = field->Payload();
            std::string head = "--" + Boundary + "\r\n";
            head += "Content-Disposition: form-data; name=\"" + QuoteSafe(field->Name) + "\"";
            if (field->FileName && !field->FileName->empty())
                head += "; filename=\"" + QuoteSafe(*field->FileName) + "\"";
            head += "\r\n";
            if (field->MimeType && !field->MimeType->empty()) head += "Content-Type: " + *field->MimeType + "\r\n";
            head += "Content-Length: " + std::to_string(payload.size()) + "\r\n\r\n";
            Append(out, head);
            out.insert(out.end(), payload.begin(), payload.end());
            Append(out, "\r\n");
        }
    }
    Append(out, "--" + Boundary + "--\r\n");
    CachedData = std::move(out);
    IsChanged = false;
    return *CachedData;
}

}  // namespace Implementations

}  // namespace Vyn::Network::Http
