// engine/core/Ref.h - a handle to an engine object that reads as absent once it is destroyed
//
// Ref<T> keeps the object's address and a copy of its shared liveness record, so asking a Ref
// whether its object exists is always safe, even after the memory is gone. A destroyed object
// compares equal to null, as does an empty Ref. operator-> on an absent object throws
// runtime::NullReferenceError instead of touching freed memory.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "runtime/Errors.h"
#include "runtime/ObjectRef.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;                                             // absent
    Ref(std::nullptr_t) {}                                       // absent
    // A handle to object (null gives an absent handle).
    Ref(T* object) : object(object), life(object ? object->Life() : nullptr) {}
    // A handle to a derived type's object.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : object(other.RawPointer()), life(other.LifeRecord()) {}

    // The object, or nullptr once it has been destroyed (or when empty).
    T* Get() const { return (life && life->alive) ? object : nullptr; }
    // True while the object exists.
    explicit operator bool() const { return Get() != nullptr; }
    // The live object; throws runtime::NullReferenceError when it is absent.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    // Forgets the object.
    void Reset() { object = nullptr; life.reset(); }

    // Same live object, or both absent (a destroyed object equals null).
    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // The stored address even when dead (for identity bookkeeping only; never dereference).
    T* RawPointer() const { return object; }
    const std::shared_ptr<runtime::Liveness>& LifeRecord() const { return life; }

private:
    T* Checked() const {
        T* live = Get();
        if (live == nullptr) throw runtime::NullReferenceError();
        return live;
    }

    T* object = nullptr;                          // the object's address
    std::shared_ptr<runtime::Liveness> life;      // its liveness record
};

}  // namespace engine
