// engine/core/Scene.cpp - scenes, loading and unloading, the kept scene, whole-world walks
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/ErrorReport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/Lifetime.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

struct SceneState {
    std::vector<std::unique_ptr<Scene>> scenes;           // loaded, in load order
    std::unique_ptr<Scene> kept;                          // DontDestroyOnLoad
    Scene* active = nullptr;
    int nextHandle = 1;
    std::map<std::string, SceneManager::Builder> builders;
    runtime::Action<Scene*> loaded;
    runtime::Action<Scene*> unloading;
};

// Allocated once and never freed (objects may outlive static destruction).
SceneState& State() {
    static SceneState* state = new SceneState();
    return *state;
}

// Depth-first walk of one object; false once visit asked to stop.
bool Walk(SceneObject* object, bool includeInactive, const std::function<bool(SceneObject*)>& visit) {
    if (!object->IsAlive() || (!includeInactive && !object->ActiveSelf())) return true;
    if (!visit(object)) return false;
    for (int i = 0; i < object->ChildCount(); ++i)
        if (!Walk(object->GetChild(i), includeInactive, visit)) return false;
    return true;
}

// Destroys every root of a scene at once; roots made by hooks meanwhile go too (bounded).
void DestroyRoots(Scene& scene) {
    for (int pass = 0; pass < 16 && scene.RootCount() > 0; ++pass)
        for (SceneObject* root : scene.RootObjects()) Object::DestroyImmediate(root);
    if (scene.RootCount() > 0) ReportError("Scene '" + scene.Name() + "' kept creating objects while unloading");
}

}  // namespace

// ---- Scene ------------------------------------------------------------------------------------

Scene::Scene(std::string name, int handle, bool kept) : name(std::move(name)), handle(handle), kept(kept) {}

Scene::~Scene() = default;

// The roots, in order.
std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> list;
    for (const auto& root : roots) list.push_back(root.get());
    return list;
}

// Every object, parents before children.
std::vector<SceneObject*> Scene::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> list;
    for (const auto& root : roots)
        Walk(root.get(), includeInactive, [&](SceneObject* object) {
            list.push_back(object);
            return true;
        });
    return list;
}

// Adds a root at index (-1: last).
void Scene::AdoptRoot(std::unique_ptr<SceneObject> object, int index) {
    object->scene = this;
    object->parent = nullptr;
    if (index < 0 || index >= RootCount()) roots.push_back(std::move(object));
    else roots.insert(roots.begin() + index, std::move(object));
}

// Takes a root out, handing back ownership.
std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* object) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots.erase(it);
            owned->scene = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// Index of a root, or -1.
int Scene::IndexOfRoot(const SceneObject* object) const {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == object) return static_cast<int>(i);
    return -1;
}

// ---- SceneManager: scenes ---------------------------------------------------------------------

// The active scene, made on demand.
Scene* SceneManager::ActiveScene() {
    SceneState& state = State();
    if (state.active == nullptr) {
        if (state.scenes.empty()) {
            state.scenes.push_back(std::unique_ptr<Scene>(new Scene("Scene", state.nextHandle++, false)));
        }
        state.active = state.scenes.front().get();
    }
    return state.active;
}

// Only a loaded, ordinary scene may become active.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (const auto& loaded : State().scenes) {
        if (loaded.get() == scene) {
            State().active = scene;
            return true;
        }
    }
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (const auto& scene : State().scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(State().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= SceneCount()) throw runtime::IndexOutOfRangeError("Scene index is out of range.");
    return State().scenes[static_cast<size_t>(index)].get();
}

// The kept pseudo-scene, made on first use.
Scene* SceneManager::KeptScene() {
    SceneState& state = State();
    if (!state.kept) state.kept.reset(new Scene("DontDestroyOnLoad", state.nextHandle++, true));
    return state.kept.get();
}

// ---- SceneManager: loading --------------------------------------------------------------------

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasBuilder(const std::string& name) { return State().builders.count(name) != 0; }

// Creates the scene, makes it active and runs its builder.
Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneState& state = State();
    if (mode == LoadSceneMode::Single) {
        while (!state.scenes.empty()) UnloadScene(state.scenes.front().get());
    }
    state.scenes.push_back(std::unique_ptr<Scene>(new Scene(name, state.nextHandle++, false)));
    Scene* scene = state.scenes.back().get();
    state.active = scene;
    auto builder = state.builders.find(name);
    if (builder != state.builders.end() && builder->second) {
        Builder run = builder->second;  // a copy: the builder may register builders
        try {
            run(*scene);
        } catch (const std::exception& error) {
            ReportError("Exception while building scene '" + name + "': " + error.what());
        }
    }
    state.loaded(scene);
    return scene;
}

// An empty additive scene.
Scene* SceneManager::CreateScene(const std::string& name) {
    SceneState& state = State();
    state.scenes.push_back(std::unique_ptr<Scene>(new Scene(name, state.nextHandle++, false)));
    return state.scenes.back().get();
}

// Destroys the scene's objects and drops it.
void SceneManager::UnloadScene(Scene* scene) {
    if (scene == nullptr) return;
    SceneState& state = State();
    if (scene == state.kept.get())
        throw runtime::InvalidOperationError("The kept scene cannot be unloaded.");
    auto it = state.scenes.begin();
    while (it != state.scenes.end() && it->get() != scene) ++it;
    if (it == state.scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    state.scenes.erase(it);
    owned->loaded = false;
    if (state.active == scene) state.active = state.scenes.empty() ? nullptr : state.scenes.front().get();
    state.unloading(scene);
    DestroyRoots(*owned);
    Lifetime::BuryScene(std::move(owned));
}

runtime::Action<Scene*>& SceneManager::SceneLoaded() { return State().loaded; }
runtime::Action<Scene*>& SceneManager::SceneUnloading() { return State().unloading; }

// Destroys everything, the kept scene too.
void SceneManager::Clear(bool forgetBuilders) {
    SceneState& state = State();
    while (!state.scenes.empty()) UnloadScene(state.scenes.front().get());
    if (state.kept) {
        DestroyRoots(*state.kept);
        Lifetime::BuryScene(std::move(state.kept));
    }
    // Hooks of the destroyed objects may have made a fresh scene; clear that too (bounded).
    for (int pass = 0; pass < 4 && !state.scenes.empty(); ++pass)
        while (!state.scenes.empty()) UnloadScene(state.scenes.front().get());
    state.active = nullptr;
    if (forgetBuilders) state.builders.clear();
}

// Moves a root hierarchy into the kept scene.
void SceneManager::MoveToKept(SceneObject* root) {
    Scene* kept = KeptScene();
    if (root->scene == kept || root->scene == nullptr) return;
    std::unique_ptr<SceneObject> owned = root->scene->ReleaseRoot(root);
    kept->AdoptRoot(std::move(owned));
}

// ---- Whole-world walk -------------------------------------------------------------------------

// Loaded scenes in order, then the kept scene.
void ForEachSceneObject(bool includeInactive, const std::function<bool(SceneObject*)>& visit) {
    SceneState& state = State();
    std::vector<Scene*> scenes;
    for (const auto& scene : state.scenes) scenes.push_back(scene.get());
    if (state.kept) scenes.push_back(state.kept.get());
    for (Scene* scene : scenes)
        for (SceneObject* root : scene->RootObjects())
            if (!Walk(root, includeInactive, visit)) return;
}

}  // namespace engine
