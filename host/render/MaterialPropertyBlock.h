// Host::MaterialPropertyBlock: values that override a renderer's material values for that
// renderer only, without copying the material. Filled by the caller and handed to
// Renderer::SetPropertyBlock, read back with GetPropertyBlock. Plain value; main thread.
#pragma once

#include <memory>
#include <string_view>

#include "host/render/ShaderProperties.h"

namespace Host {

class MaterialPropertyBlock {
public:
    bool isEmpty() const { return values_.Empty(); }
    void Clear() { values_.Clear(); }
    bool HasProperty(std::string_view name) const { return values_.Has(name); }

    void SetColor(std::string_view name, Color value) { values_.SetColor(name, value); }
    void SetFloat(std::string_view name, float value) { values_.SetFloat(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { values_.SetTexture(name, std::move(t)); }
    void SetVector(std::string_view name, Vector4 value) { values_.SetVector(name, value); }
    void SetColor(int id, Color value) { SetColor(ShaderProperties::IdToName(id), value); }
    void SetVector(int id, Vector4 value) { SetVector(ShaderProperties::IdToName(id), value); }
    void SetFloat(int id, float value) { SetFloat(ShaderProperties::IdToName(id), value); }

    // Unset values read as black, 0, none and the zero vector.
    Color GetColor(std::string_view name) const { return values_.FindColor(name).value_or(Color::black()); }
    float GetFloat(std::string_view name) const { return values_.FindFloat(name).value_or(0.0f); }
    Vector4 GetVector(std::string_view name) const { return values_.FindVector(name).value_or(Vector4()); }
    Vector4 GetVector(int id) const { return GetVector(ShaderProperties::IdToName(id)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        const auto* t = values_.FindTexture(name);
        return t ? *t : nullptr;
    }

    const ShaderProperties& values() const { return values_; }

private:
    ShaderProperties values_;
};

}  // namespace Host
