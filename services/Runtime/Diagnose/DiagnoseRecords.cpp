#include "services/Runtime/Diagnose/DiagnoseRecords.h"

#include "host/base/Text.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace sdkvyn::Runtime::Diagnose {

using namespace Labels;

DiagnoseKeyValue& DiagnoseKeyValue::SetKey(const std::string& key) {
    Set(LabelKey, key);
    return *this;
}
DiagnoseKeyValue& DiagnoseKeyValue::SetValue(nlohmann::json value) {
    Set(LabelData, std::move(value));
    return *this;
}
DiagnoseKeyValue& DiagnoseKeyValue::SetTitle(const std::string& title) {
    Set(LabelTitle, title);
    return *this;
}

DiagnoseResult& DiagnoseResult::SetData(nlohmann::json data) {
    Set(LabelData, std::move(data));
    return *this;
}
DiagnoseResult& DiagnoseResult::SetSucceed(bool succeed) {
    Set(LabelSucceed, succeed);
    return *this;
}
DiagnoseResult& DiagnoseResult::SetType(const std::string& type) {
    Set(LabelType, type);
    return *this;
}
std::optional<std::string> DiagnoseResult::GetType(std::optional<std::string> def) const {
    return GetString(LabelType, std::move(def));
}
DiagnoseResult& DiagnoseResult::SetSource(const std::string& source) {
    Set(LabelSource, source);
    return *this;
}
std::optional<std::string> DiagnoseResult::GetSource(std::optional<std::string> def) const {
    return GetString(LabelSource, std::move(def));
}
DiagnoseResult& DiagnoseResult::SetMessage(const std::string& message) {
    Set(LabelMessage, message);
    return *this;
}
std::optional<std::string> DiagnoseResult::GetMessage(std::optional<std::string> def) const {
    return GetString(LabelMessage, std::move(def));
}
DiagnoseResult& DiagnoseResult::SetDuration(std::int64_t duration) {
    Set(LabelDuration, duration);
    return *this;
}
DiagnoseResult& DiagnoseResult::SetStartTime(std::int64_t startTime) {
    Set(LabelStartTime, startTime);
    return *this;
}
DiagnoseResult& DiagnoseResult::SetUiData(nlohmann::json ui) {
    Set(LabelUI, std::move(ui));
    return *this;
}

nlohmann::json DiagnoseResult::GetUiData() const {
    nlohmann::json ui = Get(LabelUI, nullptr);
    if (ui.is_string()) ui = nlohmann::json::parse(ui.get<std::string>(), nullptr, false);
    return ui.is_object() ? ui : nlohmann::json::object();
}

DiagnoseResult& DiagnoseResult::SetEndTime(std::int64_t time) {
    const std::int64_t start = GetStartTime(-1);
    if (time > 0 && start > 0) SetDuration(time - start);
    return *this;
}

DiagnoseResult& DiagnoseResult::PutUiData(const std::string& key, nlohmann::json value) {
    if (key.empty()) return *this;
    nlohmann::json ui = GetUiData();
    if (value.is_null())
        ui.erase(key);
    else
        ui[key] = std::move(value);
    return SetUiData(std::move(ui));
}

DiagnoseConfig& DiagnoseConfig::SetVynServerUrls(bool enable) {
    mVynServerUrlsEnable = enable;
    return *this;
}

DiagnoseConfig& DiagnoseConfig::SetVynServerUrls(const std::vector<DiagnoseKeyValue>& urls) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : urls) list.push_back(nlohmann::json(static_cast<const Vyn::DictObject::Map&>(entry)));
    Set(LabelUrls, std::move(list));
    return *this;
}

std::vector<DiagnoseKeyValue> DiagnoseConfig::GetVynServerUrls() const {
    std::vector<DiagnoseKeyValue> urls;
    const nlohmann::json list = Get(LabelUrls, nullptr);
    if (!list.is_array()) return urls;
    for (const auto& entry : list) {
        DiagnoseKeyValue value;
        static_cast<Vyn::DictObject&>(value) = Vyn::DictObject::FromJson(entry);
        urls.push_back(std::move(value));
    }
    return urls;
}

DiagnoseConfig& DiagnoseConfig::RefreshVynServerUrls() {
    const auto servers = mVynServerUrlsEnable ? Vyn::Names::SharedInstance().GetUsingServers() : std::nullopt;
    std::vector<DiagnoseKeyValue> urls;
    if (servers) {
        const std::string proxyPrefix = Vyn::Utils::VynSettings::Current()->chatProxyHostPrefix;
        const std::string clientId = Vyn::SDKCore::ClientId();
        for (const auto& [service, list] : *servers) {
            if (list.empty()) continue;
            const std::string& url = list.front();
            if (Host::TextUtil::IsNullOrWhiteSpace(url) || !url.starts_with("http") ||
                url.find("/vyn/collector") != std::string::npos ||
                (!proxyPrefix.empty() && url.find(proxyPrefix) != std::string::npos))
                continue;
            urls.push_back(DiagnoseKeyValue().SetTitle(service).SetValue(url + "/ping?client_id=" + clientId));
        }
    }
    if (urls.empty())
        erase(LabelUrls);
    else
        SetVynServerUrls(urls);
    return *this;
}

DiagnoseConfig& DiagnoseConfig::AddInnerUrlDiagnose(const std::string& type, const std::string& name,
                                                    const std::vector<DiagnoseKeyValue>& values) {
    if (Host::TextUtil::IsNullOrWhiteSpace(type)) {
        if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I())
            log->Log("Fail add inner url diagnose while type invalid." + type + " " + name);
        return *this;
    }
    nlohmann::json list = Get(LabelDiagnose, nullptr);
    if (!list.is_array()) list = nlohmann::json::array();
    nlohmann::json data = nlohmann::json::array();
    for (const auto& value : values) data.push_back(nlohmann::json(static_cast<const Vyn::DictObject::Map&>(value)));
    list.push_back({{LabelTitle, name}, {LabelKey, type}, {LabelData, std::move(data)}});
    Set(LabelDiagnose, std::move(list));
    return *this;
}

DiagnoseConfig& DiagnoseConfig::RemoveInnerUrlDiagnose(
    const std::function<bool(const nlohmann::json& entry)>& predicate) {
    nlohmann::json list = Get(LabelDiagnose, nullptr);
    if (!predicate || !list.is_array()) return *this;
    const auto before = list.size();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& entry : list)
        if (!predicate(entry)) kept.push_back(std::move(entry));
    if (kept.size() != before) Set(LabelDiagnose, std::move(kept));
    return *this;
}

}  // namespace sdkvyn::Runtime::Diagnose
