// runtime/ObjectRef.h - how a boxed value refers to an engine object
//
// The runtime knows nothing of the engine. An engine object owns a shared Liveness record and
// clears `alive` when it is destroyed; anything that refers to the object keeps a copy of the
// shared pointer and so can tell, safely, that the object is gone.
#pragma once

#include <memory>

namespace runtime {

class TypeInfo;

// Shared between an engine object and every reference to it.
struct Liveness {
    bool alive = true;  // false once the object has been destroyed
};

// A reference to an engine object: its address, its registered type and its liveness record.
struct ObjectRef {
    void* object = nullptr;            // the object; only valid while IsAlive()
    const TypeInfo* type = nullptr;    // its exact registered type, when known
    std::shared_ptr<Liveness> life;    // the object's liveness record

    // True while the referenced object exists.
    bool IsAlive() const { return object != nullptr && life != nullptr && life->alive; }

    // Same object (a destroyed object still equals another reference to it).
    bool operator==(const ObjectRef& other) const { return object == other.object; }
};

}  // namespace runtime
