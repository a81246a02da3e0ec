// runtime/TypeInfo.cpp - names, hierarchy, instances, member lookups and enumeration values
#include "runtime/TypeInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "runtime/TypeRegistry.h"

namespace runtime {

namespace {

// Text without leading and trailing white space.
std::string_view Trim(std::string_view text) {
    // `end` is exclusive. Both loops stop when the indexes meet, so text that is empty or all
    // white space gives an empty view. The casts matter because `isspace` is undefined for a
    // negative `char`.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// ASCII case-insensitive equality.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Throws OverflowError when a value does not fit an integer kind.
void CheckFits(int64_t value, ValueKind kind) {
    // The converted results are thrown away; the conversions run for their range check. Kinds that
    // fall to `default` are not checked, and a signed 64-bit kind needs no check because `value`
    // already has that type.
    const Value boxed(value);
    switch (kind) {
        case ValueKind::Int8: boxed.To<int8_t>(); break;
        case ValueKind::UInt8: boxed.To<uint8_t>(); break;
        case ValueKind::Int16: boxed.To<int16_t>(); break;
        case ValueKind::UInt16: boxed.To<uint16_t>(); break;
        case ValueKind::Int32: boxed.To<int32_t>(); break;
        case ValueKind::UInt32: boxed.To<uint32_t>(); break;
        case ValueKind::UInt64: boxed.To<uint64_t>(); break;
        default: break;
    }
}

}  // namespace

// Splits the full name into namespace and simple name; generated names have no namespace.
TypeInfo::TypeInfo(std::string fullName, TypeKind kind, ValueKind boxedKind)
    : fullName(std::move(fullName)), kind(kind), boxedKind(boxedKind) {
    // The parameter of the same name has been moved from by now, so the view must be taken from
    // the member.
    const std::string_view full = this->fullName;
    // Cutting at the first '<' or '[' keeps dots and pluses inside type arguments or array
    // suffixes from being taken as separators. With neither character present, `npos` keeps the
    // whole name. "A.B.List<C.D>" gives the head "A.B.List", hence namespace "A.B" and name
    // "List<C.D>".
    const std::string_view head = full.substr(0, std::min(full.find('<'), full.find('[')));
    const size_t plus = head.find('+');
    // For a nested type the namespace is sought before the first '+', while the simple name starts
    // after the last one: "Game.Outer+Inner" gives "Game" and "Inner".
    const std::string_view outer = head.substr(0, plus);
    const size_t dot = outer.rfind('.');
    nameSpace = dot == std::string_view::npos ? std::string() : std::string(outer.substr(0, dot));
    const size_t lastPlus = head.rfind('+');
    const size_t nameStart = lastPlus != std::string_view::npos ? lastPlus + 1
                             : dot != std::string_view::npos  ? dot + 1
                                                              : 0;
    // `head` is a prefix of `full`, so the index holds for both; cutting from `full` keeps the
    // type arguments or brackets in the name.
    name = std::string(full.substr(nameStart));
}

bool TypeInfo::IsValueType() const {
    return kind == TypeKind::Primitive || kind == TypeKind::Enum || kind == TypeKind::Struct ||
           kind == TypeKind::DateTime || kind == TypeKind::Guid;
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

const TypeInfo* TypeInfo::BaseType() const { return baseType ? baseType() : nullptr; }

// Starts at the base, so a type is not a subclass of itself. A null `other` gives false, since the
// loop ends before comparing against null.
bool TypeInfo::IsSubclassOf(const TypeInfo* other) const {
    for (const TypeInfo* base = BaseType(); base != nullptr; base = base->BaseType())
        if (base == other) return true;
    return false;
}

bool TypeInfo::IsAssignableFrom(const TypeInfo* other) const {
    if (other == nullptr) return false;
    // The Object kind accepts every non-null type without looking at its base chain, so types
    // registered without a base are accepted too.
    return other == this || kind == TypeKind::Object || other->IsSubclassOf(this);
}

// Climbs one registered base at a time, because each `toBase` cast may shift the address when T
// has several bases. A target that is not on the chain, null included, ends in ArgumentError.
void* TypeInfo::UpcastTo(void* object, const TypeInfo* target) const {
    if (target != nullptr && target->kind == TypeKind::Object) return object;
    const TypeInfo* type = this;
    while (type != target) {
        const TypeInfo* base = type->BaseType();
        if (base == nullptr || type->toBase == nullptr)
            throw ArgumentError("Object of type '" + fullName + "' is not a '" +
                                (target ? target->fullName : std::string("null")) + "'.");
        // `toBase` expects a pointer to the type it belongs to, so the object is converted before
        // `type` moves up.
        object = type->toBase(object);
        type = base;
    }
    return object;
}

// Gives the address of this type's part of the boxed object, which is what the accessors built by
// TypeBuilder cast back to T*. The raw pointer keeps nothing alive, so the object must outlive its
// use.
void* TypeInfo::ObjectOf(const Value& target) const {
    void* object = nullptr;
    const TypeInfo* type = nullptr;
    switch (target.Kind()) {
        case ValueKind::Instance:
            object = target.As<Instance>().object.get();
            type = target.As<Instance>().type;
            break;
        case ValueKind::Object: {
            const ObjectRef& reference = target.As<ObjectRef>();
            // The reference must be tested before its object pointer is used; a dead one is
            // reported like a null.
            if (!reference.IsAlive()) throw NullReferenceError();
            object = reference.object;
            type = reference.type;
            break;
        }
        case ValueKind::Null: throw NullReferenceError("Non-static member requires a target.");
        default: throw ArgumentError("Object does not match target type.");
    }
    // This check must come before the climb, so that an unrelated type gets this message and not
    // the one from `UpcastTo`.
    if (type == nullptr || !IsAssignableFrom(type)) throw ArgumentError("Object does not match target type.");
    return type->UpcastTo(object, this);
}

// ---------------------------------------------------------------------------------------------
// Instances

bool TypeInfo::HasDefaultConstructor() const {
    // Has to agree with `CreateInstance`: the kinds answered with false here end in its throw. For
    // classes and structs, `create` is set at registration when T is default constructible and not
    // abstract.
    switch (kind) {
        case TypeKind::Class:
        case TypeKind::Struct: return static_cast<bool>(create);
        case TypeKind::String:
        case TypeKind::Object:
        case TypeKind::GenericDefinition: return false;
        default: return true;
    }
}

Value TypeInfo::CreateInstance() const {
    switch (kind) {
        case TypeKind::Class:
        case TypeKind::Struct:
            // Leaves the switch for the throw at the end.
            if (!create) break;
            return Value(Instance{create(), this});
        case TypeKind::List: return Value::NewList(this);
        case TypeKind::Dictionary: return Value::NewDictionary(this);
        // An array created without a length has no elements.
        case TypeKind::Array: return Value::NewArray(this, {});
        case TypeKind::Primitive:
        case TypeKind::Enum:
        case TypeKind::DateTime:
        case TypeKind::Guid: return DefaultValue();
        default: break;
    }
    throw NotSupportedError("No parameterless constructor defined for type '" + fullName + "'.");
}

Value TypeInfo::CreateArray(int length) const {
    if (kind != TypeKind::Array) throw InvalidOperationError("'" + fullName + "' is not an array type.");
    // Must precede the cast to `size_t`, which would turn -1 into an enormous length.
    if (length < 0) throw ArgumentOutOfRangeError();
    // The default is built even for length 0, so a struct element type without a default
    // constructor throws here whatever the length.
    std::vector<Value> items(static_cast<size_t>(length), elementType->DefaultValue());
    if (elementType->kind == TypeKind::Struct)
        for (Value& item : items) item = elementType->CreateInstance();  // one box per element
    return Value::NewArray(this, std::move(items));
}

// Works in a pair with `CreateInstance`, which sends primitives, enums, dates and guids here,
// while structs go the other way. A kind routed in both directions would recurse without end. An
// enum's default is 0 even if no entry has that value.
Value TypeInfo::DefaultValue() const {
    switch (kind) {
        case TypeKind::Enum: return Value::Enum(this, 0);
        case TypeKind::Struct: return CreateInstance();
        default: return zero;
    }
}

// `ObjectOf` narrows the source to this type before copying, so cloning a derived instance through
// its base's TypeInfo yields a plain base object.
Value TypeInfo::Clone(const Value& instance) const {
    if (!copy) throw NotSupportedError("Type '" + fullName + "' cannot be copied.");
    return Value(Instance{copy(ObjectOf(instance)), this});
}

// ---------------------------------------------------------------------------------------------
// Members

std::vector<const FieldInfo*> TypeInfo::Fields(Members filter) const {
    // Covers this type's own fields in registration order; `FieldsInHierarchy` adds the inherited
    // ones. The pointers stay owned by the TypeInfo.
    std::vector<const FieldInfo*> result;
    for (const auto& field : fields)
        if (MatchesMembers(filter, field->IsStatic(), field->IsPublic())) result.push_back(field.get());
    return result;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName, Members filter) const {
    for (const auto& field : fields)
        if (field->Name() == fieldName && MatchesMembers(filter, field->IsStatic(), field->IsPublic()))
            return field.get();
    return nullptr;
}

// The nearest match wins, so a derived field hides a base field of the same name. One rejected by
// the filter hides nothing, and the search goes on upwards.
const FieldInfo* TypeInfo::FindFieldInHierarchy(std::string_view fieldName, Members filter) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->BaseType())
        if (const FieldInfo* field = type->FindField(fieldName, filter)) return field;
    return nullptr;
}

// Lists derived fields before base fields, and keeps both when they share a name.
std::vector<const FieldInfo*> TypeInfo::FieldsInHierarchy(Members filter) const {
    std::vector<const FieldInfo*> result;
    for (const TypeInfo* type = this; type != nullptr; type = type->BaseType()) {
        std::vector<const FieldInfo*> own = type->Fields(filter);
        result.insert(result.end(), own.begin(), own.end());
    }
    return result;
}

// Ignores visibility and stays on this type, whereas `FindConstant` also climbs to the bases.
std::vector<const FieldInfo*> TypeInfo::Constants() const {
    std::vector<const FieldInfo*> result;
    for (const auto& field : fields)
        if (field->IsLiteral()) result.push_back(field.get());
    return result;
}

const FieldInfo* TypeInfo::FindConstant(std::string_view constantName) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->BaseType())
        for (const auto& field : type->fields)
            if (field->IsLiteral() && field->Name() == constantName) return field.get();
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::Methods(Members filter) const {
    std::vector<const MethodInfo*> result;
    for (const auto& method : methods)
        if (MatchesMembers(filter, method->IsStatic(), method->IsPublic())) result.push_back(method.get());
    return result;
}

