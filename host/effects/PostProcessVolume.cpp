/*
 * Turns a volume's profile into scene JSON and back, and makes an empty profile when a caller
 * first asks for one. Reading builds a new profile and puts it in place once the whole input has
 * passed. Reading and writing share one table of parameter names and member pointers, so the two
 * stay in step.
 */
#include "host/effects/PostProcessVolume.h"

#include <nlohmann/json.hpp>

#include "host/reflect/ValueCodec.h"

namespace Host {

namespace {

// The parameters of an effect, by the names scene files give them.
struct NamedParameter {
    const char* name;
    ClampedFloatParameter ImageEnhancement::*parameter;
};
// An entry here is enough for a parameter of ImageEnhancement to be both read and written.
constexpr NamedParameter kImageEnhancementParameters[] = {
    {"bloomIntensity", &ImageEnhancement::bloomIntensity},
    {"anamorphicFlaresIntensity", &ImageEnhancement::anamorphicFlaresIntensity},
};
constexpr const char* kImageEnhancement = "ImageEnhancement";

}  // namespace

bool StoredVolumeProfile::ReadStored(const nlohmann::json& j, SerialContext&, std::string& why) {
    if (j.is_null()) {
        profile.reset();
        return true;
    }
    if (!j.is_object()) return why = "expected an object of effects by type name", false;
    // Filled apart from the current profile, so a failure halfway changes nothing, and other
    // volumes sharing the old profile keep it as it is.
    auto read = std::make_shared<VolumeProfile>();
    for (const auto& [type, values] : j.items()) {
        if (type != kImageEnhancement) return why = "'" + type + "' is not a post-processing effect", false;
        if (!values.is_object()) return why = type + ": expected an object of parameter values", false;
        // Added before its values are read, so an effect given as {} is still present, with its
        // defaults.
        ImageEnhancement* effect = read->Add<ImageEnhancement>();
        for (const auto& [name, value] : values.items()) {
            const NamedParameter* known = nullptr;
            for (const NamedParameter& p : kImageEnhancementParameters)
                if (name == p.name) known = &p;
            if (!known) return why = "'" + name + "' is not a parameter of " + type, false;
            // A number out of range is not refused: Override clamps it, so 1.7 is read as 1 and
            // marked overridden.
            if (!value.is_number()) return why = type + "." + name + ": expected a number", false;
            (effect->*known->parameter).Override(value.get<float>());
        }
    }
    profile = std::move(read);
    return true;
}

void StoredVolumeProfile::WriteStored(nlohmann::json& out, SerialContext&) const {
    // No profile is written as null and an empty one as {}, so ReadStored can tell them apart.
    if (!profile) {
        out = nullptr;
        return;
    }
    out = nlohmann::json::object();
    if (const ImageEnhancement* effect = profile->Find<ImageEnhancement>()) {
        nlohmann::json& values = out[kImageEnhancement] = nlohmann::json::object();
        // Parameters not overridden are left out, and on reading keep their default and a clear
        // overrideState.
        for (const NamedParameter& p : kImageEnhancementParameters)
            if ((effect->*p.parameter).overrideState) values[p.name] = FloatToJson((effect->*p.parameter).value);
    }
}

const TypeRegistration PostProcessVolume::reflection_ = RegisterType<PostProcessVolume>("Host.PostProcessVolume")
                                                            .Base<Behaviour>()
                                                            .Module("Host")
                                                            .Field("isGlobal", &PostProcessVolume::isGlobal_)
                                                            .Field("weight", &PostProcessVolume::weight_)
                                                            .Field("priority", &PostProcessVolume::priority_)
                                                            .Field("profile", &PostProcessVolume::profile_);

PostProcessVolume::~PostProcessVolume() = default;

const std::shared_ptr<VolumeProfile>& PostProcessVolume::profile() {
    // Asking changes the state: afterwards HasProfile is true and WriteStored gives an object
    // instead of null. The reference is to the member itself, so a later SetProfile shows through
    // it.
    if (!profile_.profile) profile_.profile = std::make_shared<VolumeProfile>();
    return profile_.profile;
}

}  // namespace Host
