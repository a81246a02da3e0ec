// engine/core/Object.cpp - identity, destruction entry points, kept objects, copies, lookups
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifetime.h"
#include "runtime/Errors.h"

namespace engine {

// ---- Identity ---------------------------------------------------------------------------------

// A new object with its own id and liveness record.
Object::Object(std::string name)
    : name(std::move(name)), instanceId(Lifetime::NextInstanceId()),
      life(std::make_shared<runtime::Liveness>()) {}

// A copy: same name, new identity.
Object::Object(const Object& other)
    : name(other.name), instanceId(Lifetime::NextInstanceId()),
      life(std::make_shared<runtime::Liveness>()) {}

// Handles still holding the liveness record see the object as gone.
Object::~Object() { life->alive = false; }

// A boxed reference to this object (type left to the type registry).
runtime::ObjectRef Object::ToObjectRef() const {
    runtime::ObjectRef reference;
    reference.object = const_cast<Object*>(this);
    reference.life = life;
    return reference;
}

// ---- Destruction ------------------------------------------------------------------------------

// Deferred to the end of the frame.
void Object::Destroy(Object* object) { Lifetime::QueueDestroy(object); }

// At once.
void Object::DestroyImmediate(Object* object) { Lifetime::DestroyNow(object); }

// ---- Scene loads ------------------------------------------------------------------------------

// Moves the object's root into the kept scene.
void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    SceneObject* sceneObject = dynamic_cast<SceneObject*>(object);
    if (sceneObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) sceneObject = component->Owner();
    }
    if (sceneObject == nullptr) return;
    SceneManager::MoveToKept(sceneObject->Root());
}

// ---- Copies -----------------------------------------------------------------------------------

// Copy under parent keeping the local pose, or as a root at the original's world pose.
SceneObject* Object::Instantiate(const SceneObject* original, Transform* parent) {
    if (original == nullptr || !original->IsAlive()) throw runtime::ArgumentNullError("original");
    if (parent != nullptr && !parent->IsAlive()) throw runtime::ArgumentNullError("parent");
    return SceneObject::InstantiateTree(original, parent, nullptr, nullptr);
}

// Copy placed at a world pose.
SceneObject* Object::Instantiate(const SceneObject* original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent) {
    if (original == nullptr || !original->IsAlive()) throw runtime::ArgumentNullError("original");
    if (parent != nullptr && !parent->IsAlive()) throw runtime::ArgumentNullError("parent");
    return SceneObject::InstantiateTree(original, parent, &position, &rotation);
}

}  // namespace engine
