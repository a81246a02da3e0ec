// framework/util/ObjectExtension.h - whether a reference is absent, engine objects included
//
// IsNull is the one test of presence the utility library uses: a null pointer, an empty
// handle, an empty optional, a null boxed value, and an engine object that was destroyed are
// all absent; any other value is present. A raw pointer to an engine object is only safe to ask
// about during the frame it was obtained in (see engine/core/Object.h); hold a Ref<T> across
// frames. Header only; no state.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "runtime/Value.h"

class ObjectExtension final {
public:
    // True for an absent reference and for a destroyed engine object; false otherwise.
    template <class T>
    static bool IsNull(const T& obj);

private:
    ObjectExtension() = delete;

    template <class T> struct IsRef : std::false_type {};
    template <class T> struct IsRef<engine::Ref<T>> : std::true_type {};
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsSmartPointer : std::false_type {};
    template <class T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
    template <class T, class D> struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

    // Whether the object a pointer names is absent.
    template <class P>
    static bool IsPointerNull(const P* pointer) {
        if (pointer == nullptr) return true;
        if constexpr (std::is_base_of_v<engine::Object, P>) return !pointer->IsAlive();
        else return false;
    }
};

// ---- Template definitions ------------------------------------------------------------------------

template <class T>
bool ObjectExtension::IsNull(const T& obj) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return true;
    } else if constexpr (std::is_pointer_v<T>) {
        return IsPointerNull(obj);
    } else if constexpr (IsRef<T>::value) {
        return obj.Get() == nullptr;
    } else if constexpr (IsSmartPointer<T>::value) {
        return IsPointerNull(obj.get());
    } else if constexpr (IsOptional<T>::value) {
        return !obj.has_value() || IsNull(*obj);
    } else if constexpr (std::is_same_v<T, runtime::Value>) {
        if (obj.IsNull()) return true;
        return obj.template Is<runtime::ObjectRef>() && !obj.template As<runtime::ObjectRef>().IsAlive();
    } else {
        return false;
    }
}
