// runtime/Value.h - the boxed universal value
//
// A Value holds one value of any kind the program reads, writes or reflects on, and keeps its
// exact type: a 32-bit int is not a 64-bit int, a float is not a double, a char (one UTF-16
// code unit) is not a 16-bit unsigned number. Kinds:
//   null, bool, char, int8 .. uint64, float, double, string (UTF-8), enumeration value
//   (its type + the underlying integer), DateTime, Guid, list, array, dictionary, class
//   instance (shared object + its registered type) and engine object reference.
// Lists, arrays and dictionaries are shared and mutable: copying a Value copies the reference,
// as with a managed runtime's collections. Primitives and strings are copied.
//
// DateTime and Guid are only declared here; the Value keeps them behind a shared pointer and
// compares and prints them through functions chosen where they are boxed.
//
// Floats and doubles print through the hooks in ValueFormatting, which the text library sets to
// its culture-aware formatting; the default is the shortest round-trip text.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/ObjectRef.h"
#include "runtime/OrderedDictionary.h"

namespace runtime {

class TypeInfo;
class DateTime;
class Guid;
class Value;
class ValueList;
class ValueArray;
class ValueDictionary;

// The kind of a Value. The order matches the alternatives of Value's storage.
enum class ValueKind : uint8_t {
    Null,
    Bool,
    Char,        // char16_t, one UTF-16 code unit
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,      // std::string, UTF-8
    Enum,        // EnumValue
    DateTime,    // runtime::DateTime
    Guid,        // runtime::Guid
    List,        // ValueList, shared
    Array,       // ValueArray, shared
    Dictionary,  // ValueDictionary, shared
    Instance,    // Instance: a registered class or structure
    Object,      // ObjectRef: an engine object
};

// An enumeration value: its registered type and its underlying integer.
struct EnumValue {
    const TypeInfo* type = nullptr;  // the enumeration's type
    int64_t value = 0;               // the underlying integer
    bool operator==(const EnumValue& other) const = default;
};

// A boxed instance of a registered class or structure.
struct Instance {
    std::shared_ptr<void> object;    // the instance; shared by copies of the Value
    const TypeInfo* type = nullptr;  // its exact registered type
    bool operator==(const Instance& other) const { return object == other.object; }
};

// How floats and doubles become text in Value::ToString; the text library replaces these.
struct ValueFormatting {
    static std::string (*Float)(float value);    // default: shortest round-trip text
    static std::string (*Double)(double value);  // default: shortest round-trip text
};

// Hash of a Value, consistent with Value equality (used by dictionary keys).
struct ValueHash {
    size_t operator()(const Value& value) const;
};

namespace detail {

// A value of a type only declared here (DateTime, Guid), boxed with its own operations.
template <ValueKind K>
struct OpaqueBox {
    std::shared_ptr<const void> value;                  // the boxed value
    bool (*equals)(const void*, const void*) = nullptr; // value equality
    size_t (*hash)(const void*) = nullptr;              // hash consistent with equals
    std::string (*toString)(const void*) = nullptr;     // default text, or nullptr
    bool operator==(const OpaqueBox& other) const {
        return value == other.value || equals(value.get(), other.value.get());
    }
};

// The storage type that a C++ integer type is boxed as (long long -> int64_t, ...).
template <typename T>
struct CanonicalInteger {
    using type = std::conditional_t<
        std::is_signed_v<T>,
        std::conditional_t<sizeof(T) == 1, int8_t,
            std::conditional_t<sizeof(T) == 2, int16_t,
                std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>,
        std::conditional_t<sizeof(T) == 1, uint8_t,
            std::conditional_t<sizeof(T) == 2, uint16_t,
                std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>>;
};

// Integer types that box as numbers (bool, char and char16_t have kinds of their own).
template <typename T>
concept BoxedInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                       !std::is_same_v<T, char> && !std::is_same_v<T, char16_t> &&
                       !std::is_same_v<T, char8_t> && !std::is_same_v<T, char32_t> &&
                       !std::is_same_v<T, wchar_t>;

// The type a C++ type is stored as inside a Value.
template <typename T>
struct Stored { using type = T; };
template <BoxedInteger T>
struct Stored<T> { using type = typename CanonicalInteger<T>::type; };

}  // namespace detail

// ---------------------------------------------------------------------------------------------

class Value {
public:
    // --- construction -------------------------------------------------------------------------
    Value() = default;                                              // null
    Value(std::nullptr_t) {}                                        // null
    Value(bool value) : data(value) {}
    Value(char16_t value) : data(value) {}                          // a char
    template <detail::BoxedInteger T>
    Value(T value) : data(static_cast<typename detail::CanonicalInteger<T>::type>(value)) {}
    Value(float value) : data(value) {}
    Value(double value) : data(value) {}
    Value(std::string value) : data(std::move(value)) {}
    Value(std::string_view value) : data(std::string(value)) {}
    Value(const char* value);                                       // nullptr gives null
    Value(EnumValue value) : data(value) {}
    Value(std::shared_ptr<ValueList> list);                         // nullptr gives null
    Value(std::shared_ptr<ValueArray> array);                       // nullptr gives null
    Value(std::shared_ptr<ValueDictionary> dictionary);             // nullptr gives null
    Value(Instance instance);                                       // no object gives null
    Value(ObjectRef object);                                        // no object gives null

