// PropertyTable: flat storage of shader values by id.
#include "engine/graphics/PropertyTable.h"

#include "engine/graphics/Texture.h"

namespace engine {

// ---- Writing -------------------------------------------------------------------------------

// Finds the entry for id, or appends one; the type follows the latest write.
PropertyValue& PropertyTable::Slot(int id, PropertyType type) {
    for (PropertyValue& value : values) {
        if (value.id == id) {
            value.type = type;
            return value;
        }
    }
    PropertyValue& added = values.emplace_back();
    added.id = id;
    added.type = type;
    return added;
}

// Stores a float.
void PropertyTable::SetFloat(int id, float value) { Slot(id, PropertyType::Float).number = value; }

// Stores a vector.
void PropertyTable::SetVector(int id, Vector4 value) { Slot(id, PropertyType::Vector).vector = value; }

// Stores a colour as (r, g, b, a).
void PropertyTable::SetColor(int id, Color value) { Slot(id, PropertyType::Vector).vector = value.ToVector4(); }

// Stores a texture handle.
void PropertyTable::SetTexture(int id, Texture* value) { Slot(id, PropertyType::Texture).texture = Ref<Texture>(value); }

// ---- Reading -------------------------------------------------------------------------------

// Linear search; tables hold a few entries.
const PropertyValue* PropertyTable::Find(int id) const {
    for (const PropertyValue& value : values)
        if (value.id == id) return &value;
    return nullptr;
}

// A float, or the x of a vector.
float PropertyTable::GetFloat(int id, float fallback) const {
    const PropertyValue* value = Find(id);
    if (value == nullptr) return fallback;
    if (value->type == PropertyType::Float) return value->number;
    if (value->type == PropertyType::Vector) return value->vector.x;
    return fallback;
}

// A vector, or (f, f, f, f) of a float.
Vector4 PropertyTable::GetVector(int id, Vector4 fallback) const {
    const PropertyValue* value = Find(id);
    if (value == nullptr) return fallback;
    if (value->type == PropertyType::Vector) return value->vector;
    if (value->type == PropertyType::Float) return {value->number, value->number, value->number, value->number};
    return fallback;
}

// The texture while it is alive.
Texture* PropertyTable::GetTexture(int id) const {
    const PropertyValue* value = Find(id);
    if (value == nullptr || value->type != PropertyType::Texture) return nullptr;
    return value->texture.Get();
}

}  // namespace engine
