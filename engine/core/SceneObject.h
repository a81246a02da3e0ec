// engine/core/SceneObject.h - the node of the scene graph
//
// A scene object has a name, an active flag of its own, a layer (0..31), an optional tag, a
// transform (component 0, a Transform or a subclass such as a UI rectangle transform), further
// components in the order they were added, and ordered children. It lives in one scene: roots
// are owned by their Scene, children by their parent. See Object.h for destruction and memory.
//
// "Active in the hierarchy" means active itself and every ancestor active. Components on an
// object that is not active in the hierarchy get no OnCreate/OnEnable/OnStart/OnUpdate until
// it becomes so. Lookups by type use dynamic_cast over the components in order;
// ForEachComponent remembers, per type asked, which components are of it until the object's
// components change, so per-frame walks test each type once (main thread only, like the rest).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "runtime/Errors.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // ---- Creation --------------------------------------------------------------------------
    // A new active object with a plain Transform, a root of the active scene or a child of
    // parent (identity local pose).
    static SceneObject* Create(const std::string& name = "New Object", Transform* parent = nullptr);
    // The same with a transform of type TTransform (a Transform subclass).
    template <class TTransform>
        requires std::is_base_of_v<Transform, TTransform>
    static SceneObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateWithTransform(name, parent, std::make_unique<TTransform>());
    }

    // ---- State -----------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf; }           // own flag
    bool ActiveInHierarchy() const;                          // own flag and every ancestor's
    void SetActive(bool value);                              // OnEnable/OnDisable on the subtree
    int Layer() const { return layer; }                      // 0..31
    void SetLayer(int value);                                // ArgumentOutOfRangeError outside 0..31
    const std::string& Tag() const { return tag; }           // "" when untagged
    void SetTag(const std::string& value) { tag = value; }
    bool CompareTag(const std::string& value) const { return tag == value; }
    Scene* GetScene() const;                                 // the scene it lives in
    bool IsKeptAcrossLoads() const;                          // lives in the kept pseudo-scene
    bool IsBeingDestroyed() const;                           // it or an ancestor is going away

    // ---- Hierarchy -------------------------------------------------------------------------
    Transform* transform() const;                            // component 0
    SceneObject* Parent() const { return parent; }           // null for a root
    SceneObject* Root();                                     // topmost ancestor (or self)
    // Moves under newParent (null: a root of the current scene), last among its children; with
    // worldPositionStays the world pose is kept, else the local pose. InvalidOperationError
    // when newParent is this object or one of its descendants, or is dead.
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    // The child at index; IndexOutOfRangeError outside 0..ChildCount()-1.
    SceneObject* GetChild(int index) const;
    // The descendant at a '/'-separated path of names ("Arm/Hand"), first match per level.
    SceneObject* FindChild(const std::string& path) const;
    int SiblingIndex() const;                                // position among its siblings
    void SetSiblingIndex(int index);                         // clamped into range
    bool IsChildOf(const SceneObject* ancestor) const;       // self or below ancestor
    // The first object active in the hierarchy named name, or matching a '/'-path (a leading
    // '/' anchors it at a root), in every loaded scene; null when none.
    static SceneObject* Find(const std::string& nameOrPath);
    // The first active object with the tag.
    static SceneObject* FindWithTag(const std::string& tag);

    // ---- Components ------------------------------------------------------------------------
    // Adds a component of type T made from args. Its OnCreate (then OnEnable) runs now when
    // this object is active in the hierarchy. Adding a Transform subclass replaces the transform
    // (the local pose is kept; the old transform is destroyed) unless it already is a T.
    template <class T, class... Args>
        requires std::is_base_of_v<Component, T>
    T* AddComponent(Args&&... args);
    // The first component that is a T, in order; null when none.
    template <class T> T* GetComponent() const;
    // Every component that is a T, in order.
    template <class T> std::vector<T*> GetComponents() const;
    // Calls visit(T&) on every live component that is a T, in order, without building a list.
    // The walk ends early if visit adds or removes components of this object.
    template <class T, class F> void ForEachComponent(F&& visit) const;
    // Self first, then children depth first in child order; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then parent, up to the root; inactive ones only when asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component* ComponentAt(int index) const;                 // IndexOutOfRangeError if outside

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Lifetime;
    friend class Transform;
    friend class Object;
    friend class Component;

    SceneObject(const std::string& name, std::unique_ptr<Transform> transform);
    static SceneObject* CreateWithTransform(const std::string& name, Transform* parent,
                                            std::unique_ptr<Transform> transform);
    Component* AttachComponent(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject* child);
    std::unique_ptr<SceneObject> DetachFromOwner();
    void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
    static SceneObject* InstantiateTree(const SceneObject* original, Transform* parent,
                                        const Vector3* position, const Quaternion* rotation);
    // The components that are a T, as bits over `components` (found once, then remembered).
    template <class T> uint64_t ComponentsOfKind() const;
    // Forgets what ComponentsOfKind remembered; called whenever `components` changes.
    void ComponentsChanged();

    // Which components are of one type: bit i stands for components[i].
    struct KindMatch {
        const void* kind = nullptr;                          // &kindKey<T>
        uint64_t matches = 0;                                // bits of the matching components
    };
    template <class T> static constexpr char kindKey = 0;   // one address per type
    static constexpr size_t kMaxKindBits = 64;               // more components: plain walk

    bool activeSelf = true;                                  // own flag
    int layer = 0;                                           // 0..31
    std::string tag;                                         // "" when untagged
    Scene* scene = nullptr;                                  // owning scene (of the root)
    SceneObject* parent = nullptr;                           // null for a root
    std::vector<std::unique_ptr<Component>> components;      // [0] is the transform
    std::vector<std::unique_ptr<SceneObject>> children;      // in child order
    bool destroying = false;                                 // inside DestroyNow
    uint32_t componentsVersion = 0;                          // bumped when components change
    mutable std::vector<KindMatch> kindMatches;              // types asked since the last change
};

