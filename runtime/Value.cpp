// runtime/Value.cpp - the boxed universal value: construction, kinds, equality and text
#include "runtime/Value.h"

#include <charconv>
#include <cstring>
#include <functional>

#include "runtime/TypeRegistry.h"

namespace runtime {

// ---------------------------------------------------------------------------------------------
// Formatting hooks

namespace {

// The shortest text that reads back as the same number; non-finite values by name.
template <typename F>
std::string ShortestText(F value) {
    // Non-finite values are handled first because to_chars would write them as "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a format argument to_chars picks the shorter of fixed and scientific notation, so
    // 100000.0 becomes "1e+05" while 0.5 stays "0.5". It writes no terminator, hence the string is
    // built from the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string DefaultFloat(float value) { return ShortestText(value); }
std::string DefaultDouble(double value) { return ShortestText(value); }

// One UTF-16 code unit as UTF-8; a lone surrogate half becomes U+FFFD.
std::string CodeUnitToUtf8(char16_t unit) {
    uint32_t code = unit;
    // Surrogate halves have no valid UTF-8 form of their own. The replacement lies above 0x7FF and
    // so takes the three-byte branch.
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // Two bytes carry 5 and 6 bits: 0xE9 gives 0xC3 0xA9.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC gives 0xE2 0x82 0xAC. No four-byte form is
        // needed, as one 16-bit unit cannot exceed 0xFFFF.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Mixes a kind into a hash so that equal numbers of different kinds spread apart.
size_t Mix(ValueKind kind, size_t hash) {
    // Within one kind the XOR pattern is constant, so different hashes stay different after
    // mixing.
    return hash ^ (static_cast<size_t>(kind) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

// Replaceable function pointers that ToString calls for every float and double. They are
// constant-initialised, so they are already set when other files' global constructors run.
std::string (*ValueFormatting::Float)(float) = &DefaultFloat;
std::string (*ValueFormatting::Double)(double) = &DefaultDouble;

size_t ValueHash::operator()(const Value& value) const { return value.Hash(); }

// ---------------------------------------------------------------------------------------------
// Construction

Value::Value(const char* value) {
    // A null pointer leaves the data in its default state, giving a null value, whereas an empty
    // string is boxed as a string.
    if (value != nullptr) data = std::string(value);
}

Value::Value(std::shared_ptr<ValueList> list) {
    // Empty pointers are not stored, here and in the constructors below. Type() relies on this
    // when it dereferences the stored collection pointer without a check.
    if (list) data = std::move(list);
}

Value::Value(std::shared_ptr<ValueArray> array) {
    if (array) data = std::move(array);
}

Value::Value(std::shared_ptr<ValueDictionary> dictionary) {
    if (dictionary) data = std::move(dictionary);
}

Value::Value(Instance instance) {
    // A null object drops its type as well, so the result is a plain null and not a typed one.
    if (instance.object) data = std::move(instance);
}

Value::Value(ObjectRef object) {
    if (object.object != nullptr) data = std::move(object);
}

// An enumeration value of a registered enum type.
Value Value::Enum(const TypeInfo* type, int64_t value) { return Value(EnumValue{type, value}); }

// A new list of the given List<T> type (or untyped when nullptr).
Value Value::NewList(const TypeInfo* listType, std::vector<Value> items) {
    // The collection is held through a shared pointer, so copies of the stored pointer refer to
    // the same items.
    return Value(std::make_shared<ValueList>(listType, std::move(items)));
}

// A new array of the given T[] type (or untyped when nullptr).
Value Value::NewArray(const TypeInfo* arrayType, std::vector<Value> items) {
    return Value(std::make_shared<ValueArray>(arrayType, std::move(items)));
}

// A new empty dictionary of the given Dictionary<K,V> type (or untyped when nullptr).
Value Value::NewDictionary(const TypeInfo* dictionaryType) {
    return Value(std::make_shared<ValueDictionary>(dictionaryType));
}

// ---------------------------------------------------------------------------------------------
// Kinds

bool Value::IsInteger() const {
    const ValueKind kind = Kind();
    // Depends on the order in which ValueKind is declared: an enumerator inserted between Int8 and
    // UInt64 would count as an integer. IsNumeric has the same dependency, with its range extended
    // to Double.
    return kind >= ValueKind::Int8 && kind <= ValueKind::UInt64;
}

bool Value::IsNumeric() const {
    const ValueKind kind = Kind();
    return kind >= ValueKind::Int8 && kind <= ValueKind::Double;
}

// The registered type of the value; untyped collections report the object-typed ones.
const TypeInfo* Value::Type() const {
    // May generate List<object>, object[] or Dictionary<object,object> on first use, so even this
    // const query can add a type to the registry and takes its lock.
    TypeRegistry& registry = TypeRegistry::Instance();
    switch (Kind()) {
        case ValueKind::Null: return nullptr;
        // Can be nullptr when the enum was boxed without a type, which is why ToString tests it.
        case ValueKind::Enum: return std::get<EnumValue>(data).type;
        case ValueKind::List: {
            const TypeInfo* type = std::get<std::shared_ptr<ValueList>>(data)->Type();
            return type ? type : registry.ListOf(registry.ObjectType());
        }
        case ValueKind::Array: {
            const TypeInfo* type = std::get<std::shared_ptr<ValueArray>>(data)->Type();
            return type ? type : registry.ArrayOf(registry.ObjectType());
        }
        case ValueKind::Dictionary: {
            const TypeInfo* type = std::get<std::shared_ptr<ValueDictionary>>(data)->Type();
            return type ? type : registry.DictionaryOf(registry.ObjectType(), registry.ObjectType());
        }
        case ValueKind::Instance: return std::get<Instance>(data).type;
        case ValueKind::Object: return std::get<ObjectRef>(data).type;
        default: return registry.Builtin(Kind());
    }
}

std::shared_ptr<ValueList> Value::ListPointer() const {
    // The kind is tested first because std::get would throw on a mismatch; callers get nullptr
    // instead. The returned pointer shares ownership, so changes made through it are seen by this
    // value too.
    return Kind() == ValueKind::List ? std::get<std::shared_ptr<ValueList>>(data) : nullptr;
}

std::shared_ptr<ValueArray> Value::ArrayPointer() const {
    return Kind() == ValueKind::Array ? std::get<std::shared_ptr<ValueArray>>(data) : nullptr;
}

std::shared_ptr<ValueDictionary> Value::DictionaryPointer() const {
    return Kind() == ValueKind::Dictionary ? std::get<std::shared_ptr<ValueDictionary>>(data) : nullptr;
}

// Reads any numeric kind (and bool, char, enum) into a signed, unsigned or floating form.
bool Value::Widen(Wide& form, int64_t& s, uint64_t& u, double& d) const {
    // Only the output that matches the form is written, and on false nothing is, so callers must
    // look at the form before reading a number.
    switch (Kind()) {
        case ValueKind::Bool: form = Wide::Signed; s = std::get<bool>(data) ? 1 : 0; return true;
        case ValueKind::Char: form = Wide::Signed; s = std::get<char16_t>(data); return true;
        case ValueKind::Int8: form = Wide::Signed; s = std::get<int8_t>(data); return true;
        case ValueKind::UInt8: form = Wide::Signed; s = std::get<uint8_t>(data); return true;
        case ValueKind::Int16: form = Wide::Signed; s = std::get<int16_t>(data); return true;
        case ValueKind::UInt16: form = Wide::Signed; s = std::get<uint16_t>(data); return true;
        case ValueKind::Int32: form = Wide::Signed; s = std::get<int32_t>(data); return true;
        // Every 32-bit unsigned value, up to 4294967295, fits in int64_t, so the signed form is
        // exact.
        case ValueKind::UInt32: form = Wide::Signed; s = std::get<uint32_t>(data); return true;
        case ValueKind::Int64: form = Wide::Signed; s = std::get<int64_t>(data); return true;
        // The one integer kind with its own form, because values above 9223372036854775807 do not
        // fit in int64_t.
        case ValueKind::UInt64: form = Wide::Unsigned; u = std::get<uint64_t>(data); return true;
        case ValueKind::Float: form = Wide::Floating; d = std::get<float>(data); return true;
        case ValueKind::Double: form = Wide::Floating; d = std::get<double>(data); return true;
        case ValueKind::Enum: form = Wide::Signed; s = std::get<EnumValue>(data).value; return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Equality and hashing

bool Value::operator==(const Value& other) const {
    // No numeric conversion takes place: an int 1 and a long 1 are unequal.
    if (Kind() != other.Kind()) return false;
    switch (Kind()) {
        case ValueKind::Float: {
            const float a = std::get<float>(data), b = std::get<float>(other.data);
            // NaN counts as equal to NaN, unlike in plain C++. Otherwise a NaN key could never be
            // found again in a hashed container.
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        case ValueKind::Double: {
            const double a = std::get<double>(data), b = std::get<double>(other.data);
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        // Collections are held by shared pointers, which compare by address: two separate lists
        // with the same items are unequal.
        default: return data == other.data;
    }
}

// Must stay in step with operator==: values that compare equal have to hash equal, so a change to
// one usually needs a change to the other.
size_t Value::Hash() const {
    const ValueKind kind = Kind();
    switch (kind) {
        case ValueKind::Null: return 0;
        case ValueKind::Float: {
            const float value = std::get<float>(data);
            // All NaN bit patterns compare equal here, so they share one fixed hash.
            if (std::isnan(value)) return Mix(kind, 1);
            // 0.0 and -0.0 compare equal, so both are hashed as positive zero.
            return Mix(kind, std::hash<float>{}(value == 0 ? 0.0f : value));
        }
        case ValueKind::Double: {
            const double value = std::get<double>(data);
            if (std::isnan(value)) return Mix(kind, 1);
            return Mix(kind, std::hash<double>{}(value == 0 ? 0.0 : value));
        }
        case ValueKind::String: return Mix(kind, std::hash<std::string>{}(std::get<std::string>(data)));
        case ValueKind::Enum: {
            const EnumValue& value = std::get<EnumValue>(data);
            // The type's address keeps equal numbers of different enums apart. Addresses can
            // change from run to run, so this hash must not be stored.
            return Mix(kind, std::hash<int64_t>{}(value.value) ^ std::hash<const void*>{}(value.type));
        }
        case ValueKind::DateTime: {
            const auto& box = std::get<detail::OpaqueBox<ValueKind::DateTime>>(data);
            // The box carries its own hash function, so this code needs no definition of the boxed
            // type. Guid works the same way.
            return Mix(kind, box.hash(box.value.get()));
        }
        case ValueKind::Guid: {
            const auto& box = std::get<detail::OpaqueBox<ValueKind::Guid>>(data);
            return Mix(kind, box.hash(box.value.get()));
        }
        // Hashes the address and not the items, matching equality. Adding or removing items
        // therefore leaves the hash unchanged, and a list stays findable as a key.
        case ValueKind::List: return Mix(kind, std::hash<const void*>{}(ListPointer().get()));
        case ValueKind::Array: return Mix(kind, std::hash<const void*>{}(ArrayPointer().get()));
        case ValueKind::Dictionary: return Mix(kind, std::hash<const void*>{}(DictionaryPointer().get()));
        case ValueKind::Instance: return Mix(kind, std::hash<const void*>{}(std::get<Instance>(data).object.get()));
        case ValueKind::Object: return Mix(kind, std::hash<const void*>{}(std::get<ObjectRef>(data).object));
        default: {
            Wide form;
            int64_t s = 0;
            uint64_t u = 0;
            double d = 0;
            // The result is not checked, so every kind that reaches this branch must be one Widen
            // accepts; otherwise the form would be read unset. Floating kinds were handled above,
            // which is why d is not used.
            Widen(form, s, u, d);
            return Mix(kind, form == Wide::Unsigned ? std::hash<uint64_t>{}(u) : std::hash<int64_t>{}(s));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Text

std::string Value::ToString() const {
    switch (Kind()) {
        case ValueKind::Null: return "";
        case ValueKind::Bool: return std::get<bool>(data) ? "True" : "False";
        case ValueKind::Char: return CodeUnitToUtf8(std::get<char16_t>(data));
        // to_string promotes the 8-bit types to int, so 65 prints as "65" and not as the character
        // "A".
        case ValueKind::Int8: return std::to_string(std::get<int8_t>(data));
        case ValueKind::UInt8: return std::to_string(std::get<uint8_t>(data));
        case ValueKind::Int16: return std::to_string(std::get<int16_t>(data));
        case ValueKind::UInt16: return std::to_string(std::get<uint16_t>(data));
        case ValueKind::Int32: return std::to_string(std::get<int32_t>(data));
        case ValueKind::UInt32: return std::to_string(std::get<uint32_t>(data));
        case ValueKind::Int64: return std::to_string(std::get<int64_t>(data));
        case ValueKind::UInt64: return std::to_string(std::get<uint64_t>(data));
        // Goes through the replaceable hook, so the text follows whichever formatter is installed.
        case ValueKind::Float: return ValueFormatting::Float(std::get<float>(data));
        case ValueKind::Double: return ValueFormatting::Double(std::get<double>(data));
        case ValueKind::String: return std::get<std::string>(data);
        case ValueKind::Enum: {
            const EnumValue& value = std::get<EnumValue>(data);
            // Without a type there are no names to look up, so the bare number is printed.
            return value.type ? value.type->EnumToString(value.value) : std::to_string(value.value);
        }
        case ValueKind::DateTime: {
            const auto& box = std::get<detail::OpaqueBox<ValueKind::DateTime>>(data);
            // The conversion function is optional; without one the kind's name stands in for the
            // value.
            return box.toString ? box.toString(box.value.get()) : "DateTime";
        }
        case ValueKind::Guid: {
            const auto& box = std::get<detail::OpaqueBox<ValueKind::Guid>>(data);
            return box.toString ? box.toString(box.value.get()) : "Guid";
        }
        default: {
            // Collections, instances and object references print their type and not their content:
            // a List<int> gives "List<int>" and an untyped list "List<object>".
            const TypeInfo* type = Type();
            return type ? type->FullName() : "";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Collections

namespace {

// Throws when an index lies outside 0..count-1 (count inclusive when `allowEnd`).
template <typename Error>
void CheckIndex(int index, int count, bool allowEnd = false) {
    // With a count of 3, indexes 0 to 2 pass, and 3 passes only with allowEnd. The error type is a
    // template argument because lists and arrays report a bad index differently.
    if (index < 0 || index > count || (index == count && !allowEnd)) throw Error();
}

}  // namespace

// Gives nullptr for an untyped list, although Value::Type() reports that list as List<object>.
const TypeInfo* ValueList::ElementType() const { return type ? type->ElementType() : nullptr; }

void ValueList::Insert(int index, Value value) {
    // The end position is allowed, so inserting at Count() appends and index 0 works on an empty
    // list.
    CheckIndex<ArgumentOutOfRangeError>(index, Count(), true);
    items.insert(items.begin() + index, std::move(value));
}

void ValueList::RemoveAt(int index) {
    CheckIndex<ArgumentOutOfRangeError>(index, Count());
    items.erase(items.begin() + index);
}

// The reference points into the item vector. Insert and RemoveAt can shift or reallocate the
// items, so it must not be kept across them.
Value& ValueList::operator[](int index) {
    CheckIndex<ArgumentOutOfRangeError>(index, Count());
    return items[static_cast<size_t>(index)];
}

const Value& ValueList::operator[](int index) const {
    CheckIndex<ArgumentOutOfRangeError>(index, Count());
    return items[static_cast<size_t>(index)];
}

const TypeInfo* ValueArray::ElementType() const { return type ? type->ElementType() : nullptr; }

Value& ValueArray::operator[](int index) {
    // Arrays throw IndexOutOfRangeError where lists throw ArgumentOutOfRangeError, so handlers for
    // one do not necessarily catch the other.
    CheckIndex<IndexOutOfRangeError>(index, Length());
    return items[static_cast<size_t>(index)];
}

const Value& ValueArray::operator[](int index) const {
    CheckIndex<IndexOutOfRangeError>(index, Length());
    return items[static_cast<size_t>(index)];
}

const TypeInfo* ValueDictionary::KeyType() const {
    // The size test guards the indexing below it: a type without exactly two arguments, such as
    // List<int>, gives nullptr, as does an untyped dictionary.
    return type && type->GenericArguments().size() == 2 ? type->GenericArguments()[0] : nullptr;
}

const TypeInfo* ValueDictionary::ValueType() const {
    return type && type->GenericArguments().size() == 2 ? type->GenericArguments()[1] : nullptr;
}

}  // namespace runtime
