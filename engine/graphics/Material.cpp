// Material and MaterialPropertyBlock: property values over a shader, and the kernel context
// that resolves them for a draw.
#include "engine/graphics/Material.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/KernelContext.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace engine {

namespace {

// Ids of the properties every material understands.
int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int MainTexStId() {
    static const int id = Shader::PropertyToID("_MainTex_ST");
    return id;
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

// Starts from the shader's declared defaults.
Material::Material(Shader* shaderValue)
    : Object(shaderValue != nullptr ? shaderValue->Name() : std::string("Material")), shader(shaderValue) {
    if (shaderValue != nullptr) AddDefaults(*shaderValue);
}

// Copies shader, values and queue.
Material::Material(const Material& other)
    : Object(other), shader(other.shader), properties(other.properties), renderQueue(other.renderQueue) {}

// A material owns nothing but its values.
void Material::DestroyNow() { MarkDead(); }

// Declared defaults for properties without a value yet.
void Material::AddDefaults(const Shader& from) {
    for (const ShaderProperty& property : from.Properties()) {
        const int id = Shader::PropertyToID(property.name);
        if (properties.Has(id)) continue;
        switch (property.type) {
            case PropertyType::Float: properties.SetFloat(id, property.defaultValue.x); break;
            case PropertyType::Vector: properties.SetVector(id, property.defaultValue); break;
            case PropertyType::Texture: properties.SetTexture(id, nullptr); break;
        }
    }
}

// ---- Shader --------------------------------------------------------------------------------

// Keeps every value already set.
void Material::SetShader(Shader* value) {
    shader = Ref<Shader>(value);
    if (value != nullptr) AddDefaults(*value);
}

// The material's own queue, or its shader's.
int Material::RenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    const Shader* current = shader.Get();
    return current != nullptr ? current->RenderQueue() : 2000;
}

// Records this material and pass for the next immediate draw.
bool Material::SetPass(int pass) const {
    const Shader* current = shader.Get();
    if (current == nullptr || current->Pass(pass) == nullptr) return false;
    Graphics::SetCurrentPass(this, pass);
    return true;
}

// Declared by the shader or set on the material.
bool Material::HasProperty(int id) const {
    const Shader* current = shader.Get();
    return properties.Has(id) || (current != nullptr && current->DeclaresProperty(id));
}

// ---- Properties by name --------------------------------------------------------------------

void Material::SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetVector(const std::string& name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
void Material::SetColor(const std::string& name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void Material::SetTexture(const std::string& name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }
float Material::GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
Vector4 Material::GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
Color Material::GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
Texture* Material::GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
bool Material::HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }

// ---- Main texture and colour ---------------------------------------------------------------

Texture* Material::MainTexture() const { return GetTexture(MainTexId()); }
void Material::SetMainTexture(Texture* value) { SetTexture(MainTexId(), value); }
Color Material::GetColor() const { return Color(properties.GetVector(ColorId(), Color::white().ToVector4())); }
void Material::SetColor(Color value) { SetColor(ColorId(), value); }

// Tiling is (x, y) of "_MainTex_ST", offset its (z, w).
Vector2 Material::MainTextureScale() const {
    const Vector4 st = properties.GetVector(MainTexStId(), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
    return {st.x, st.y};
}
Vector2 Material::MainTextureOffset() const {
    const Vector4 st = properties.GetVector(MainTexStId(), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
    return {st.z, st.w};
}
void Material::SetMainTextureScale(Vector2 value) {
    const Vector2 offset = MainTextureOffset();
    SetVector(MainTexStId(), Vector4(value.x, value.y, offset.x, offset.y));
}
void Material::SetMainTextureOffset(Vector2 value) {
    const Vector2 scale = MainTextureScale();
    SetVector(MainTexStId(), Vector4(scale.x, scale.y, value.x, value.y));
}

// ---- Property blocks -----------------------------------------------------------------------

void MaterialPropertyBlock::SetFloat(const std::string& name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetVector(const std::string& name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(const std::string& name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetTexture(const std::string& name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }

// ---- Kernel context ------------------------------------------------------------------------

namespace {

// Settles every texture of a table here, on the calling thread, so that kernels running on the
// workers never fold a pending patch in while they sample.
void SettleTextures(const PropertyTable& table) {
    for (const PropertyValue& value : table.Values()) {
        if (value.type != PropertyType::Texture) continue;
        if (const Texture* texture = value.texture.Get(); texture != nullptr && texture->HasPendingStorage())
            texture->Data();
    }
}

}  // namespace

// Resolves the per-draw values once.
KernelContext::KernelContext(const Material* materialValue, const MaterialPropertyBlock* overridesValue)
    : material(materialValue), overrides(overridesValue) {
    if (material != nullptr) SettleTextures(material->Properties());
    if (overrides != nullptr) SettleTextures(overrides->Properties());
    mainTexture = GetTexture(MainTexId());
    mainColor = GetColor(ColorId(), Color::white());
    mainTextureST = GetVector(MainTexStId(), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
}

float KernelContext::GetFloat(int id, float fallback) const {
    if (overrides != nullptr && overrides->Has(id)) return overrides->Properties().GetFloat(id, fallback);
    return material != nullptr ? material->Properties().GetFloat(id, fallback) : fallback;
}

Vector4 KernelContext::GetVector(int id, Vector4 fallback) const {
    if (overrides != nullptr && overrides->Has(id)) return overrides->Properties().GetVector(id, fallback);
    return material != nullptr ? material->Properties().GetVector(id, fallback) : fallback;
}

Color KernelContext::GetColor(int id, Color fallback) const { return Color(GetVector(id, fallback.ToVector4())); }

const Texture* KernelContext::GetTexture(int id) const {
    if (overrides != nullptr && overrides->Has(id)) return overrides->GetTexture(id);
    return material != nullptr ? material->GetTexture(id) : nullptr;
}

// White stands in for a missing texture, so colour x texture kernels show the colour.
Color SampleOrWhite(const Texture* texture, float u, float v) {
    return texture != nullptr && texture->HasPixels() ? texture->Sample(u, v) : Color::white();
}

}  // namespace engine
