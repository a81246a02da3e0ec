// Material: a shader plus the values of its properties; MaterialPropertyBlock: per-renderer
// overrides of those values.
//
// A new material starts with the defaults its shader declares. Values are set and read by
// name or by id (Shader::PropertyToID). The shader can be swapped; values stay. SetPass makes
// a pass of the material the current one for Graphics::DrawMeshNow.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/graphics/PropertyTable.h"
#include "engine/math/Vector2.h"

namespace engine {

class Shader;
class Texture;

class Material : public Object {
public:
    // A material of `shader` (which may be null: nothing is drawn) with the shader's defaults.
    explicit Material(Shader* shader);
    // A copy of another material: same shader, same values, named like it.
    Material(const Material& other);

    // ---- Shader ----------------------------------------------------------------------------

    Shader* GetShader() const { return shader.Get(); }       // null once destroyed or unset
    void SetShader(Shader* value);                           // adds the new shader's missing defaults
    int RenderQueue() const;                                 // own value, else the shader's
    void SetRenderQueue(int value) { renderQueue = value; }  // -1 follows the shader
    // Makes pass `pass` of this material the current one for Graphics::DrawMeshNow.
    bool SetPass(int pass) const;

    // ---- Properties by id ------------------------------------------------------------------

    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetVector(int id, Vector4 value) { properties.SetVector(id, value); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); }
    void SetTexture(int id, Texture* value) { properties.SetTexture(id, value); }
    float GetFloat(int id) const { return properties.GetFloat(id, 0.0f); }
    Vector4 GetVector(int id) const { return properties.GetVector(id, Vector4()); }
    Color GetColor(int id) const { return Color(properties.GetVector(id, Vector4())); }
    Texture* GetTexture(int id) const { return properties.GetTexture(id); }
    // True when the shader declares the property or a value has been set for it.
    bool HasProperty(int id) const;

    // ---- Properties by name ----------------------------------------------------------------

    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, Vector4 value);
    void SetColor(const std::string& name, Color value);
    void SetTexture(const std::string& name, Texture* value);
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    Texture* GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    // ---- Main texture and colour -----------------------------------------------------------

    Texture* MainTexture() const;                    // "_MainTex"
    void SetMainTexture(Texture* value);             // "_MainTex"
    Color GetColor() const;                          // "_Color" (white when not set)
    void SetColor(Color value);                      // "_Color"
    Vector2 MainTextureScale() const;                // "_MainTex_ST" xy, (1, 1) by default
    Vector2 MainTextureOffset() const;               // "_MainTex_ST" zw
    void SetMainTextureScale(Vector2 value);
    void SetMainTextureOffset(Vector2 value);

    const PropertyTable& Properties() const { return properties; }

protected:
    void DestroyNow() override;

private:
    void AddDefaults(const Shader& from);           // declared defaults not yet set

    Ref<Shader> shader;          // the kernel table
    PropertyTable properties;    // the values
    int renderQueue = -1;        // -1 follows the shader
};

// Values a renderer applies over its material's, without changing the material.
class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { properties.SetFloat(id, value); }
    void SetVector(int id, Vector4 value) { properties.SetVector(id, value); }
    void SetColor(int id, Color value) { properties.SetColor(id, value); }
    void SetTexture(int id, Texture* value) { properties.SetTexture(id, value); }
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, Vector4 value);
    void SetColor(const std::string& name, Color value);
    void SetTexture(const std::string& name, Texture* value);
    float GetFloat(int id) const { return properties.GetFloat(id, 0.0f); }
    Vector4 GetVector(int id) const { return properties.GetVector(id, Vector4()); }
    Texture* GetTexture(int id) const { return properties.GetTexture(id); }
    bool Has(int id) const { return properties.Has(id); }
    bool IsEmpty() const { return properties.IsEmpty(); }
    void Clear() { properties.Clear(); }
    const PropertyTable& Properties() const { return properties; }

private:
    PropertyTable properties;  // the overriding values
};

}  // namespace engine