// ---- Template definitions --------------------------------------------------------------------

template <class T, class... Args>
    requires std::is_base_of_v<Component, T>
T* SceneObject::AddComponent(Args&&... args) {
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (T* existing = dynamic_cast<T*>(transform())) return existing;
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>(std::forward<Args>(args)...)));
    } else {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components)
        if (component->IsAlive())
            if (T* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components)
        if (component->IsAlive())
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

template <class T, class F>
void SceneObject::ForEachComponent(F&& visit) const {
    const uint32_t version = componentsVersion;
    if (components.size() > kMaxKindBits) {
        for (size_t i = 0; i < components.size() && componentsVersion == version; ++i)
            if (components[i]->IsAlive())
                if (T* match = dynamic_cast<T*>(components[i].get())) visit(*match);
        return;
    }
    for (uint64_t bits = ComponentsOfKind<T>(); bits != 0 && componentsVersion == version; bits &= bits - 1) {
        Component* component = components[static_cast<size_t>(std::countr_zero(bits))].get();
        if (!component->IsAlive()) continue;
        if constexpr (std::is_base_of_v<Component, T>) visit(*static_cast<T*>(component));
        else visit(*dynamic_cast<T*>(component));
    }
}

template <class T>
uint64_t SceneObject::ComponentsOfKind() const {
    const void* kind = &kindKey<T>;
    for (const KindMatch& entry : kindMatches)
        if (entry.kind == kind) return entry.matches;
    uint64_t matches = 0;
    for (size_t i = 0; i < components.size(); ++i)
        if (dynamic_cast<T*>(components[i].get()) != nullptr) matches |= uint64_t{1} << i;
    kindMatches.push_back({kind, matches});
    return matches;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children) {
        if (!child->IsAlive() || (!includeInactive && !child->ActiveSelf())) continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (const auto& child : children) {
        if (!child->IsAlive() || (!includeInactive && !child->ActiveSelf())) continue;
        for (T* below : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(below);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* at = this; at != nullptr; at = at->parent) {
        if (!includeInactive && !at->ActiveInHierarchy()) continue;
        if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Object::Instantiate(const T* original, Transform* parent) {
    if (original == nullptr) throw runtime::ArgumentNullError("original");
    const SceneObject* source = original->Owner();
    SceneObject* copy = Instantiate(source, parent);
    for (int i = 0; i < source->ComponentCount(); ++i)
        if (source->ComponentAt(i) == original) return static_cast<T*>(copy->ComponentAt(i));
    return nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* result = nullptr;
    ForEachSceneObject(includeInactive, [&](SceneObject* object) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            result = object;
        } else {
            result = object->GetComponent<T>();
        }
        return result == nullptr;
    });
    return result;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> result;
    ForEachSceneObject(includeInactive, [&](SceneObject* object) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            result.push_back(object);
        } else {
            for (T* match : object->GetComponents<T>()) result.push_back(match);
        }
        return true;
    });
    return result;
}

}  // namespace engine
