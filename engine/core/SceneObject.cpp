// engine/core/SceneObject.cpp - creation, activity, hierarchy, components, destruction, copies
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/CloneContext.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifetime.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

// Splits "a/b/c" into its non-empty names.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The descendant of from reached through names[first..], first match per level.
SceneObject* FollowPath(const SceneObject* from, const std::vector<std::string>& names, size_t first) {
    const SceneObject* at = from;
    for (size_t i = first; i < names.size(); ++i) {
        const SceneObject* next = nullptr;
        for (int c = 0; c < at->ChildCount() && next == nullptr; ++c)
            if (at->GetChild(c)->Name() == names[i]) next = at->GetChild(c);
        if (next == nullptr) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

// Marks a whole subtree dead (objects and components) and stops what is left of its tasks.
void MarkSubtreeDead(SceneObject* object, void (*markObject)(SceneObject*), void (*markComponent)(Component*)) {
    for (int i = 0; i < object->ComponentCount(); ++i) markComponent(object->ComponentAt(i));
    for (int i = 0; i < object->ChildCount(); ++i) MarkSubtreeDead(object->GetChild(i), markObject, markComponent);
    markObject(object);
}

// Componentwise a / b, leaving current where b is (nearly) zero.
Vector3 DivideScale(const Vector3& a, const Vector3& b, const Vector3& current) {
    auto part = [](float x, float y, float keep) { return std::fabs(y) < 1e-12f ? keep : x / y; };
    return {part(a.x, b.x, current.x), part(a.y, b.y, current.y), part(a.z, b.z, current.z)};
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

SceneObject::SceneObject(const std::string& name, std::unique_ptr<Transform> transform) : Object(name) {
    transform->owner = this;
    components.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

// A plain object.
SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    return CreateWithTransform(name, parent, std::make_unique<Transform>());
}

// An object with the given transform, placed in the active scene or under parent.
SceneObject* SceneObject::CreateWithTransform(const std::string& name, Transform* parent,
                                              std::unique_ptr<Transform> transform) {
    if (parent != nullptr && (!parent->IsAlive() || parent->Owner() == nullptr))
        throw runtime::InvalidOperationError("Cannot create an object under a destroyed parent.");
    std::unique_ptr<SceneObject> object(new SceneObject(name, std::move(transform)));
    SceneObject* raw = object.get();
    raw->transform()->creationOrder = Lifetime::NextCreationOrder();
    Lifetime::RegisterComponent(raw->transform());
    if (parent != nullptr) parent->Owner()->AdoptChild(std::move(object));
    else SceneManager::ActiveScene()->AdoptRoot(std::move(object));
    if (raw->ActiveInHierarchy()) Lifetime::NotifyActivated(raw);
    return raw;
}

// ---- State ------------------------------------------------------------------------------------

// Own flag and every ancestor's.
bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* at = this; at != nullptr; at = at->parent)
        if (!at->activeSelf) return false;
    return IsAlive();
}

// Changes the own flag and runs the hooks of the subtree whose activity changes.
void SceneObject::SetActive(bool value) {
    if (activeSelf == value || !IsAlive()) return;
    const bool parentActive = parent == nullptr || parent->ActiveInHierarchy();
    activeSelf = value;
    if (!parentActive || IsBeingDestroyed()) return;
    if (value) Lifetime::NotifyActivated(this);
    else Lifetime::NotifyDeactivated(this);
}

// Layers are 0..31.
void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw runtime::ArgumentOutOfRangeError("A layer must be between 0 and 31.");
    layer = value;
}

// The scene of the root.
Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent != nullptr) root = root->parent;
    return root->scene;
}

// In the DontDestroyOnLoad scene.
bool SceneObject::IsKeptAcrossLoads() const {
    const Scene* owning = GetScene();
    return owning != nullptr && owning->IsKeptScene();
}

// This object or an ancestor is inside its destruction.
bool SceneObject::IsBeingDestroyed() const {
    for (const SceneObject* at = this; at != nullptr; at = at->parent)
        if (at->destroying || !at->IsAlive()) return true;
    return false;
}

// ---- Hierarchy --------------------------------------------------------------------------------

Transform* SceneObject::transform() const { return static_cast<Transform*>(components.front().get()); }

// Topmost ancestor.
SceneObject* SceneObject::Root() {
    SceneObject* at = this;
    while (at->parent != nullptr) at = at->parent;
    return at;
}

// Takes the object out of its parent or scene, handing back ownership.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    if (parent != nullptr) return parent->ReleaseChild(this);
    if (scene != nullptr) return scene->ReleaseRoot(this);
    return nullptr;
}

// Removes a child from the list.
std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            children.erase(it);
            owned->parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Adds a child at index (-1: last).
void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent = this;
    child->scene = nullptr;
    if (index < 0 || index >= ChildCount()) children.push_back(std::move(child));
    else children.insert(children.begin() + index, std::move(child));
}

