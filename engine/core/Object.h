// engine/core/Object.h - the base of every engine object: name, identity, liveness, destruction
//
// Ownership model of the scene:
//   - SceneManager owns the scenes; a Scene owns its root scene objects;
//   - a SceneObject owns its children and its components (the transform is component 0).
// Destroying an object runs its hooks (OnDisable, then OnDestroy), flips its liveness record to
// "dead" and takes it out of the tree, but its memory is kept in a graveyard until the
// deferred-destruction step at the end of the frame. A raw pointer obtained during a frame
// therefore stays safe to touch until that step; across frames hold a Ref<T> (Ref.h), which
// reads as absent once the object is dead.
//
// Object::Destroy defers the whole destruction (hooks included) to the end of the frame;
// Object::DestroyImmediate does it at once. Nothing here is thread-safe: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ObjectRef.h"

namespace engine {

class SceneObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // ---- Identity --------------------------------------------------------------------------
    virtual const std::string& Name() const { return name; }            // display name
    virtual void SetName(const std::string& value) { name = value; }    // renames
    int32_t InstanceId() const { return instanceId; }                   // unique in the process
    bool IsAlive() const { return life->alive; }                        // false once destroyed
    const std::shared_ptr<runtime::Liveness>& Life() const { return life; }  // shared liveness
    runtime::ObjectRef ToObjectRef() const;                             // for boxed values

    // ---- Destruction -----------------------------------------------------------------------
    // Destroys a scene object (with its children and components) or a component at the end of
    // the current frame (or of the next frame, when called between frames). Null or dead: nothing.
    static void Destroy(Object* object);
    // Destroys at once: hooks run now, the object reads as dead from here on.
    static void DestroyImmediate(Object* object);
    // Whether Destroy has been called on the object and the end of the frame has not come yet.
    bool IsDestroyPending() const { return destroyPending; }

    // ---- Scene loads -----------------------------------------------------------------------
    // Keeps the object's whole hierarchy (its root) across scene loads: the root moves into the
    // "kept" pseudo-scene. A component keeps its scene object.
    static void DontDestroyOnLoad(Object* object);

    // ---- Copies ----------------------------------------------------------------------------
    // Deep copy of original and its subtree into the active scene, or under parent (local pose
    // kept). The copy is named original's name + "(Clone)". References held by the copied
    // components to objects inside the copied tree are remapped to the copies (CloneContext).
    static SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
    // The same, placed at a world position and rotation.
    static SceneObject* Instantiate(const SceneObject* original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent = nullptr);
    // Copies the component's scene object and returns the copy's matching component.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original, Transform* parent = nullptr);

    // ---- Lookups ---------------------------------------------------------------------------
    // First component of type T (or scene object when T is SceneObject) in every loaded scene,
    // depth first over root objects in order; inactive objects only when includeInactive.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    // All of them, in the same order.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    explicit Object(std::string name);
    // A copy gets its own identity and liveness; only the name is taken over.
    Object(const Object& other);

    // Runs the hooks and marks dead; memory goes to the graveyard (see ObjectLifetime.cpp).
    virtual void DestroyNow() = 0;
    void MarkDead() { life->alive = false; }

private:
    friend class Lifetime;
    std::string name;                              // display name
    int32_t instanceId;                            // unique, never reused
    std::shared_ptr<runtime::Liveness> life;       // shared with every Ref to this object
    bool destroyPending = false;                   // queued by Destroy
};

// Walks every scene object of every loaded scene depth first; visit returns false to stop.
void ForEachSceneObject(bool includeInactive, const std::function<bool(SceneObject*)>& visit);

}  // namespace engine
