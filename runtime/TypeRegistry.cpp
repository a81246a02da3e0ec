// runtime/TypeRegistry.cpp - the built-in types, lookups by name and generated collection types
#include "runtime/TypeRegistry.h"

#include "runtime/DateTime.h"
#include "runtime/Guid.h"

namespace runtime {

namespace {

// Text without surrounding spaces.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Splits "K,V" at its top-level comma; false when there is none.
bool SplitPair(std::string_view text, std::string_view& first, std::string_view& second) {
    // The depth counts open angle brackets, so a comma inside a nested type is passed over:
    // "Dictionary<int,string>,bool" splits into "Dictionary<int,string>" and "bool".
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') ++depth;
        else if (text[i] == '>') --depth;
        else if (text[i] == ',' && depth == 0) {
            // Both results are views into the caller's text and live no longer than it does.
            // Trimming lets "string, object" yield names that match the index exactly.
            first = TrimSpaces(text.substr(0, i));
            second = TrimSpaces(text.substr(i + 1));
            return true;
        }
    }
    return false;
}

}  // namespace

// The function-local static is built on the first call, so RUNTIME_TYPE registrars in different
// .cpp files may run in any order during start-up.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Work here must go through the registry's own members: calling Instance(), or TypeOf<T>() which
// uses it, would re-enter the initialisation of the static still being built.
TypeRegistry::TypeRegistry() {
    AddBuiltin("bool", TypeKind::Primitive, ValueKind::Bool, &typeid(bool)).zero = Value(false);
    AddBuiltin("char", TypeKind::Primitive, ValueKind::Char, &typeid(char16_t)).zero = Value(char16_t(0));
    AddBuiltin("sbyte", TypeKind::Primitive, ValueKind::Int8, &typeid(int8_t)).zero = Value(int8_t(0));
    AddBuiltin("byte", TypeKind::Primitive, ValueKind::UInt8, &typeid(uint8_t)).zero = Value(uint8_t(0));
    AddBuiltin("short", TypeKind::Primitive, ValueKind::Int16, &typeid(int16_t)).zero = Value(int16_t(0));
    AddBuiltin("ushort", TypeKind::Primitive, ValueKind::UInt16, &typeid(uint16_t)).zero = Value(uint16_t(0));
    AddBuiltin("int", TypeKind::Primitive, ValueKind::Int32, &typeid(int32_t)).zero = Value(int32_t(0));
    AddBuiltin("uint", TypeKind::Primitive, ValueKind::UInt32, &typeid(uint32_t)).zero = Value(uint32_t(0));
    AddBuiltin("long", TypeKind::Primitive, ValueKind::Int64, &typeid(int64_t)).zero = Value(int64_t(0));
    AddBuiltin("ulong", TypeKind::Primitive, ValueKind::UInt64, &typeid(uint64_t)).zero = Value(uint64_t(0));
    AddBuiltin("float", TypeKind::Primitive, ValueKind::Float, &typeid(float)).zero = Value(0.0f);
    AddBuiltin("double", TypeKind::Primitive, ValueKind::Double, &typeid(double)).zero = Value(0.0);
    // No zero is assigned, because string is not a value type and its default is null rather than
    // empty text.
    AddBuiltin("string", TypeKind::String, ValueKind::String, &typeid(std::string));
    AddBuiltin("DateTime", TypeKind::DateTime, ValueKind::DateTime, &typeid(DateTime)).zero = Value(DateTime());
    AddBuiltin("Guid", TypeKind::Guid, ValueKind::Guid, &typeid(Guid)).zero = Value(Guid());
    // Goes through Add instead of AddBuiltin, so this does not make object the built-in type of
    // the Null kind.
    objectType = &Add(std::make_unique<TypeInfo>("object", TypeKind::Object, ValueKind::Null), &typeid(Value));
    // The two definitions have no C++ type and are indexed by name alone. They must exist before
    // the first list or dictionary is generated, since generated types store these pointers.
    listDefinition = &Add(std::make_unique<TypeInfo>("List<>", TypeKind::GenericDefinition, ValueKind::List), nullptr);
    dictionaryDefinition =
        &Add(std::make_unique<TypeInfo>("Dictionary<,>", TypeKind::GenericDefinition, ValueKind::Dictionary), nullptr);
}