// Moves the object, keeping its world pose if asked, and runs activity hooks if they change.
void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (!IsAlive()) return;
    if (newParent != nullptr && !newParent->IsAlive())
        throw runtime::InvalidOperationError("Cannot parent an object to a destroyed object.");
    if (newParent != nullptr && newParent->IsChildOf(this))
        throw runtime::InvalidOperationError("Cannot make an object a child of itself or of its own descendant.");
    if (newParent == parent && (newParent != nullptr || scene != nullptr)) return;

    Transform* own = transform();
    const Vector3 worldPosition = own->Position();
    const Quaternion worldRotation = own->Rotation();
    const Vector3 worldScale = own->LossyScale();
    const bool wasActive = ActiveInHierarchy();
    Scene* oldScene = GetScene();

    std::unique_ptr<SceneObject> self = DetachFromOwner();
    if (newParent != nullptr) newParent->AdoptChild(std::move(self));
    else (oldScene ? oldScene : SceneManager::ActiveScene())->AdoptRoot(std::move(self));
    own->MarkDirty();
    own->OnParentChanged();

    if (worldPositionStays) {
        own->SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = newParent ? newParent->transform()->LossyScale() : Vector3::one();
        own->SetLocalScale(DivideScale(worldScale, parentScale, own->LocalScale()));
    }

    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && !IsBeingDestroyed()) {
        if (nowActive) Lifetime::NotifyActivated(this);
        else Lifetime::NotifyDeactivated(this);
    }
}

// The child at index.
SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw runtime::IndexOutOfRangeError("Child index is out of range.");
    return children[static_cast<size_t>(index)].get();
}

// Descendant by '/'-path.
SceneObject* SceneObject::FindChild(const std::string& path) const {
    const std::vector<std::string> names = SplitPath(path);
    if (names.empty()) return nullptr;
    return FollowPath(this, names, 0);
}

// Position among the siblings (roots count within their scene).
int SceneObject::SiblingIndex() const {
    if (parent != nullptr) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->children[static_cast<size_t>(i)].get() == this) return i;
        return 0;
    }
    return scene ? scene->IndexOfRoot(this) : 0;
}

// Moves among the siblings; out-of-range indices clamp to the ends.
void SceneObject::SetSiblingIndex(int index) {
    if (!IsAlive()) return;
    if (parent != nullptr) {
        SceneObject* owner = parent;
        std::unique_ptr<SceneObject> self = owner->ReleaseChild(this);
        index = std::clamp(index, 0, owner->ChildCount());
        owner->AdoptChild(std::move(self), index);
    } else if (scene != nullptr) {
        Scene* owning = scene;
        std::unique_ptr<SceneObject> self = owning->ReleaseRoot(this);
        index = std::clamp(index, 0, owning->RootCount());
        owning->AdoptRoot(std::move(self), index);
    }
}

// Self or below ancestor.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* at = this; at != nullptr; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

// First active object by name or path.
SceneObject* SceneObject::Find(const std::string& nameOrPath) {
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    const std::vector<std::string> names = SplitPath(nameOrPath);
    if (names.empty()) return nullptr;
    SceneObject* found = nullptr;
    ForEachSceneObject(false, [&](SceneObject* object) {
        if (object->Name() != names.front()) return true;
        if (anchored && object->Parent() != nullptr) return true;
        SceneObject* target = FollowPath(object, names, 1);
        if (target != nullptr && target->ActiveInHierarchy()) found = target;
        return found == nullptr;
    });
    return found;
}

// First active object with the tag.
SceneObject* SceneObject::FindWithTag(const std::string& wanted) {
    SceneObject* found = nullptr;
    ForEachSceneObject(false, [&](SceneObject* object) {
        if (object->tag == wanted) found = object;
        return found == nullptr;
    });
    return found;
}

// ---- Components -------------------------------------------------------------------------------

// The component at index.
Component* SceneObject::ComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw runtime::IndexOutOfRangeError("Component index is out of range.");
    return components[static_cast<size_t>(index)].get();
}

// Attaches, registers and (on an active object) creates and enables a new component.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!IsAlive()) throw runtime::InvalidOperationError("Cannot add a component to a destroyed object.");
    Component* raw = component.get();
    raw->owner = this;
    raw->creationOrder = Lifetime::NextCreationOrder();
    components.push_back(std::move(component));
    ComponentsChanged();
    Lifetime::RegisterComponent(raw);
    if (ActiveInHierarchy() && !IsBeingDestroyed()) Lifetime::ActivateComponent(raw);
    return raw;
}

// Swaps in a new transform with the old one's local pose; the old one is destroyed.
Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    if (!IsAlive()) throw runtime::InvalidOperationError("Cannot add a component to a destroyed object.");
    Transform* old = transform();
    Transform* raw = replacement.get();
    raw->CopyPoseFrom(*old);
    raw->owner = this;
    raw->creationOrder = Lifetime::NextCreationOrder();
    std::unique_ptr<Component> previous = std::move(components.front());
    components.front() = std::move(replacement);
    ComponentsChanged();
    Lifetime::RegisterComponent(raw);
    raw->MarkDirty();
    Lifetime::TearDownComponent(old);
    old->MarkDead();
    Lifetime::Bury(std::move(previous));
    if (ActiveInHierarchy() && !IsBeingDestroyed()) Lifetime::ActivateComponent(raw);
    return raw;
}

