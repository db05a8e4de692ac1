// Vyn::Network::Http::VynHttpRequest: a request body and its headers as a caller describes them:
// form fields (text or binary), raw bytes or a stream, and the encoder chosen for the fields,
// which stays once chosen. Built on one thread and then handed over.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Network/Http/HttpMaps.h"
#include "services/Runtime/Network/Http/VynHttpFormBase.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn::Network::Http {

enum class VynHttpFormUsage { Automatic = 0, UrlEncoded = 1, Multipart = 2 };
HOST_ENUM_NAMES(VynHttpFormUsage, Automatic, UrlEncoded, Multipart);

class VynHttpRequest {
public:
    explicit VynHttpRequest(SDKCore::Method method = SDKCore::Method::Get) : Method(method) {}

    // Fields.
    void AddField(const std::string& name, const std::string& value,
                  const std::optional<std::string>& encoding = std::nullopt);
    // Every entry as a UTF-8 text field, in the map's order.
    void AddFields(const StringMap& fields);
    void AddFields(const std::map<std::string, std::string>& fields);
    void AddBinaryData(const std::string& name, Host::Bytes content,
                       const std::optional<std::string>& fileName = std::nullopt,
                       const std::optional<std::string>& mimeType = std::nullopt);
    void SetForm(std::shared_ptr<VynHttpFormBase> form) { FormImpl = std::move(form); }
    void ClearForm();
    // A copy of the collected fields; none without any.
    std::optional<std::vector<VynHttpFormBase::Field>> GetFormFields() const;
    // The encoder of the body: the one chosen before, else one chosen now from the fields and the
    // method; none (logged) when no field was added.
    std::shared_ptr<VynHttpFormBase> SelectFormImplementation();

    // Headers.
    void AddHeader(const std::string& name, const std::string& value);
    // Each entry with a name that is not blank.
    void AddHeaders(const std::map<std::string, std::string>& headers);
    // Replaces the values of `name`; nothing when the name or the value is blank.
    void SetHeader(const std::string& name, const std::string& value);
    bool RemoveHeader(const std::string& name);
    bool HasHeader(const std::string& name) const;
    std::optional<std::string> GetFirstHeaderValue(const std::string& name) const;
    std::optional<std::vector<std::string>> GetHeaderValues(const std::string& name) const;
    void RemoveHeaders();
    // Adds each header to `target` as its list of values where `target` has none of that name (a
    // value the caller set there stays); a null target or no headers is logged and adds nothing.
    void LoadHeaders(ObjectMap* target) const;

    // The stream's length when one is set and its length is to be used; -1 otherwise.
    std::int64_t UploadStreamLength() const;

    std::optional<HeaderLists> Headers;
    SDKCore::Method Method;
    VynHttpFormUsage FormUsage = VynHttpFormUsage::Automatic;
    std::optional<Host::Bytes> RawData;
    std::shared_ptr<std::istream> UploadStream;
    bool UseUploadStreamLength = false;
    std::shared_ptr<VynHttpFormBase> FieldCollector;
    std::shared_ptr<VynHttpFormBase> FormImpl;

private:
    VynHttpFormBase& Collector();
};

}  // namespace Vyn::Network::Http
