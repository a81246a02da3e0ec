// runtime/TypeInfo.h - one registered type: its names, kind, hierarchy, members and enum values
//
// TypeInfo objects are owned by the TypeRegistry and live for the whole program; compare them
// by address. Registered types describe themselves through TypeBuilder; lists, arrays and
// dictionaries of registered types are made on demand by the registry.
//
// Names: FullName is namespace-qualified with dots ("Snowpaint.Configuration.Config"), a
// nested type follows its outer type after '+' ("Outer+Inner"). Built-in types have short
// names without a namespace: bool char sbyte byte short ushort int uint long ulong float
// double string object DateTime Guid. Generated types are "List<int>", "int[]" and
// "Dictionary<string,object>" (arguments by full name).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/AttributeInfo.h"
#include "runtime/FieldInfo.h"
#include "runtime/Members.h"
#include "runtime/MethodInfo.h"
#include "runtime/PropertyInfo.h"
#include "runtime/Value.h"

namespace runtime {

template <typename T>
class TypeBuilder;
class TypeRegistry;

// What sort of type a TypeInfo describes.
enum class TypeKind : uint8_t {
    Object,             // the universal object type: any value
    Primitive,          // bool, char, the integers, float, double
    String,
    Enum,
    Struct,             // a registered value type (copied when boxed)
    Class,              // a registered class
    List,               // List<T>
    Array,              // T[]
    Dictionary,         // Dictionary<K,V>
    DateTime,
    Guid,
    GenericDefinition,  // List<> or Dictionary<,> without arguments
};

class TypeInfo {
public:
    using TypeResolver = const TypeInfo* (*)();
    using Upcast = void* (*)(void*);

    TypeInfo(std::string fullName, TypeKind kind, ValueKind boxedKind);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // --- names and kind -----------------------------------------------------------------------
    const std::string& Name() const { return name; }            // "Config", "Inner", "List<int>"
    const std::string& FullName() const { return fullName; }    // "Snowpaint.Configuration.Config"
    const std::string& Namespace() const { return nameSpace; }  // "Snowpaint.Configuration"
    TypeKind Kind() const { return kind; }
    ValueKind BoxedKind() const { return boxedKind; }           // the kind its values box as
    bool IsEnum() const { return kind == TypeKind::Enum; }
    bool IsValueType() const;                                    // primitives, enums, structs, DateTime, Guid
    bool IsPrimitive() const { return kind == TypeKind::Primitive; }

    // --- hierarchy ----------------------------------------------------------------------------
    const TypeInfo* BaseType() const;                            // nullptr at the root
    bool IsSubclassOf(const TypeInfo* other) const;              // strictly derived from other
    bool IsAssignableFrom(const TypeInfo* other) const;          // other is this or derives from it
    // Converts a pointer to an object of this type into a pointer to its base `target`;
    // ArgumentError when target is not this type or one of its bases.
    void* UpcastTo(void* object, const TypeInfo* target) const;

    // --- generics and elements ----------------------------------------------------------------
    bool IsGenericType() const { return genericDefinition != nullptr; }
    const TypeInfo* GenericTypeDefinition() const { return genericDefinition; }
    const std::vector<const TypeInfo*>& GenericArguments() const { return genericArguments; }
    const TypeInfo* ElementType() const { return elementType; }  // T of T[] and List<T>

    // --- instances ----------------------------------------------------------------------------
    bool HasDefaultConstructor() const;
    // A new value: an instance built by the default constructor, an empty list or
    // dictionary, an empty array, or the zero of a primitive or enum. Types without one
    // (string, abstract classes) throw NotSupportedError.
    Value CreateInstance() const;
    Value CreateArray(int length) const;                         // T[] only: length default elements
    Value DefaultValue() const;                                  // zero for value types, else null
    Value Clone(const Value& instance) const;                    // a copy of a boxed instance of this type

    // --- members (declared on this type; walk BaseType() for inherited ones) -----------------
    std::vector<const FieldInfo*> Fields(Members filter = Members::All) const;  // declaration order
    const FieldInfo* FindField(std::string_view fieldName, Members filter = Members::Default) const;
    const FieldInfo* FindFieldInHierarchy(std::string_view fieldName, Members filter) const;
    // The fields of this type, then of each base in turn (most derived first).
    std::vector<const FieldInfo*> FieldsInHierarchy(Members filter = Members::All) const;
    std::vector<const FieldInfo*> Constants() const;            // the constants, in order
    const FieldInfo* FindConstant(std::string_view constantName) const;  // this type or a base
    std::vector<const MethodInfo*> Methods(Members filter = Members::All) const;
    const MethodInfo* FindMethod(std::string_view methodName, Members filter = Members::Default) const;
    std::vector<const PropertyInfo*> Properties(Members filter = Members::All) const;
    const PropertyInfo* FindProperty(std::string_view propertyName, Members filter = Members::Default) const;
    const std::vector<AttributeInfo>& Attributes() const { return attributes; }
    const AttributeInfo* FindAttribute(std::string_view attributeName) const {
        return runtime::FindAttribute(attributes, attributeName);
    }

    // --- enumerations -------------------------------------------------------------------------
    const std::vector<std::pair<std::string, int64_t>>& EnumEntries() const { return enumEntries; }
    const TypeInfo* EnumUnderlyingType() const;                  // int for most enums
    const std::string* EnumName(int64_t value) const;            // the first name of the value, or nullptr
    bool IsEnumDefined(int64_t value) const;
    // A name, a comma-separated list of names (their values or-ed) or a number; surrounding
    // white space is ignored. Unknown names and empty text: ArgumentError; a number outside
    // the underlying type: OverflowError.
    int64_t ParseEnum(std::string_view text, bool ignoreCase = false) const;
    Value EnumValueOf(int64_t value) const { return Value::Enum(this, value); }
    std::string EnumToString(int64_t value) const;               // the name, or the number

    // The object pointer inside a target Value (Instance or live ObjectRef) converted to
    // this type; NullReferenceError for null or a destroyed object, ArgumentError when the
    // target is not of this type.
    void* ObjectOf(const Value& target) const;

private:
    template <typename T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string fullName;
    std::string name;
    std::string nameSpace;
    TypeKind kind;
    ValueKind boxedKind;

    TypeResolver baseType = nullptr;                       // resolved on use
    Upcast toBase = nullptr;                               // this* -> base*
    const TypeInfo* genericDefinition = nullptr;
    std::vector<const TypeInfo*> genericArguments;
    const TypeInfo* elementType = nullptr;
    TypeResolver enumUnderlying = nullptr;
    Value zero;                                            // default of a primitive, DateTime or Guid

    std::function<std::shared_ptr<void>()> create;         // empty without a default constructor
    std::function<std::shared_ptr<void>(const void*)> copy;

    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<std::unique_ptr<MethodInfo>> methods;
    std::vector<std::unique_ptr<PropertyInfo>> properties;
    std::vector<AttributeInfo> attributes;
    std::vector<std::pair<std::string, int64_t>> enumEntries;
};

}  // namespace runtime