// Adds a built-in type and remembers it as the type of its value kind.
TypeInfo& TypeRegistry::AddBuiltin(std::string name, TypeKind kind, ValueKind boxedKind,
                                   const std::type_info* cppType) {
    TypeInfo& info = Add(std::make_unique<TypeInfo>(std::move(name), kind, boxedKind), cppType);
    // Runs after Add has accepted the type, so a rejected duplicate does not replace the entry for
    // its kind.
    builtins[static_cast<int>(boxedKind)] = &info;
    return info;
}

// Takes ownership of a type and indexes it by name and C++ type.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info, const std::type_info* cppType) {
    // The generating functions call Add while their caller already holds this mutex. It has to be
    // recursive, or the second lock would deadlock.
    std::lock_guard lock(mutex);
    // Both duplicate checks come before the first change to an index, so a rejected type leaves
    // the registry as it was.
    if (byName.count(info->FullName()) != 0)
        throw InvalidOperationError("Type '" + info->FullName() + "' is registered twice.");
    if (cppType != nullptr && byType.count(std::type_index(*cppType)) != 0)
        throw InvalidOperationError("C++ type of '" + info->FullName() + "' is registered twice.");
    // Taken before the pointer is moved away. The TypeInfo itself stays put on the heap when the
    // owned vector grows, so the addresses in the indexes remain valid.
    TypeInfo& added = *info;
    byName.emplace(added.FullName(), &added);
    if (cppType != nullptr) byType.emplace(std::type_index(*cppType), &added);
    owned.push_back(std::move(info));
    return added;
}

// ---------------------------------------------------------------------------------------------
// Lookups

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
    std::lock_guard lock(mutex);
    return FindLocked(TrimSpaces(fullName));
}

// By name, building List<...>, Dictionary<...> and ...[] from registered parts.
const TypeInfo* TypeRegistry::FindLocked(std::string_view fullName) {
    // Finds registered types and collections generated earlier. Another spelling such as "List<
    // int >" misses here and is rebuilt from its parts below, yet ends at the same TypeInfo
    // because generated types are keyed by element address.
    auto found = byName.find(fullName);
    if (found != byName.end()) return found->second;
    // Tested before the angle brackets, so "List<int>[]" is an array of lists. One pair is
    // stripped per call: "int[][]" recurses with "int[]", which recurses with "int".
    if (fullName.size() > 2 && fullName.substr(fullName.size() - 2) == "[]") {
        const TypeInfo* element = FindLocked(TrimSpaces(fullName.substr(0, fullName.size() - 2)));
        return element ? ArrayOfLocked(element) : nullptr;
    }
    if (fullName.back() != '>') return nullptr;
    if (fullName.starts_with("List<")) {
        // Drops the five characters of "List<" and the closing bracket: "List<int>" has 9
        // characters, so 3 are taken from position 5, giving "int".
        const TypeInfo* element = FindLocked(TrimSpaces(fullName.substr(5, fullName.size() - 6)));
        return element ? ListOfLocked(element) : nullptr;
    }
    if (fullName.starts_with("Dictionary<")) {
        std::string_view keyName, valueName;
        // "Dictionary<string,object>" has 25 characters, so 13 are taken from position 11, giving
        // "string,object". Without a top-level comma the name is unknown.
        if (!SplitPair(fullName.substr(11, fullName.size() - 12), keyName, valueName)) return nullptr;
        const TypeInfo* key = FindLocked(keyName);
        const TypeInfo* value = FindLocked(valueName);
        // One unknown part makes the whole name unknown. The failure is not remembered, so the
        // same name can succeed once that part is registered.
        return key && value ? DictionaryOfLocked(key, value) : nullptr;
    }
    return nullptr;
}

