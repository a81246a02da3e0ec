// framework/core/FieldAttributes.h - marker attributes for the content editor
//
// Content puts these on serialized fields so that a content editor draws or treats the field
// in a particular way; at run time they only carry the data below and nothing in the program
// reads them. A registered field takes one with MakeFieldAttribute(...) in its registration:
//     type.Field("layer", &Sprite::layer).Attribute(MakeFieldAttribute(SortingLayerAttribute("Layer")));
// which stores the attribute object under its class name in the runtime type registry, where
// an editor finds it again with field->FindAttribute("SortingLayerAttribute")->Get<...>().
// EnumAttribute (EnumAttribute.h) also computes the list of choices it offers.
#pragma once

#include <string>

#include "runtime/AttributeInfo.h"
#include "runtime/TypeInfo.h"
#include "runtime/TypeRegistry.h"

// ---- Bases -----------------------------------------------------------------------------------

// The plain attribute base.
class Attribute {
public:
    virtual ~Attribute() = default;
};

// The base of attributes that an editor's field drawers look up.
class PropertyAttribute : public Attribute {};

// ---- Markers ---------------------------------------------------------------------------------

// A field shown as a button.
class ButtonAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "ButtonAttribute";
};

// An array whose elements are labelled by the values of an enumeration.
class EnumArrayAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "EnumArrayAttribute";
    EnumArrayAttribute(std::string propertyName, const runtime::TypeInfo* enumType)
        : PropertyName(std::move(propertyName)), EnumType(enumType) {}

    std::string PropertyName;                             // the labelled array
    const runtime::TypeInfo* EnumType;                    // the enumeration of the labels
};

// An enumeration field edited as a set of flags.
class EnumFlagsAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "EnumFlagsAttribute";
};

// A field whose edits go through the named property.
class PropertyValueAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "PropertyValueAttribute";
    explicit PropertyValueAttribute(std::string propertySetter) : propertyName(std::move(propertySetter)) {}

    const std::string& PropertyName() const { return propertyName; }

protected:
    std::string propertyName;                             // the property edits go through
};

// A field holding a sorting layer, set through the named property.
class SortingLayerAttribute : public PropertyValueAttribute {
public:
    static inline const std::string NAME = "SortingLayerAttribute";
    explicit SortingLayerAttribute(std::string propertySetter) : PropertyValueAttribute(std::move(propertySetter)) {}
};

// A field linking to a resource of a type (any engine object when not given).
class ResourceLinkAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "ResourceLinkAttribute";
    ResourceLinkAttribute();                              // the engine's base object type
    explicit ResourceLinkAttribute(const runtime::TypeInfo* resourceType) : resourceType(resourceType) {}

    const runtime::TypeInfo* resourceType;                // the linked resource's type
};

// A string field holding a scene name.
class SceneNameAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "SceneNameAttribute";
};

// A vector field drawn compactly.
class VectorCompactAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "VectorCompactAttribute";
};

// A marker without data.
class OverrideAttribute : public Attribute {
public:
    static inline const std::string NAME = "OverrideAttribute";
};

// ---- Registration ----------------------------------------------------------------------------

// The attribute as a registry entry under its class name, carrying the object itself.
template <class A>
runtime::AttributeInfo MakeFieldAttribute(A attribute) {
    return runtime::AttributeInfo::WithObject(A::NAME, std::move(attribute));
}