// Every remembered kind may now sit at other indices (or be gone).
void SceneObject::ComponentsChanged() {
    ++componentsVersion;
    kindMatches.clear();
}

// ---- Destruction ------------------------------------------------------------------------------

// OnDisable over the active subtree, OnDestroy over all of it, then dead and out of the tree.
void SceneObject::DestroyNow() {
    if (!IsAlive() || destroying) return;
    if (ActiveInHierarchy() && !IsBeingDestroyed()) Lifetime::NotifyDeactivated(this);
    destroying = true;

    // OnDestroy parents first, children after, each in component order.
    std::vector<SceneObject*> order{this};
    for (size_t i = 0; i < order.size(); ++i) {
        SceneObject* at = order[i];
        std::vector<Component*> own;
        for (const auto& component : at->components) own.push_back(component.get());
        for (Component* component : own)
            if (component->IsAlive() && component->Owner() == at) Lifetime::TearDownComponent(component);
        for (const auto& child : at->children) order.push_back(child.get());
    }

    MarkSubtreeDead(
        this, [](SceneObject* object) { object->MarkDead(); },
        [](Component* component) {
            component->tornDown = true;
            component->StopAllTasks();
            component->MarkDead();
        });
    std::unique_ptr<SceneObject> self = DetachFromOwner();
    scene = nullptr;
    Lifetime::Bury(std::move(self));
}

// ---- Copies -----------------------------------------------------------------------------------

namespace {

// A detached copy of one component, checked to be of the original's exact type.
std::unique_ptr<Component> CopyComponent(const Component* original) {
    std::unique_ptr<Component> copy = original->Clone();
    if (!copy || typeid(*copy) != typeid(*original))
        throw runtime::NotSupportedError("Component " + Lifetime::Describe(original) +
                                         " does not copy itself: give it its own Clone()");
    return copy;
}

}  // namespace

// Copies the subtree detached, remaps references, then places it and runs its hooks.
SceneObject* SceneObject::InstantiateTree(const SceneObject* original, Transform* parent,
                                          const Vector3* position, const Quaternion* rotation) {
    CloneContext context;
    std::vector<std::pair<SceneObject*, const SceneObject*>> pairs;

    // Pass 1: copy objects and components, detached and unregistered.
    struct Builder {
        CloneContext& context;
        std::vector<std::pair<SceneObject*, const SceneObject*>>& pairs;
        std::unique_ptr<SceneObject> Copy(const SceneObject* source) {
            std::unique_ptr<Component> transformCopy = CopyComponent(source->transform());
            std::unique_ptr<Transform> ownTransform(static_cast<Transform*>(transformCopy.release()));
            std::unique_ptr<SceneObject> copy(new SceneObject(source->Name(), std::move(ownTransform)));
            copy->activeSelf = source->activeSelf;
            copy->layer = source->layer;
            copy->tag = source->tag;
            context.Add(source, copy.get());
            context.Add(source->transform(), copy->transform());
            pairs.emplace_back(copy.get(), source);
            for (int i = 1; i < source->ComponentCount(); ++i) {
                const Component* component = source->ComponentAt(i);
                std::unique_ptr<Component> componentCopy = CopyComponent(component);
                componentCopy->owner = copy.get();
                context.Add(component, componentCopy.get());
                copy->components.push_back(std::move(componentCopy));
                copy->ComponentsChanged();
            }
            for (int i = 0; i < source->ChildCount(); ++i) copy->AdoptChild(Copy(source->GetChild(i)));
            return copy;
        }
    };
    Builder builder{context, pairs};
    std::unique_ptr<SceneObject> top = builder.Copy(original);
    top->SetName(original->Name() + "(Clone)");

    // Pass 2: references into the original tree now point into the copy.
    for (auto& [copy, source] : pairs)
        for (const auto& component : copy->components) component->RemapReferences(context);

    // Place it, register components in tree order, then run the hooks.
    SceneObject* raw = top.get();
    const Transform* originalTransform = original->transform();
    if (parent != nullptr) parent->Owner()->AdoptChild(std::move(top));
    else SceneManager::ActiveScene()->AdoptRoot(std::move(top));
    for (auto& [copy, source] : pairs) {
        for (const auto& component : copy->components) {
            component->creationOrder = Lifetime::NextCreationOrder();
            Lifetime::RegisterComponent(component.get());
        }
    }
    Transform* placed = raw->transform();
    placed->MarkDirty();
    if (position != nullptr) placed->SetPositionAndRotation(*position, *rotation);
    else if (parent == nullptr)
        placed->SetPositionAndRotation(originalTransform->Position(), originalTransform->Rotation());
    if (raw->ActiveInHierarchy()) Lifetime::NotifyActivated(raw);
    return raw;
}

}  // namespace engine