// Generated collections are added without a C++ type and are not found here; TypeLookup reaches
// them through ListOf, ArrayOf and DictionaryOf.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    std::lock_guard lock(mutex);
    auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Builtin(ValueKind kind) const {
    std::lock_guard lock(mutex);
    auto found = builtins.find(static_cast<int>(kind));
    return found == builtins.end() ? nullptr : found->second;
}

// Returns a snapshot that includes the generic definitions and the collections generated so far.
// Types made later do not appear in it.
std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::lock_guard lock(mutex);
    std::vector<const TypeInfo*> types;
    types.reserve(byName.size());
    for (const auto& [name, type] : byName) types.push_back(type);
    return types;
}

// ---------------------------------------------------------------------------------------------
// Generated collection types

const TypeInfo* TypeRegistry::ListOf(const TypeInfo* element) {
    std::lock_guard lock(mutex);
    return ListOfLocked(element);
}

const TypeInfo* TypeRegistry::ArrayOf(const TypeInfo* element) {
    std::lock_guard lock(mutex);
    return ArrayOfLocked(element);
}

const TypeInfo* TypeRegistry::DictionaryOf(const TypeInfo* key, const TypeInfo* value) {
    std::lock_guard lock(mutex);
    return DictionaryOfLocked(key, value);
}

const TypeInfo* TypeRegistry::ListOfLocked(const TypeInfo* element) {
    if (element == nullptr) throw ArgumentNullError("element");
    // Keyed by the element's address, so each element has one list type and callers can compare
    // types by pointer.
    auto found = lists.find(element);
    if (found != lists.end()) return found->second;
    auto info = std::make_unique<TypeInfo>("List<" + element->FullName() + ">", TypeKind::List, ValueKind::List);
    info->genericDefinition = listDefinition;
    info->genericArguments = {element};
    info->elementType = element;
    // Add indexes the new type by name, and the map entry follows only if that succeeds. From then
    // on both routes lead to the same object.
    const TypeInfo* added = &Add(std::move(info), nullptr);
    lists.emplace(element, added);
    return added;
}

const TypeInfo* TypeRegistry::ArrayOfLocked(const TypeInfo* element) {
    if (element == nullptr) throw ArgumentNullError("element");
    auto found = arrays.find(element);
    if (found != arrays.end()) return found->second;
    auto info = std::make_unique<TypeInfo>(element->FullName() + "[]", TypeKind::Array, ValueKind::Array);
    // Only the element type is set. With no generic definition, IsGenericType() is false for
    // arrays, unlike lists.
    info->elementType = element;
    const TypeInfo* added = &Add(std::move(info), nullptr);
    arrays.emplace(element, added);
    return added;
}

const TypeInfo* TypeRegistry::DictionaryOfLocked(const TypeInfo* key, const TypeInfo* value) {
    if (key == nullptr) throw ArgumentNullError("key");
    if (value == nullptr) throw ArgumentNullError("value");
    // The pair is ordered, so Dictionary<int,string> and Dictionary<string,int> are separate
    // types.
    auto found = dictionaries.find({key, value});
    if (found != dictionaries.end()) return found->second;
    auto info = std::make_unique<TypeInfo>("Dictionary<" + key->FullName() + "," + value->FullName() + ">",
                                           TypeKind::Dictionary, ValueKind::Dictionary);
    info->genericDefinition = dictionaryDefinition;
    // Key first, then value: ValueDictionary::KeyType and ValueType read positions 0 and 1. No
    // element type is set for dictionaries.
    info->genericArguments = {key, value};
    const TypeInfo* added = &Add(std::move(info), nullptr);
    dictionaries.emplace(std::make_pair(key, value), added);
    return added;
}

}  // namespace runtime
