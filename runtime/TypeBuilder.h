// runtime/TypeBuilder.h - the fluent description of a registered type
//
// Used inside a RUNTIME_TYPE block (see runtime/TypeRegistry.h) through the name `type`:
//   type.Base<Base>()                              the registered base class
//   type.Struct()                                  a value type (boxed as a copy)
//   type.Attribute("Name", args...)                an attribute on the type
//   type.Field("name", &T::member)                 an instance field; &T::staticMember for a static one
//       .Private() .NonSerialized() .Attribute("Range", 0, 0.999) .Attribute(AttributeInfo)
//   type.Constant("NAME", value)                   a constant (a static literal field); .Private()
//   type.Method("Name", &T::Method)                an instance method, or a free/static function
//   type.Property("Name", getter[, setter])        members of T, or free/static functions
//   type.Enumerator("Name", T::Value)              an enumeration's named value, in order
// Include runtime/TypeRegistry.h rather than this header.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/AttributeInfo.h"
#include "runtime/Boxing.h"
#include "runtime/FieldInfo.h"
#include "runtime/MethodInfo.h"
#include "runtime/PropertyInfo.h"
#include "runtime/TypeInfo.h"
#include "runtime/TypeRegistry.h"

namespace runtime {

// Marks and attributes of one field being registered.
class FieldBuilder {
public:
    explicit FieldBuilder(FieldInfo& field) : field(field) {}

    FieldBuilder& Private() { field.isPublic = false; return *this; }         // non-public
    FieldBuilder& Public() { field.isPublic = true; return *this; }
    FieldBuilder& NonSerialized() { field.notSerialized = true; return *this; }

