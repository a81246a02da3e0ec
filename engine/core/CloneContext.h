// engine/core/CloneContext.h - the original-to-copy table of one Instantiate call
//
// Instantiate copies every scene object and component of a subtree first, then calls
// Component::RemapReferences(context) on each copy. A component that holds references to objects
// or components (Ref<T> fields or raw pointers) passes them through Remap: a reference into
// the copied tree comes back pointing at the copy, any other reference comes back unchanged.
#pragma once

#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class Object;

class CloneContext {
public:
    // The copy of original when it lies inside the copied tree, else original itself.
    template <class T>
    T* Remap(T* original) const {
        Object* copy = Find(original);
        return copy ? dynamic_cast<T*>(copy) : original;
    }
    // The same for a handle; an absent handle stays absent.
    template <class T>
    Ref<T> Remap(const Ref<T>& original) const {
        T* live = original.Get();
        return live ? Ref<T>(Remap(live)) : original;
    }
    // Replaces the handle in place.
    template <class T>
    void RemapInPlace(Ref<T>& reference) const { reference = Remap(reference); }

    // The copy of original, or nullptr when it was not part of the copied tree.
    Object* Find(const Object* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? nullptr : it->second;
    }
    // Records that copy was made from original (Instantiate does this).
    void Add(const Object* original, Object* copy) { copies[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> copies;  // original -> copy
};

}  // namespace engine
