// runtime/FieldInfo.h - a registered field: name, type, marks, attributes and access by Value
//
// Fields are registered with TypeBuilder (runtime/TypeBuilder.h). An instance field reads and
// writes through the object inside a Value (a boxed Instance or an engine ObjectRef); a static
// field or a constant ignores the target. Writing converts numbers to the field's numeric type
// (OverflowError when they do not fit) and otherwise needs a value of the field's type
// (InvalidCastError). A constant (IsLiteral) cannot be written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/AttributeInfo.h"
#include "runtime/Value.h"

namespace runtime {

class TypeInfo;
class FieldBuilder;
template <typename T>
class TypeBuilder;

class FieldInfo {
public:
    using TypeResolver = const TypeInfo* (*)();
    using Getter = std::function<Value(void* object)>;                      // object: declaring type, or null
    using Setter = std::function<void(void* object, const Value& value)>;

    FieldInfo(std::string name, const TypeInfo* declaringType, TypeResolver fieldType,
              bool isStatic, Getter getter, Setter setter)
        : name(std::move(name)), declaringType(declaringType), fieldType(fieldType),
          isStatic(isStatic), getter(std::move(getter)), setter(std::move(setter)) {}

    const std::string& Name() const { return name; }
    const TypeInfo* FieldType() const;                               // the declared type
    const TypeInfo* DeclaringType() const { return declaringType; }  // the type that declares it
    bool IsPublic() const { return isPublic; }
    bool IsStatic() const { return isStatic; }
    bool IsLiteral() const { return isLiteral; }                     // a constant
    bool IsNotSerialized() const { return notSerialized; }           // marked not serialized
    const std::vector<AttributeInfo>& Attributes() const { return attributes; }
    const AttributeInfo* FindAttribute(std::string_view attributeName) const {
        return runtime::FindAttribute(attributes, attributeName);
    }
    bool HasAttribute(std::string_view attributeName) const { return FindAttribute(attributeName) != nullptr; }

    // Reads the field of the target (ignored for static fields and constants).
    Value GetValue(const Value& target = Value()) const;
    // Writes the field of the target (ignored for static fields).
    void SetValue(const Value& target, const Value& value) const;
    // Writes a static field.
    void SetStaticValue(const Value& value) const { SetValue(Value(), value); }

    // Access through a raw pointer to an object of the declaring type.
    Value GetValueAt(void* object) const { return getter(object); }
    void SetValueAt(void* object, const Value& value) const;

private:
    friend class FieldBuilder;
    friend class TypeInfo;
    template <typename T>
    friend class TypeBuilder;

    std::string name;
    const TypeInfo* declaringType;
    TypeResolver fieldType;          // resolved on use, so registration order never matters
    bool isStatic;
    bool isPublic = true;
    bool isLiteral = false;
    bool notSerialized = false;
    std::vector<AttributeInfo> attributes;
    Getter getter;
    Setter setter;                   // empty for constants
};

}  // namespace runtime