    // An attribute with boxed constructor arguments: .Attribute("Range", 0, 0.999).
    template <typename... Args>
    FieldBuilder& Attribute(std::string name, Args&&... arguments) {
        field.attributes.emplace_back(std::move(name), std::vector<Value>{Value(std::forward<Args>(arguments))...});
        return *this;
    }
    FieldBuilder& Attribute(AttributeInfo attribute) {
        field.attributes.push_back(std::move(attribute));
        return *this;
    }

private:
    FieldInfo& field;
};

// Visibility of one method or property being registered.
template <typename Info>
class MemberBuilder {
public:
    explicit MemberBuilder(Info& member) : member(member) {}
    MemberBuilder& Private() { member.SetPublic(false); return *this; }

private:
    Info& member;
};

namespace detail {

// Calls `call(object, unboxed arguments...)` and boxes its result.
template <typename R, typename... A, typename Call, size_t... I>
Value InvokeUnboxed(const Call& call, void* object, const std::vector<Value>& arguments,
                    std::index_sequence<I...>) {
    (void)arguments;
    if constexpr (std::is_void_v<R>) {
        call(object, Boxing<std::decay_t<A>>::Unbox(arguments[I])...);
        return Value();
    } else {
        return Boxing<std::decay_t<R>>::Box(call(object, Boxing<std::decay_t<A>>::Unbox(arguments[I])...));
    }
}

// An invoker taking boxed arguments for a call with parameters A... returning R.
template <typename R, typename... A, typename Call>
MethodInfo::Invoker MakeInvoker(Call call) {
    return [call](void* object, const std::vector<Value>& arguments) -> Value {
        if (arguments.size() != sizeof...(A)) throw ArgumentError("Parameter count mismatch.");
        return InvokeUnboxed<R, A...>(call, object, arguments, std::index_sequence_for<A...>{});
    };
}

// The type resolver of a result type (nullptr for void).
template <typename R>
constexpr MethodInfo::TypeResolver ResolverOf() {
    if constexpr (std::is_void_v<R>) return nullptr;
    else return &FindTypeOf<std::decay_t<R>>;
}

}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    // The registered base class of T.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of T");
        info.baseType = &FindTypeOf<B>;
        info.toBase = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
        return *this;
    }

    // A value type: boxed and assigned as a copy.
    TypeBuilder& Struct() {
        info.kind = TypeKind::Struct;
        return *this;
    }

    // An attribute on the type itself.
    template <typename... Args>
    TypeBuilder& Attribute(std::string name, Args&&... arguments) {
        info.attributes.emplace_back(std::move(name), std::vector<Value>{Value(std::forward<Args>(arguments))...});
        return *this;
    }

    // An instance field.
    template <typename M>
        requires std::is_member_object_pointer_v<M>
    FieldBuilder Field(std::string name, M member) {
        using F = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
        using Plain = std::remove_cv_t<F>;
        FieldInfo::Getter getter = [member](void* object) -> Value {
            return Boxing<Plain>::Box(static_cast<T*>(object)->*member);
        };
        FieldInfo::Setter setter;
        if constexpr (!std::is_const_v<F>)
            setter = [member](void* object, const Value& value) {
                static_cast<T*>(object)->*member = Boxing<Plain>::Unbox(value);
            };
        return AddField(std::move(name), &FindTypeOf<Plain>, false, std::move(getter), std::move(setter));
    }

    // A static field (a pointer to a static member or a global).
    template <typename F>
        requires(!std::is_function_v<F>)
    FieldBuilder Field(std::string name, F* staticField) {
        using Plain = std::remove_cv_t<F>;
        FieldInfo::Getter getter = [staticField](void*) -> Value { return Boxing<Plain>::Box(*staticField); };
        FieldInfo::Setter setter;
        if constexpr (!std::is_const_v<F>)
            setter = [staticField](void*, const Value& value) { *staticField = Boxing<Plain>::Unbox(value); };
        return AddField(std::move(name), &FindTypeOf<Plain>, true, std::move(getter), std::move(setter));
    }

    // A constant: a static literal field whose type is its value's type.
    template <typename C>
    FieldBuilder Constant(std::string name, const C& value) {
        using Plain = std::conditional_t<std::is_convertible_v<const C&, std::string_view> &&
                                             !std::is_same_v<C, std::nullptr_t>,
                                         std::string, std::decay_t<C>>;
        Value boxed = Boxing<Plain>::Box(Plain(value));
        FieldBuilder builder = AddField(std::move(name), &FindTypeOf<Plain>, true,
                                        [boxed](void*) { return boxed; }, FieldInfo::Setter());
        info.fields.back()->isLiteral = true;
        return builder;
    }

    // An instance method of T (or of a base of T), const or not.
    template <typename R, typename C, typename... A>
        requires std::is_base_of_v<C, T>
    MemberBuilder<MethodInfo> Method(std::string name, R (C::*method)(A...)) {
        auto call = [method](void* object, A... arguments) -> R {
            return (static_cast<C*>(static_cast<T*>(object))->*method)(std::forward<A>(arguments)...);
        };
        return AddMethod(std::move(name), false, detail::ResolverOf<R>(), {ResolverOfParameter<A>()...},
                         detail::MakeInvoker<R, A...>(call));
    }
    template <typename R, typename C, typename... A>
        requires std::is_base_of_v<C, T>
    MemberBuilder<MethodInfo> Method(std::string name, R (C::*method)(A...) const) {
        auto call = [method](void* object, A... arguments) -> R {
            return (static_cast<const C*>(static_cast<T*>(object))->*method)(std::forward<A>(arguments)...);
        };
        return AddMethod(std::move(name), false, detail::ResolverOf<R>(), {ResolverOfParameter<A>()...},
                         detail::MakeInvoker<R, A...>(call));
    }

    // A static method (a static member function or a free function).
    template <typename R, typename... A>
    MemberBuilder<MethodInfo> Method(std::string name, R (*function)(A...)) {
        auto call = [function](void*, A... arguments) -> R { return function(std::forward<A>(arguments)...); };
        return AddMethod(std::move(name), true, detail::ResolverOf<R>(), {ResolverOfParameter<A>()...},
                         detail::MakeInvoker<R, A...>(call));
    }

    // An instance property with a const getter and an optional setter.
    template <typename R, typename C>
        requires std::is_base_of_v<C, T>
    MemberBuilder<PropertyInfo> Property(std::string name, R (C::*getter)() const) {
        return Property<R, C, R>(std::move(name), getter, nullptr);
    }
    template <typename R, typename C, typename A>
        requires std::is_base_of_v<C, T>
    MemberBuilder<PropertyInfo> Property(std::string name, R (C::*getter)() const, void (C::*setter)(A)) {
        using Plain = std::decay_t<R>;
        PropertyInfo::Getter get = [getter](void* object) -> Value {
            return Boxing<Plain>::Box((static_cast<const C*>(static_cast<T*>(object))->*getter)());
        };
        PropertyInfo::Setter set;
        if (setter != nullptr)
            set = [setter](void* object, const Value& value) {
                (static_cast<C*>(static_cast<T*>(object))->*setter)(Boxing<std::decay_t<A>>::Unbox(value));
            };
        return AddProperty(std::move(name), false, &FindTypeOf<Plain>, std::move(get), std::move(set));
    }

    // A static property made of free or static functions.
    template <typename R>
    MemberBuilder<PropertyInfo> Property(std::string name, R (*getter)()) {
        return Property<R, R>(std::move(name), getter, nullptr);
    }
    template <typename R, typename A>
    MemberBuilder<PropertyInfo> Property(std::string name, R (*getter)(), void (*setter)(A)) {
        using Plain = std::decay_t<R>;
        PropertyInfo::Getter get = [getter](void*) -> Value { return Boxing<Plain>::Box(getter()); };
        PropertyInfo::Setter set;
        if (setter != nullptr)
            set = [setter](void*, const Value& value) { setter(Boxing<std::decay_t<A>>::Unbox(value)); };
        return AddProperty(std::move(name), true, &FindTypeOf<Plain>, std::move(get), std::move(set));
    }

    // A named value of an enumeration, in declaration order.
    TypeBuilder& Enumerator(std::string name, T value)
        requires std::is_enum_v<T>
    {
        info.enumEntries.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }

