// PropertyTable: named shader values (floats, vectors, colours, textures) keyed by property id.
//
// Materials and per-renderer property blocks both keep their values here. Tables are small
// (a handful of entries), so a flat vector searched by id beats any map; lookups happen once
// per draw or per span, never per pixel. Textures are held as handles, so a destroyed texture
// reads as absent.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

// What kind of value a property holds.
enum class PropertyType {
    Float,    // one float
    Vector,   // four floats (a colour is stored as a vector)
    Texture,  // a texture handle
};

// One stored value.
struct PropertyValue {
    int id = -1;                        // Shader::PropertyToID of the name
    PropertyType type = PropertyType::Float;
    float number = 0.0f;                // Float
    Vector4 vector;                     // Vector (colours as r, g, b, a)
    Ref<Texture> texture;               // Texture
};

class PropertyTable {
public:
    // ---- Writing ---------------------------------------------------------------------------

    void SetFloat(int id, float value);                 // stores a float
    void SetVector(int id, Vector4 value);              // stores a vector
    void SetColor(int id, Color value);                 // stores a colour as a vector
    void SetTexture(int id, Texture* value);            // stores a texture (null allowed)
    void Clear() { values.clear(); }                    // forgets everything

    // ---- Reading ---------------------------------------------------------------------------

    const PropertyValue* Find(int id) const;            // the entry, or nullptr
    bool Has(int id) const { return Find(id) != nullptr; }
    bool IsEmpty() const { return values.empty(); }
    // Each reads `fallback` when the property is missing; a float read from a vector is its x.
    float GetFloat(int id, float fallback) const;
    Vector4 GetVector(int id, Vector4 fallback) const;
    Texture* GetTexture(int id) const;                  // null when missing or destroyed
    const std::vector<PropertyValue>& Values() const { return values; }

private:
    PropertyValue& Slot(int id, PropertyType type);     // existing entry or a new one

    std::vector<PropertyValue> values;  // in order of first write
};

}  // namespace engine
