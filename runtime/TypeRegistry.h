// runtime/TypeRegistry.h - the program's one reflection mechanism: types by C++ type and name
//
// Every type that is read, written or reflected on registers itself once, in its own .cpp,
// at global scope (programs link whole archives, so the registrar object is kept):
//
//     RUNTIME_TYPE(Snowpaint::Configuration::Config, "Snowpaint.Configuration.Config") {
//         type.Field("startPeingDelay", &Config::startPeingDelay).Private().Attribute("SerializeField");
//         type.Field("speed", &Config::speed).Attribute("Range", 0, 0.999);
//         type.Constant("DEFAULT_STRING", Config::DEFAULT_STRING);
//         type.Method("Init", &Config::Init);
//         type.Property("Level", &Config::Level, &Config::SetLevel);
//     }
//     RUNTIME_TYPE(Snowpaint::Mode, "Snowpaint.Mode") {
//         type.Enumerator("Easy", Mode::Easy).Enumerator("Hard", Mode::Hard);
//     }
//
// Inside the block `type` is a runtime::TypeBuilder<T> (runtime/TypeBuilder.h). A class whose
// registration names private members puts RUNTIME_REFLECTABLE(Class) in its body
// (runtime/Reflectable.h). Fields, methods and properties are public unless marked
// .Private(). A derived class names its base with type.Base<Base>() and registers only its
// own members; base members are found by walking BaseType().
//
// Lookups: TypeOf<T>() by exact C++ type (NotSupportedError when T is not registered;
// FindTypeOf<T>() gives nullptr instead), TypeRegistry::Instance().Find("Full.Name").
// Built in: bool, char16_t, the fixed-width integers, float, double, std::string, Value (the
// universal object type), DateTime and Guid. Made on demand for any registered T:
// std::vector<T> is List<T>, runtime::Array<T> is T[], OrderedDictionary<K,V> is
// Dictionary<K,V>; std::shared_ptr<T> and std::optional<T> are T (nullable).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Errors.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/Reflectable.h"
#include "runtime/TypeInfo.h"
#include "runtime/Value.h"

namespace runtime {

template <typename T>
class TypeBuilder;
template <typename T>
struct Boxing;

class TypeRegistry {
public:
    static TypeRegistry& Instance();                             // the program's registry

    // A type by full name, including generated names ("List<int>", "int[]",
    // "Dictionary<string,object>"); nullptr when unknown.
    const TypeInfo* Find(std::string_view fullName);
    const TypeInfo* Find(std::type_index type) const;            // by exact C++ type, or nullptr
    const TypeInfo* Builtin(ValueKind kind) const;               // the type values of a kind box as
    const TypeInfo* ObjectType() const { return objectType; }    // the universal object type
    const TypeInfo* ListOf(const TypeInfo* element);             // List<element>
    const TypeInfo* ArrayOf(const TypeInfo* element);            // element[]
    const TypeInfo* DictionaryOf(const TypeInfo* key, const TypeInfo* value);  // Dictionary<key,value>
    const TypeInfo* ListDefinition() const { return listDefinition; }              // List<>
    const TypeInfo* DictionaryDefinition() const { return dictionaryDefinition; }  // Dictionary<,>
    std::vector<const TypeInfo*> Types() const;                  // every named type, in name order

    // Registers T under a full name and lets `describe` add its members. A name or C++ type
    // registered twice is an InvalidOperationError.
    template <typename T>
    const TypeInfo& Register(std::string_view fullName, void (*describe)(TypeBuilder<T>&));

private:
    TypeRegistry();
    TypeInfo& Add(std::unique_ptr<TypeInfo> info, const std::type_info* cppType);
    TypeInfo& AddBuiltin(std::string name, TypeKind kind, ValueKind boxedKind, const std::type_info* cppType);
    const TypeInfo* FindLocked(std::string_view fullName);
    const TypeInfo* ListOfLocked(const TypeInfo* element);
    const TypeInfo* ArrayOfLocked(const TypeInfo* element);
    const TypeInfo* DictionaryOfLocked(const TypeInfo* key, const TypeInfo* value);