private:
    template <typename A>
    static MethodInfo::TypeResolver ResolverOfParameter() {
        return &FindTypeOf<std::decay_t<A>>;
    }

    FieldBuilder AddField(std::string name, FieldInfo::TypeResolver fieldType, bool isStatic,
                          FieldInfo::Getter getter, FieldInfo::Setter setter) {
        info.fields.push_back(std::make_unique<FieldInfo>(std::move(name), &info, fieldType, isStatic,
                                                          std::move(getter), std::move(setter)));
        return FieldBuilder(*info.fields.back());
    }

    MemberBuilder<MethodInfo> AddMethod(std::string name, bool isStatic, MethodInfo::TypeResolver returnType,
                                        std::vector<MethodInfo::TypeResolver> parameterTypes,
                                        MethodInfo::Invoker invoker) {
        info.methods.push_back(std::make_unique<MethodInfo>(std::move(name), &info, isStatic, returnType,
                                                            std::move(parameterTypes), std::move(invoker)));
        return MemberBuilder<MethodInfo>(*info.methods.back());
    }

    MemberBuilder<PropertyInfo> AddProperty(std::string name, bool isStatic, PropertyInfo::TypeResolver type,
                                            PropertyInfo::Getter getter, PropertyInfo::Setter setter) {
        info.properties.push_back(std::make_unique<PropertyInfo>(std::move(name), &info, isStatic, type,
                                                                 std::move(getter), std::move(setter)));
        return MemberBuilder<PropertyInfo>(*info.properties.back());
    }

    TypeInfo& info;
};

// ---------------------------------------------------------------------------------------------

template <typename T>
const TypeInfo& TypeRegistry::Register(std::string_view fullName, void (*describe)(TypeBuilder<T>&)) {
    TypeKind kind = std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Class;
    ValueKind boxedKind = std::is_enum_v<T> ? ValueKind::Enum : ValueKind::Instance;
    auto info = std::make_unique<TypeInfo>(std::string(fullName), kind, boxedKind);
    if constexpr (std::is_enum_v<T>) {
        info->enumUnderlying = &FindTypeOf<std::underlying_type_t<T>>;
    } else {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            info->copy = [](const void* object) -> std::shared_ptr<void> {
                return std::make_shared<T>(*static_cast<const T*>(object));
            };
    }
    TypeInfo& added = Add(std::move(info), &typeid(T));
    TypeBuilder<T> builder(added);
    describe(builder);
    return added;
}

}  // namespace runtime
