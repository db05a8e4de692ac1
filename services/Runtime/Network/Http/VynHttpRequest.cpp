#include "services/Runtime/Network/Http/VynHttpRequest.h"

#include "host/base/Text.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpMultiPartForm.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpUrlEncodedForm.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Network::Http {

namespace {
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

VynHttpFormBase& VynHttpRequest::Collector() {
    if (!FieldCollector) FieldCollector = std::make_shared<VynHttpFormBase>();
    return *FieldCollector;
}

void VynHttpRequest::AddField(const std::string& name, const std::string& value,
                              const std::optional<std::string>& encoding) {
    Collector().AddField(name, value, encoding ? encoding : std::optional<std::string>("utf-8"));
}

void VynHttpRequest::AddFields(const StringMap& fields) {
    for (const auto& [name, value] : fields) AddField(name, value);
}

void VynHttpRequest::AddFields(const std::map<std::string, std::string>& fields) {
    for (const auto& [name, value] : fields) AddField(name, value);
}

void VynHttpRequest::AddBinaryData(const std::string& name, Host::Bytes content,
                                   const std::optional<std::string>& fileName,
                                   const std::optional<std::string>& mimeType) {
    Collector().AddBinaryData(name, std::move(content), fileName, mimeType);
}

void VynHttpRequest::ClearForm() {
    FormImpl = nullptr;
    FieldCollector = nullptr;
}

std::optional<std::vector<VynHttpFormBase::Field>> VynHttpRequest::GetFormFields() const {
    if (!FieldCollector || FieldCollector->IsEmpty()) return std::nullopt;
    return *FieldCollector->Fields;
}

std::shared_ptr<VynHttpFormBase> VynHttpRequest::SelectFormImplementation() {
    if (FormImpl) return FormImpl;
    if (!FieldCollector) {
        Log("Fail SelectFormImplementation while field collector null.");
        return nullptr;
    }
    bool multipart = FormUsage == VynHttpFormUsage::Multipart;
    if (FormUsage == VynHttpFormUsage::Automatic)
        multipart = FieldCollector->HasBinary || FieldCollector->HasLongValue || Method == SDKCore::Method::Post;
    std::shared_ptr<VynHttpFormBase> form;
    if (multipart)
        form = std::make_shared<Implementations::VynHttpMultiPartForm>();
    else
        form = std::make_shared<Implementations::VynHttpUrlEncodedForm>();
    form->CopyFrom(*FieldCollector);
    FormImpl = form;
    return form;
}

void VynHttpRequest::AddHeader(const std::string& name, const std::string& value) {
    if (!Headers) Headers.emplace();
    (*Headers)[name].push_back(value);
}

void VynHttpRequest::AddHeaders(const std::map<std::string, std::string>& headers) {
    for (const auto& [name, value] : headers)
        if (!Host::TextUtil::IsNullOrWhiteSpace(name)) AddHeader(name, value);
}

void VynHttpRequest::SetHeader(const std::string& name, const std::string& value) {
    if (Host::TextUtil::IsNullOrWhiteSpace(name) || Host::TextUtil::IsNullOrWhiteSpace(value)) return;
    if (!Headers) Headers.emplace();
    (*Headers)[name] = {value};
}

bool VynHttpRequest::RemoveHeader(const std::string& name) {
    return Headers && Headers->erase(name) > 0;
}

bool VynHttpRequest::HasHeader(const std::string& name) const {
    return Headers && Headers->find(name) != Headers->end();
}

std::optional<std::string> VynHttpRequest::GetFirstHeaderValue(const std::string& name) const {
    const auto values = GetHeaderValues(name);
    return values ? std::optional<std::string>(values->front()) : std::nullopt;
}

std::optional<std::vector<std::string>> VynHttpRequest::GetHeaderValues(const std::string& name) const {
    if (!Headers) return std::nullopt;
    const auto it = Headers->find(name);
    if (it == Headers->end() || it->second.empty()) return std::nullopt;
    return it->second;
}

void VynHttpRequest::RemoveHeaders() {
    if (Headers) Headers->clear();
}

void VynHttpRequest::LoadHeaders(ObjectMap* target) const {
    if (!target || !Headers) {
        Log("Fail load vyn http request headers while request or header null." +
            (target ? RedactedHeaders(*target) : std::string("null")) +
            " headers=" + (Headers ? RedactedHeaders(*Headers) : std::string("null")));
        return;
    }
    // A header the caller set keeps its value: the form's own does not replace it.
    for (const auto& [name, values] : *Headers)
        if (target->find(name) == target->end()) target->emplace(name, Host::Any(values));
}

std::int64_t VynHttpRequest::UploadStreamLength() const {
    if (!UploadStream || !UseUploadStreamLength) return -1;
    std::istream& stream = *UploadStream;
    const auto here = stream.tellg();
    if (here < 0) return -1;
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    stream.seekg(here);
    return end < 0 ? -1 : static_cast<std::int64_t>(end - here);
}

}  // namespace Vyn::Network::Http
