// The network self-diagnosis records, typed views of JSON objects: a titled key and value, one
// result of a diagnose, and the configuration handed to the Android customer-service library
// (ping addresses of the services in use and extra address checks). Plain values; one thread at a
// time.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/Runtime/Utils/DictObject.h"

namespace sdkvyn::Runtime::Diagnose {

// The records' keys.
namespace Labels {
inline constexpr const char* LabelID = "id";
inline constexpr const char* LabelTitle = "title";
inline constexpr const char* LabelData = "data";
inline constexpr const char* LabelKey = "key";
inline constexpr const char* LabelUrls = "urls";
inline constexpr const char* LabelSize = "size";
inline constexpr const char* LabelSort = "sort";
inline constexpr const char* LabelSucceed = "succeed";
inline constexpr const char* LabelType = "type";
inline constexpr const char* LabelSource = "source";
inline constexpr const char* LabelUI = "ui";
inline constexpr const char* LabelMessage = "message";
inline constexpr const char* LabelDuration = "duration";
inline constexpr const char* LabelStartTime = "startTime";
inline constexpr const char* LabelDiagnose = "diagnose";
}  // namespace Labels

class DiagnoseKeyValue : public Vyn::DictObject {
public:
    DiagnoseKeyValue& SetKey(const std::string& key);
    std::optional<std::string> GetKey() const { return GetString(Labels::LabelKey); }
    DiagnoseKeyValue& SetValue(nlohmann::json value);
    nlohmann::json GetValue() const { return Get(Labels::LabelData, nullptr); }
    DiagnoseKeyValue& SetTitle(const std::string& title);
    std::optional<std::string> GetTitle() const { return GetString(Labels::LabelTitle); }
};

class DiagnoseResult : public Vyn::DictObject {
public:
    DiagnoseResult& SetData(nlohmann::json data);
    nlohmann::json GetData() const { return Get(Labels::LabelData, nullptr); }
    DiagnoseResult& SetSucceed(bool succeed);
    bool IsSucceed(bool def = false) const { return GetBool(Labels::LabelSucceed, def); }
    DiagnoseResult& SetType(const std::string& type);
    std::optional<std::string> GetType(std::optional<std::string> def = std::nullopt) const;
    DiagnoseResult& SetSource(const std::string& source);
    std::optional<std::string> GetSource(std::optional<std::string> def = std::nullopt) const;
    DiagnoseResult& SetMessage(const std::string& message);
    std::optional<std::string> GetMessage(std::optional<std::string> def = std::nullopt) const;
    DiagnoseResult& SetDuration(std::int64_t duration);
    std::int64_t GetDuration(std::int64_t def = -1) const { return GetLong(Labels::LabelDuration, def); }
    DiagnoseResult& SetStartTime(std::int64_t startTime);
    std::int64_t GetStartTime(std::int64_t def = -1) const { return GetLong(Labels::LabelStartTime, def); }
    DiagnoseResult& SetUiData(nlohmann::json ui);
    // The "ui" map, read back from a map or a JSON text; an empty object when there is none.
    nlohmann::json GetUiData() const;
    // "duration" = time - start time, when both are positive.
    DiagnoseResult& SetEndTime(std::int64_t time);
    // Sets (or, for a null value, removes) one entry of "ui"; an empty key does nothing.
    DiagnoseResult& PutUiData(const std::string& key, nlohmann::json value);
};

class DiagnoseConfig : public Vyn::DictObject {
public:
    static constexpr const char* InnerDiagnoseTypeUrlsTraceroute = "UrlsTraceroute";
    static constexpr const char* InnerDiagnoseTypeUrlsPing = "UrlsPing";
    static constexpr const char* InnerDiagnoseTypeUrlsDomainParse = "DomainParse";
    static constexpr const char* InnerDiagnoseTypeAppBase = "AppBase";
    static constexpr const char* InnerDiagnoseTypeMaintenance = "Maintenance";
    static constexpr const char* InnerDiagnoseTypeNetSpeed = "NetSpeed";

    DiagnoseConfig() = default;
    explicit DiagnoseConfig(const Vyn::DictObject& object) : Vyn::DictObject(object) {}

    bool mVynServerUrlsEnable = true;

    DiagnoseConfig& SetVynServerUrls(bool enable);
    DiagnoseConfig& SetVynServerUrls(const std::vector<DiagnoseKeyValue>& urls);
    std::vector<DiagnoseKeyValue> GetVynServerUrls() const;
    // The ping entries of the services in use (the name service's current addresses).
    DiagnoseConfig& RefreshVynServerUrls();
    // Appends a check of `type` named `name` with its arguments; a blank type changes nothing.
    DiagnoseConfig& AddInnerUrlDiagnose(const std::string& type, const std::string& name,
                                        const std::vector<DiagnoseKeyValue>& values);
    DiagnoseConfig& RemoveInnerUrlDiagnose(const std::function<bool(const nlohmann::json& entry)>& predicate);
};

}  // namespace sdkvyn::Runtime::Diagnose