// Among overloads the first one registered that passes the filter is returned; base types are not
// searched.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, Members filter) const {
    for (const auto& method : methods)
        if (method->Name() == methodName && MatchesMembers(filter, method->IsStatic(), method->IsPublic()))
            return method.get();
    return nullptr;
}

std::vector<const PropertyInfo*> TypeInfo::Properties(Members filter) const {
    std::vector<const PropertyInfo*> result;
    for (const auto& property : properties)
        if (MatchesMembers(filter, property->IsStatic(), property->IsPublic())) result.push_back(property.get());
    return result;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName, Members filter) const {
    for (const auto& property : properties)
        if (property->Name() == propertyName &&
            MatchesMembers(filter, property->IsStatic(), property->IsPublic()))
            return property.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Enumerations

const TypeInfo* TypeInfo::EnumUnderlyingType() const { return enumUnderlying ? enumUnderlying() : nullptr; }

// When several names share a value, the first registered one is returned. The pointer refers to
// the stored entry, and null means no entry has that value.
const std::string* TypeInfo::EnumName(int64_t value) const {
    for (const auto& [entryName, entryValue] : enumEntries)
        if (entryValue == value) return &entryName;
    return nullptr;
}

bool TypeInfo::IsEnumDefined(int64_t value) const { return EnumName(value) != nullptr; }

// Combined flags are not split into names: with A = 1 and B = 2, the value 3 gives "3", although
// `ParseEnum` reads "A, B" as 3.
std::string TypeInfo::EnumToString(int64_t value) const {
    const std::string* found = EnumName(value);
    return found ? *found : std::to_string(value);
}

int64_t TypeInfo::ParseEnum(std::string_view text, bool ignoreCase) const {
    if (kind != TypeKind::Enum) throw ArgumentError("Type provided must be an Enum.");
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) throw ArgumentError("Must specify valid information for parsing in the string.");

    const char first = trimmed.front();
    // A leading digit or sign selects the numeric form, which is accepted even when no entry has
    // that value.
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') {
        // `from_chars` reads a minus sign but rejects a plus, so the plus is dropped first.
        std::string_view digits = first == '+' ? trimmed.substr(1) : trimmed;
        int64_t number = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc::result_out_of_range) throw OverflowError();
        // The end test refuses trailing text such as "12abc", and also a list of numbers such as
        // "1, 2".
        if (error != std::errc() || end != digits.data() + digits.size())
            throw ArgumentError("Requested value '" + std::string(text) + "' was not found.");
        const TypeInfo* underlying = EnumUnderlyingType();
        // Applies the enum's own width: 300 fits `number` but raises OverflowError when the
        // underlying kind is UInt8.
        if (underlying != nullptr) CheckFits(number, underlying->BoxedKind());
        return number;
    }

    // Names separated by commas are combined with a bitwise or, so entries of 1 and 4 together
    // give 5, and repeating a name changes nothing.
    int64_t result = 0;
    std::string_view rest = trimmed;
    while (true) {
        const size_t comma = rest.find(',');
        // Without a comma, `npos` makes this the whole remainder. An empty part, as after the
        // comma in "A,", is looked up like any other name.
        const std::string_view part = Trim(rest.substr(0, comma));
        bool found = false;
        for (const auto& [entryName, entryValue] : enumEntries) {
            // With `ignoreCase`, entries differing only in case resolve to the first one
            // registered.
            if (ignoreCase ? EqualsIgnoreCase(entryName, part) : entryName == part) {
                result |= entryValue;
                found = true;
                break;
            }
        }
        if (!found) throw ArgumentError("Requested value '" + std::string(text) + "' was not found.");
        if (comma == std::string_view::npos) break;
        // A comma was found, so the start is at most the length of `rest`, and a trailing comma
        // leaves an empty view.
        rest = rest.substr(comma + 1);
    }
    return result;
}

}  // namespace runtime
