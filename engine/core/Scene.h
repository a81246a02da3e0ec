// engine/core/Scene.h - scenes and the scene manager
//
// A Scene owns its root scene objects. SceneManager owns every scene, knows the active one
// (where new objects go) and a "kept" pseudo-scene, always loaded, that holds the hierarchies
// marked with Object::DontDestroyOnLoad. Loading is synchronous: LoadScene creates the scene and
// runs the builder registered under its name (an empty scene when there is none). Unloading
// destroys the scene's objects at once (their hooks run; memory goes at the end of the frame).
// If no scene exists when an object is created, an empty scene named "Scene" is made active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Delegate.h"

namespace engine {

class SceneObject;

class Scene {
public:
    const std::string& Name() const { return name; }
    int Handle() const { return handle; }                        // unique, never reused
    bool IsLoaded() const { return loaded; }
    bool IsKeptScene() const { return kept; }                    // the DontDestroyOnLoad scene
    int RootCount() const { return static_cast<int>(roots.size()); }
    std::vector<SceneObject*> RootObjects() const;               // in order
    // Every object of the scene, depth first, parents before children.
    std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Lifetime;
    Scene(std::string name, int handle, bool kept);

    void AdoptRoot(std::unique_ptr<SceneObject> object, int index = -1);  // -1: last
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* object);
    int IndexOfRoot(const SceneObject* object) const;

    std::string name;
    int handle;
    bool kept;
    bool loaded = true;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

// How LoadScene treats the scenes already loaded.
enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // ---- Scenes ----------------------------------------------------------------------------
    // The scene new objects go to (made on demand as "Scene" when there is none).
    static Scene* ActiveScene();
    // Makes a loaded, non-kept scene active; false otherwise.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);    // first loaded one; null if none
    static int SceneCount();                                  // loaded scenes, kept one excluded
    static Scene* GetSceneAt(int index);                      // IndexOutOfRangeError outside
    static Scene* KeptScene();                                // the DontDestroyOnLoad scene

    // ---- Loading ---------------------------------------------------------------------------
    // Registers (or replaces) the function that fills the scene called name.
    static void RegisterBuilder(const std::string& name, Builder builder);
    static bool HasBuilder(const std::string& name);
    // Creates the scene name and runs its builder with it active. Single first unloads every
    // other scene (kept objects survive). The new scene becomes active. Returns it.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene, loaded additively (not made active).
    static Scene* CreateScene(const std::string& name);
    // Destroys the scene's objects and drops it; the kept scene cannot be unloaded
    // (InvalidOperationError). Another loaded scene becomes active if this one was.
    static void UnloadScene(Scene* scene);

    // Raised after a scene was loaded and its builder ran.
    static runtime::Action<Scene*>& SceneLoaded();
    // Raised before a scene's objects are destroyed by UnloadScene.
    static runtime::Action<Scene*>& SceneUnloading();

    // Destroys every scene, the kept one included, and forgets builders only when asked.
    static void Clear(bool forgetBuilders = false);

private:
    friend class SceneObject;
    friend class Object;
    static void MoveToKept(SceneObject* root);
};

}  // namespace engine