    mutable std::recursive_mutex mutex;
    std::vector<std::unique_ptr<TypeInfo>> owned;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<int, const TypeInfo*> builtins;           // by ValueKind
    std::map<const TypeInfo*, const TypeInfo*> lists;
    std::map<const TypeInfo*, const TypeInfo*> arrays;
    std::map<std::pair<const TypeInfo*, const TypeInfo*>, const TypeInfo*> dictionaries;
    const TypeInfo* objectType = nullptr;
    const TypeInfo* listDefinition = nullptr;
    const TypeInfo* dictionaryDefinition = nullptr;
};

// ---------------------------------------------------------------------------------------------
// TypeOf<T>()

// How TypeOf finds the TypeInfo of a C++ type. Specialised for generated and nullable types;
// other libraries may specialise it for their handle types (a handle to T resolving as T).
template <typename T>
struct TypeLookup {
    // Integers are looked up by their fixed-width type (long long is int64_t).
    static const TypeInfo* Find() {
        return TypeRegistry::Instance().Find(std::type_index(typeid(typename detail::Stored<T>::type)));
    }
};
template <>
struct TypeLookup<DateTime> {
    static const TypeInfo* Find() { return TypeRegistry::Instance().Builtin(ValueKind::DateTime); }
};
template <>
struct TypeLookup<Guid> {
    static const TypeInfo* Find() { return TypeRegistry::Instance().Builtin(ValueKind::Guid); }
};
template <>
struct TypeLookup<Value> {
    static const TypeInfo* Find() { return TypeRegistry::Instance().ObjectType(); }
};
template <typename T>
struct TypeLookup<std::shared_ptr<T>> : TypeLookup<T> {};
template <typename T>
struct TypeLookup<std::optional<T>> : TypeLookup<T> {};

// The TypeInfo of T, or nullptr when T is not registered.
template <typename T>
const TypeInfo* FindTypeOf() {
    static std::atomic<const TypeInfo*> cached{nullptr};  // only a found type is kept
    const TypeInfo* type = cached.load(std::memory_order_acquire);
    if (type == nullptr) {
        type = TypeLookup<std::remove_cv_t<T>>::Find();
        if (type != nullptr) cached.store(type, std::memory_order_release);
    }
    return type;
}

// The TypeInfo of T; NotSupportedError when T is not registered.
template <typename T>
const TypeInfo* TypeOf() {
    const TypeInfo* type = FindTypeOf<T>();
    if (type == nullptr) throw NotSupportedError(std::string("Type is not registered: ") + typeid(T).name());
    return type;
}

template <typename T>
struct TypeLookup<std::vector<T>> {
    static const TypeInfo* Find() {
        const TypeInfo* element = FindTypeOf<T>();
        return element ? TypeRegistry::Instance().ListOf(element) : nullptr;
    }
};
template <typename T>
struct TypeLookup<Array<T>> {
    static const TypeInfo* Find() {
        const TypeInfo* element = FindTypeOf<T>();
        return element ? TypeRegistry::Instance().ArrayOf(element) : nullptr;
    }
};
template <typename K, typename V>
struct TypeLookup<OrderedDictionary<K, V>> {
    static const TypeInfo* Find() {
        const TypeInfo* key = FindTypeOf<K>();
        const TypeInfo* value = FindTypeOf<V>();
        return key && value ? TypeRegistry::Instance().DictionaryOf(key, value) : nullptr;
    }
};

}  // namespace runtime

#include "runtime/TypeBuilder.h"

// Registers CppType under FullName; the block that follows describes it through `type`.
// Use at global scope in the type's own .cpp.
#define RUNTIME_TYPE(CppType, FullName)                                                    \
    template <>                                                                            \
    struct runtime::TypeRegistration<CppType> {                                            \
        static void Describe(runtime::TypeBuilder<CppType>& type);                         \
        static const runtime::TypeInfo& registered;                                        \
    };                                                                                     \
    const runtime::TypeInfo& runtime::TypeRegistration<CppType>::registered =              \
        runtime::TypeRegistry::Instance().Register<CppType>(FullName, &Describe);          \
    void runtime::TypeRegistration<CppType>::Describe([[maybe_unused]] runtime::TypeBuilder<CppType>& type)
