// runtime/Boxing.h - how a C++ value becomes a Value and back
//
// Boxing<T>::Box(const T&) -> Value and Boxing<T>::Unbox(const Value&) -> T serve field,
// method and property access. Unbox converts numbers between numeric types (OverflowError
// when they do not fit) and otherwise needs the right kind (InvalidCastError). Null unboxes
// to the empty string, an empty collection, an empty optional or pointer, and the default of
// a registered structure.
//
// Box(value) and Unbox<T>(value) below are the short forms.
// Covered: arithmetic types, enums, std::string, Value, DateTime, Guid, ObjectRef,
// std::optional<T>, std::vector<T> (List<T>), Array<T> (T[]), OrderedDictionary<K,V>,
// std::shared_ptr<T> (a shared instance: reference semantics) and any other registered class
// or structure held by value (boxed as a copy). Other libraries may add specialisations for
// their own handle types (for example a reference to an engine object boxed as an ObjectRef).
// Include runtime/TypeRegistry.h rather than this header.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ObjectRef.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/TypeRegistry.h"
#include "runtime/Value.h"

namespace runtime {

// A registered class or structure held by value: boxed as a copy.
template <typename T>
struct Boxing {
    static Value Box(const T& value) { return Value(Instance{std::make_shared<T>(value), TypeOf<T>()}); }
    static T Unbox(const Value& value) {
        if (value.IsNull()) {
            if constexpr (std::is_default_constructible_v<T>) return T{};
            else throw NullReferenceError();
        }
        return value.AsInstance<T>();
    }
};

template <typename T>
    requires std::is_arithmetic_v<T>
struct Boxing<T> {
    static Value Box(T value) { return Value(value); }
    static T Unbox(const Value& value) {
        if (value.Is<T>()) return value.As<T>();
        return value.To<T>();
    }
};

template <typename T>
    requires std::is_enum_v<T>
struct Boxing<T> {
    static Value Box(T value) { return Value::Enum(TypeOf<T>(), static_cast<int64_t>(value)); }
    static T Unbox(const Value& value) {
        if (value.Kind() == ValueKind::Enum) {
            if (value.As<EnumValue>().type != TypeOf<T>()) throw InvalidCastError();
            return static_cast<T>(value.As<EnumValue>().value);
        }
        if (!value.IsInteger()) throw InvalidCastError();
        return static_cast<T>(value.To<std::underlying_type_t<T>>());
    }
};

template <>
struct Boxing<std::string> {
    static Value Box(const std::string& value) { return Value(value); }
    static std::string Unbox(const Value& value) {
        if (value.IsNull()) return std::string();
        return value.As<std::string>();
    }
};

template <>
struct Boxing<Value> {
    static Value Box(const Value& value) { return value; }
    static Value Unbox(const Value& value) { return value; }
};

template <>
struct Boxing<ObjectRef> {
    static Value Box(const ObjectRef& value) { return Value(value); }
    static ObjectRef Unbox(const Value& value) {
        if (value.IsNull()) return ObjectRef{};
        return value.As<ObjectRef>();
    }
};

template <typename T>
    requires(std::is_same_v<T, DateTime> || std::is_same_v<T, Guid>)
struct Boxing<T> {
    static Value Box(const T& value) { return Value(value); }
    static T Unbox(const Value& value) {
        if (value.IsNull()) return T{};
        return value.As<T>();
    }
};

template <typename T>
struct Boxing<std::optional<T>> {
    static Value Box(const std::optional<T>& value) { return value ? Boxing<T>::Box(*value) : Value(); }
    static std::optional<T> Unbox(const Value& value) {
        if (value.IsNull()) return std::nullopt;
        return Boxing<T>::Unbox(value);
    }
};

namespace detail {

// The elements of a list or array value, unboxed as T; null gives none.
template <typename T>
std::vector<T> UnboxElements(const Value& value) {
    std::vector<T> items;
    if (value.IsNull()) return items;
    const std::vector<Value>* source = nullptr;
    if (value.Is<ValueList>()) source = &value.As<ValueList>().Items();
    else if (value.Is<ValueArray>()) source = &value.As<ValueArray>().Items();
    else throw InvalidCastError();
    items.reserve(source->size());
    for (const Value& element : *source) items.push_back(Boxing<T>::Unbox(element));
    return items;
}

// The elements boxed one by one.
template <typename T>
std::vector<Value> BoxElements(const std::vector<T>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (const T& item : items) values.push_back(Boxing<T>::Box(item));
    return values;
}

}  // namespace detail

template <typename T>
struct Boxing<std::vector<T>> {
    static Value Box(const std::vector<T>& items) {
        return Value::NewList(TypeOf<std::vector<T>>(), detail::BoxElements(items));
    }
    static std::vector<T> Unbox(const Value& value) { return detail::UnboxElements<T>(value); }
};

template <typename T>
struct Boxing<Array<T>> {
    static Value Box(const Array<T>& items) {
        return Value::NewArray(TypeOf<Array<T>>(), detail::BoxElements<T>(items));
    }
    static Array<T> Unbox(const Value& value) { return Array<T>(detail::UnboxElements<T>(value)); }
};

template <typename K, typename V>
struct Boxing<OrderedDictionary<K, V>> {
    static Value Box(const OrderedDictionary<K, V>& items) {
        Value result = Value::NewDictionary(TypeOf<OrderedDictionary<K, V>>());
        ValueDictionary& dictionary = result.As<ValueDictionary>();
        for (const auto& [key, item] : items) dictionary.Items().Set(Boxing<K>::Box(key), Boxing<V>::Box(item));
        return result;
    }
    static OrderedDictionary<K, V> Unbox(const Value& value) {
        OrderedDictionary<K, V> items;
        if (value.IsNull()) return items;
        for (const auto& [key, item] : value.As<ValueDictionary>())
            items.Set(Boxing<K>::Unbox(key), Boxing<V>::Unbox(item));
        return items;
    }
};

// A shared instance: the Value refers to the same object.
template <typename T>
struct Boxing<std::shared_ptr<T>> {
    static Value Box(const std::shared_ptr<T>& pointer) {
        if (!pointer) return Value();
        if constexpr (std::is_polymorphic_v<T>) {
            // Box as the most derived registered type, pointing at the whole object.
            if (const TypeInfo* exact = TypeRegistry::Instance().Find(std::type_index(typeid(*pointer)))) {
                void* whole = dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(pointer.get()));
                return Value(Instance{std::shared_ptr<void>(pointer, whole), exact});
            }
        }
        return Value(Instance{std::const_pointer_cast<std::remove_const_t<T>>(pointer), TypeOf<T>()});
    }
    static std::shared_ptr<T> Unbox(const Value& value) {
        if (value.IsNull()) return nullptr;
        if (value.Kind() != ValueKind::Instance) throw InvalidCastError();
        const Instance& instance = value.As<Instance>();
        T* object = &value.AsInstance<std::remove_const_t<T>>();
        return std::shared_ptr<T>(instance.object, object);
    }
};

// Boxes a C++ value: Box(Mood::Happy), Box(std::vector<int>{1, 2}).
template <typename T>
Value Box(const T& value) {
    return Boxing<T>::Box(value);
}

// Unboxes a Value as T, converting numbers; InvalidCastError for another kind.
template <typename T>
T Unbox(const Value& value) {
    return Boxing<T>::Unbox(value);
}

// The boxed instance of T or of a registered type derived from it.
template <typename T>
T& Value::AsInstance() const {
    const TypeInfo* target = TypeOf<T>();
    void* object = nullptr;
    const TypeInfo* type = nullptr;
    if (Kind() == ValueKind::Instance) {
        object = std::get<Instance>(data).object.get();
        type = std::get<Instance>(data).type;
    } else if (Kind() == ValueKind::Object) {
        const ObjectRef& reference = std::get<ObjectRef>(data);
        if (!reference.IsAlive()) throw NullReferenceError();
        object = reference.object;
        type = reference.type;
    }
    if (object == nullptr || type == nullptr || !target->IsAssignableFrom(type)) throw InvalidCastError();
    return *static_cast<T*>(type->UpcastTo(object, target));
}

}  // namespace runtime
