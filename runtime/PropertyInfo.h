// runtime/PropertyInfo.h - a registered property: a getter and an optional setter by name
//
// Reading a property without a getter or writing one without a setter is an
// InvalidOperationError; values convert as for fields.
#pragma once

#include <functional>
#include <string>

#include "runtime/Value.h"

namespace runtime {

class TypeInfo;

class PropertyInfo {
public:
    using TypeResolver = const TypeInfo* (*)();
    using Getter = std::function<Value(void* object)>;
    using Setter = std::function<void(void* object, const Value& value)>;

    PropertyInfo(std::string name, const TypeInfo* declaringType, bool isStatic,
                 TypeResolver propertyType, Getter getter, Setter setter)
        : name(std::move(name)), declaringType(declaringType), isStatic(isStatic),
          propertyType(propertyType), getter(std::move(getter)), setter(std::move(setter)) {}

    const std::string& Name() const { return name; }
    const TypeInfo* DeclaringType() const { return declaringType; }
    const TypeInfo* PropertyType() const { return propertyType(); }
    bool IsStatic() const { return isStatic; }
    bool IsPublic() const { return isPublic; }
    bool CanRead() const { return static_cast<bool>(getter); }
    bool CanWrite() const { return static_cast<bool>(setter); }

    Value GetValue(const Value& target = Value()) const;                // reads through the getter
    void SetValue(const Value& target, const Value& value) const;       // writes through the setter

    void SetPublic(bool value) { isPublic = value; }                    // registration only

private:
    std::string name;
    const TypeInfo* declaringType;
    bool isStatic;
    bool isPublic = true;
    TypeResolver propertyType;
    Getter getter;
    Setter setter;
};

}  // namespace runtime
