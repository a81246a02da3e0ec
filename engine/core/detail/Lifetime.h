// engine/core/detail/Lifetime.h - bookkeeping behind objects, activation and frame tasks
//
// Internal to engine/core: the instance-id counter, the per-frame component order, the queue
// of deferred destructions, the graveyard that keeps dead objects' memory until the end of the
// frame, the activation walks that run OnCreate/OnEnable/OnDisable over a subtree, and the
// frame-task scheduler. All state is allocated once and never freed, so that objects still
// alive when the process exits never meet half-destroyed statics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

class Object;
class Component;
class SceneObject;
class Scene;

class Lifetime {
public:
    // ---- Identity and order ----------------------------------------------------------------
    static int32_t NextInstanceId();
    static uint64_t NextCreationOrder();
    static void RegisterComponent(Component* component);
    static std::vector<Component*>& ComponentsInCreationOrder();

    // ---- Destruction -----------------------------------------------------------------------
    static void QueueDestroy(Object* object);                  // Object::Destroy
    static void DestroyNow(Object* object);                    // runs the object's DestroyNow
    static void RunDeferredDestruction();                      // the queue, in order
    static void Bury(std::unique_ptr<Object> object);          // memory kept until FreeGraveyard
    static void BuryScene(std::unique_ptr<Scene> scene);
    static void FreeGraveyard();                               // prunes the order, frees memory
    static bool HasPendingDestruction();

    // ---- Activation ------------------------------------------------------------------------
    // object has just become active in the hierarchy: OnCreate/OnEnable down its subtree.
    static void NotifyActivated(SceneObject* object);
    // object has just stopped being active in the hierarchy: tasks stop, OnDisable down it.
    static void NotifyDeactivated(SceneObject* object);
    // Runs OnCreate (first time) then OnEnable (if enabled) on one component of an active object.
    static void ActivateComponent(Component* component);
    // OnDisable if OnEnable ran, then OnDestroy if OnCreate ran; stops its tasks.
    static void TearDownComponent(Component* component);

    // ---- Hook calls ------------------------------------------------------------------------
    // Calls (component->*hook)(), reporting an escaping exception with the hook's name.
    static void CallHook(Component* component, void (Component::*hook)(), const char* hookName);
    // Describes an object for messages: its type and name.
    static std::string Describe(const Object* object);
};

// The frame-task scheduler (FrameTask.cpp).
struct TaskRecord {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::vector<FrameTask::Handle> chain;        // root first, the running leaf last
    FrameTask::WaitKind wait = FrameTask::WaitKind::None;
    double until = 0.0;                          // game or real time the wait ends
    uint64_t awaitedFrame = 0;                   // Time::FrameCount() when it suspended
    uint64_t awaitedPass = 0;                    // end-of-frame pass when it suspended
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class TaskScheduler {
public:
    static TaskHandle Start(Component* owner, FrameTask task);
    static void Stop(const Component* owner, TaskHandle handle);
    static void StopAll(const Component* owner);
    static bool IsRunning(const Component* owner, TaskHandle handle);
    static void RunWaits();           // frame step 5
    static void RunEndOfFrame();      // frame step 8
    static void Clear();              // destroys every task frame
    static int Count();               // tasks not yet ended (for diagnostics)
    // Called by the awaiters.
    static void Suspend(TaskRecord& record, FrameTask::WaitKind kind, double seconds);
};

}  // namespace engine
