// Host::Material: a shader name and its named values ("_Color" is the main colour), shared between
// renderers through std::shared_ptr; a renderer's own copy comes from the copy constructor and can
// be destroyed like any asset. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/ShaderProperties.h"

namespace Host {

// Two handles are the same material only when they point at the same object: a copy never equals
// its source. A material file is {"asset": "Host.Material", "fields": {"shader": "...",
// "properties": {...}}} (see ShaderProperties).
class Material : public DataAsset {
public:
    Material() = default;
    explicit Material(std::string shaderName);
    // A new material with the source's shader, values and render queue; its name is the source's.
    explicit Material(const Material& source);
    ~Material() override;
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string name) { shaderName_ = std::move(name); }
    // -1 means the shader's own queue.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // A material has the properties its file lists or code has set.
    bool HasProperty(std::string_view name) const { return properties_.Has(name); }
    bool HasProperty(int id) const { return HasProperty(ShaderProperties::IdToName(id)); }

    // Unset colours read as black, unset floats as 0, unset textures as none.
    Color GetColor(std::string_view name) const { return properties_.FindColor(name).value_or(Color::black()); }
    void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
    float GetFloat(std::string_view name) const { return properties_.FindFloat(name).value_or(0.0f); }
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
    // Ints are kept as floats, as shaders see them.
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        properties_.SetTexture(name, std::move(value));
    }

    Color GetColor(int id) const { return GetColor(ShaderProperties::IdToName(id)); }
    void SetColor(int id, Color value) { SetColor(ShaderProperties::IdToName(id), value); }
    float GetFloat(int id) const { return GetFloat(ShaderProperties::IdToName(id)); }
    void SetFloat(int id, float value) { SetFloat(ShaderProperties::IdToName(id), value); }

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    const ShaderProperties& properties() const { return properties_; }

    // Shader keywords switched on for this material (a copy takes them along).
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

private:
    HOST_REFLECTED;
    std::string shaderName_;
    int renderQueue_ = -1;
    ShaderProperties properties_;
    std::vector<std::string> keywords_;
};

}  // namespace Host
