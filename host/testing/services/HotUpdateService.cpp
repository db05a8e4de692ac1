// The self-update endpoints: the name service's version check, which needs every query field the
// client sends ("device_id" may be empty), and the archive on the content-delivery server with
// its MD5 header.
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/Wire.h"

namespace Host::Testing::Services {

namespace {

const char* const kArchivePrefix = "/sdkhotupdate/";

}  // namespace

std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) throw std::runtime_error("cannot make an archive buffer");
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        throw std::runtime_error("cannot open an archive buffer");
    }
    for (const auto& [path, bytes] : entries) {
        // libzip reads the entries' bytes when it closes the archive: each gets a copy of its own.
        auto* copy = static_cast<char*>(std::malloc(bytes.size() ? bytes.size() : 1));
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
        if (!source || zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            zip_source_free(target);
            throw std::runtime_error("cannot add " + path + " to the archive");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        throw std::runtime_error("cannot write the archive");
    }
    std::string out;
    zip_stat_t stat;
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
        out.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t n = zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
        if (n != static_cast<zip_int64_t>(out.size())) out.clear();
    }
    zip_source_free(target);
    if (out.empty()) throw std::runtime_error("cannot read the archive back");
    return out;
}

void ServiceSet::SetHotUpdate(std::optional<HotUpdateOffer> offer) {
    std::lock_guard lock(mutex_);
    if (offer) switches_["enable_hotupdate"] = "true";
    hotUpdate_ = std::move(offer);
}

std::optional<HotUpdateOffer> ServiceSet::HotUpdate() const {
    std::lock_guard lock(mutex_);
    return hotUpdate_;
}

void ServiceSet::AddHotUpdate(ServiceServer& names, ServiceServer& cdn) {
    names.On("GET", "/sdkhotupdate", [this, &cdn](const RecordedRequest& request) {
        for (const char* field : {"client_id", "game_id", "os", "sdk_version"})
            if (request.Query(field).value_or("").empty())
                throw BadRequest("missing query field '" + std::string(field) + "'");
        if (!request.Query("device_id")) throw BadRequest("missing query field 'device_id'");
        const auto offer = HotUpdate();
        if (!offer) return Reply{200, "null"};
        const std::string url = cdn.Url(kArchivePrefix + offer->version + ".zip");
        const nlohmann::ordered_json answer = {
            {"Version", offer->version}, {"DownloadUrlEn", url}, {"DownloadUrlCn", url}};
        return Reply{200, answer.dump()};
    });
    cdn.On("GET", "/sdkhotupdate/[^/]+\\.zip", [this](const RecordedRequest& request) {
        const auto offer = HotUpdate();
        if (!offer || request.path != kArchivePrefix + offer->version + ".zip")
            return Reply{404, R"({"error":"no such archive"})"};
        return Reply{200, offer->archive, "application/zip", {{"x-amz-meta-md5", Md5Hex(offer->archive)}}};
    });
}

}  // namespace Host::Testing::Services