    // A DateTime or Guid; compared with its own ==, printed with its ToString() if it has one.
    template <typename T>
        requires(std::is_same_v<T, DateTime> || std::is_same_v<T, Guid>)
    Value(const T& value) {
        constexpr ValueKind kind = std::is_same_v<T, DateTime> ? ValueKind::DateTime : ValueKind::Guid;
        detail::OpaqueBox<kind> box;
        box.value = std::make_shared<const T>(value);
        box.equals = [](const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
        box.hash = [](const void* a) -> size_t {
            if constexpr (requires(const T& t) { std::hash<T>{}(t); }) return std::hash<T>{}(*static_cast<const T*>(a));
            else return 0;
        };
        if constexpr (requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; })
            box.toString = [](const void* a) -> std::string { return static_cast<const T*>(a)->ToString(); };
        data = std::move(box);
    }

    static Value Enum(const TypeInfo* type, int64_t value);                      // an enumeration value
    static Value NewList(const TypeInfo* listType, std::vector<Value> items = {}); // a new list
    static Value NewArray(const TypeInfo* arrayType, std::vector<Value> items);    // a new array
    static Value NewDictionary(const TypeInfo* dictionaryType);                    // a new, empty dictionary

    // --- kind and exact type ------------------------------------------------------------------
    ValueKind Kind() const { return static_cast<ValueKind>(data.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    bool IsInteger() const;                       // int8 .. uint64
    bool IsNumeric() const;                       // int8 .. uint64, float, double
    const TypeInfo* Type() const;                 // the exact registered type; nullptr for null

    // True when the value is stored exactly as T (Is<int32_t>() is false for an int64).
    template <typename T>
    bool Is() const {
        using S = typename detail::Stored<T>::type;
        if constexpr (std::is_same_v<S, DateTime>) return Kind() == ValueKind::DateTime;
        else if constexpr (std::is_same_v<S, Guid>) return Kind() == ValueKind::Guid;
        else if constexpr (std::is_same_v<S, ValueList>) return Kind() == ValueKind::List;
        else if constexpr (std::is_same_v<S, ValueArray>) return Kind() == ValueKind::Array;
        else if constexpr (std::is_same_v<S, ValueDictionary>) return Kind() == ValueKind::Dictionary;
        else return std::holds_alternative<S>(data);
    }

    // The value as exactly T; any other kind throws InvalidCastError. Collections come back as
    // references to the shared collection (As<ValueList>() -> ValueList&).
    template <typename T>
    decltype(auto) As() const {
        using S = typename detail::Stored<T>::type;
        if (!Is<T>()) throw InvalidCastError();
        if constexpr (std::is_same_v<S, DateTime>)
            return *static_cast<const DateTime*>(std::get<detail::OpaqueBox<ValueKind::DateTime>>(data).value.get());
        else if constexpr (std::is_same_v<S, Guid>)
            return *static_cast<const Guid*>(std::get<detail::OpaqueBox<ValueKind::Guid>>(data).value.get());
        else if constexpr (std::is_same_v<S, ValueList> || std::is_same_v<S, ValueArray> ||
                           std::is_same_v<S, ValueDictionary>)
            return static_cast<S&>(*std::get<std::shared_ptr<S>>(data));
        else
            return static_cast<const S&>(std::get<S>(data));
    }

    // The shared collection pointers (nullptr when the value is not that kind).
    std::shared_ptr<ValueList> ListPointer() const;
    std::shared_ptr<ValueArray> ArrayPointer() const;
    std::shared_ptr<ValueDictionary> DictionaryPointer() const;

    // The boxed instance of registered class T (defined in TypeRegistry.h); InvalidCastError
    // when the value is not an instance of exactly T or of a type derived from it.
    template <typename T>
    T& AsInstance() const;

    // --- numeric conversion -------------------------------------------------------------------
    // Converts a numeric value (any integer kind, float, double, char, bool or enum) to the
    // numeric type T (an integer type, float, double, char16_t or bool). Fractions round to
    // the nearest integer, halves to even. Out of range or not a number: OverflowError.
    // Other kinds (null, string, ...): InvalidCastError.
    template <typename T>
    T To() const;

    // The value as a 64-bit signed or unsigned integer or a double, exactly as stored.
    int64_t ToInt64() const { return To<int64_t>(); }
    uint64_t ToUInt64() const { return To<uint64_t>(); }
    double ToDouble() const { return To<double>(); }

    // --- comparison and text ------------------------------------------------------------------
    // Value equality for primitives, strings, enums, DateTime and Guid (same kind required);
    // reference equality for lists, arrays, dictionaries, instances and engine objects.
    bool operator==(const Value& other) const;
    size_t Hash() const;

    // Integers in decimal, "True"/"False", null as "", floats through ValueFormatting, enums
    // by name, collections and instances by their type's full name.
    std::string ToString() const;

private:
    using Data = std::variant<std::monostate, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t,
                              int32_t, uint32_t, int64_t, uint64_t, float, double, std::string,
                              EnumValue, detail::OpaqueBox<ValueKind::DateTime>,
                              detail::OpaqueBox<ValueKind::Guid>, std::shared_ptr<ValueList>,
                              std::shared_ptr<ValueArray>, std::shared_ptr<ValueDictionary>,
                              Instance, ObjectRef>;

    // Reads a numeric kind as one of three wide forms; false for non-numeric kinds.
    enum class Wide { Signed, Unsigned, Floating };
    bool Widen(Wide& form, int64_t& s, uint64_t& u, double& d) const;

    Data data;
};

// ---------------------------------------------------------------------------------------------
// Collections held by a Value. Each knows its registered type (List<T>, T[], Dictionary<K,V>)
// when it has one; a null type means a collection of untyped values.

// A growable list of values.
class ValueList {
public:
    explicit ValueList(const TypeInfo* type = nullptr, std::vector<Value> items = {})
        : type(type), items(std::move(items)) {}

    const TypeInfo* Type() const { return type; }                   // List<T>, or nullptr
    const TypeInfo* ElementType() const;                            // T, or nullptr
    int Count() const { return static_cast<int>(items.size()); }
    void Add(Value value) { items.push_back(std::move(value)); }
    void Insert(int index, Value value);                            // ArgumentOutOfRangeError
    void RemoveAt(int index);                                       // ArgumentOutOfRangeError
    void Clear() { items.clear(); }
    Value& operator[](int index);                                   // ArgumentOutOfRangeError
    const Value& operator[](int index) const;
    std::vector<Value>& Items() { return items; }
    const std::vector<Value>& Items() const { return items; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    const TypeInfo* type;       // List<T>, or nullptr
    std::vector<Value> items;   // the elements in order
};

// A fixed-length array of values.
class ValueArray {
public:
    ValueArray(const TypeInfo* type, std::vector<Value> items) : type(type), items(std::move(items)) {}

    const TypeInfo* Type() const { return type; }                   // T[], or nullptr
    const TypeInfo* ElementType() const;                            // T, or nullptr
    int Length() const { return static_cast<int>(items.size()); }
    Value& operator[](int index);                                   // IndexOutOfRangeError
    const Value& operator[](int index) const;
    const std::vector<Value>& Items() const { return items; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    const TypeInfo* type;       // T[], or nullptr
    std::vector<Value> items;   // the elements; the count never changes
};

// An insertion-ordered dictionary of values.
class ValueDictionary {
public:
    using Entries = OrderedDictionary<Value, Value, ValueHash>;

    explicit ValueDictionary(const TypeInfo* type = nullptr) : type(type) {}

    const TypeInfo* Type() const { return type; }                   // Dictionary<K,V>, or nullptr
    const TypeInfo* KeyType() const;                                // K, or nullptr
    const TypeInfo* ValueType() const;                              // V, or nullptr
    Entries& Items() { return entries; }
    const Entries& Items() const { return entries; }
    int Count() const { return entries.Count(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    const TypeInfo* type;       // Dictionary<K,V>, or nullptr
    Entries entries;            // in insertion order
};

// ---------------------------------------------------------------------------------------------
// Numeric conversion

namespace detail {

// Rounds to the nearest integer, halves to even.
inline double RoundHalfEven(double value) { return std::nearbyint(value); }

// Converts a wide signed integer to T, or throws OverflowError.
template <typename T>
T NarrowSigned(int64_t value) {
    if constexpr (std::is_same_v<T, bool>) return value != 0;
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(value);
    else {
        if constexpr (std::is_signed_v<T>) {
            if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                value > static_cast<int64_t>(std::numeric_limits<T>::max()))
                throw OverflowError();
        } else {
            if (value < 0 || static_cast<uint64_t>(value) > std::numeric_limits<T>::max())
                throw OverflowError();
        }
        return static_cast<T>(value);
    }
}

// Converts a wide unsigned integer to T, or throws OverflowError.
template <typename T>
T NarrowUnsigned(uint64_t value) {
    if constexpr (std::is_same_v<T, bool>) return value != 0;
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(value);
    else {
        if (value > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw OverflowError();
        return static_cast<T>(value);
    }
}

// Converts a double to T, rounding halves to even for integers, or throws OverflowError.
template <typename T>
T NarrowFloating(double value) {
    if constexpr (std::is_same_v<T, bool>) return value != 0;
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(value);
    else {
        if (std::isnan(value)) throw OverflowError();
        const double rounded = RoundHalfEven(value);
        // The bounds as doubles: min is exact, max + 1 is an exact power of two.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double highExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
        if (rounded < low || rounded >= highExclusive) throw OverflowError();
        return static_cast<T>(rounded);
    }
}

}  // namespace detail

template <typename T>
T Value::To() const {
    using S = typename detail::Stored<T>::type;
    static_assert(std::is_arithmetic_v<S>, "Value::To converts to numeric types only");
    Wide form;
    int64_t s = 0;
    uint64_t u = 0;
    double d = 0;
    if (!Widen(form, s, u, d)) throw InvalidCastError();
    if constexpr (std::is_same_v<S, char16_t>) {
        if (form == Wide::Floating) throw InvalidCastError();  // no char from a fraction
        return form == Wide::Signed ? static_cast<T>(detail::NarrowSigned<uint16_t>(s))
                                    : static_cast<T>(detail::NarrowUnsigned<uint16_t>(u));
    } else {
        switch (form) {
            case Wide::Signed: return static_cast<T>(detail::NarrowSigned<S>(s));
            case Wide::Unsigned: return static_cast<T>(detail::NarrowUnsigned<S>(u));
            case Wide::Floating: break;
        }
        return static_cast<T>(detail::NarrowFloating<S>(d));
    }
}

}  // namespace runtime

template <>
struct std::hash<runtime::Value> {
    size_t operator()(const runtime::Value& value) const { return value.Hash(); }
};
