// engine/core/FrameLoop.cpp - the frame, step by step, and the phase hooks
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Lifetime.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

struct Hook {
    FrameLoop::HookId id;
    FramePhase phase;
    int order;
    std::string label;
    std::function<void()> run;
};

struct HookState {
    std::vector<Hook> hooks;      // sorted by phase, then order, then registration
    FrameLoop::HookId nextId = 1;
};

// Allocated once and never freed.
HookState& Hooks() {
    static HookState* state = new HookState();
    return *state;
}

// Copies of the phase's hooks with order in [from, to), so hooks may add or remove hooks.
std::vector<Hook> HooksOf(FramePhase phase, int from, int to) {
    std::vector<Hook> list;
    for (const Hook& hook : Hooks().hooks)
        if (hook.phase == phase && hook.order >= from && hook.order < to) list.push_back(hook);
    return list;
}

// Whether a hook is still registered.
bool IsRegistered(FrameLoop::HookId id) {
    for (const Hook& hook : Hooks().hooks)
        if (hook.id == id) return true;
    return false;
}

// Runs the phase's hooks in [from, to); each failure is reported and the rest still run.
void RunHooks(FramePhase phase, int from = std::numeric_limits<int>::min(), int to = std::numeric_limits<int>::max()) {
    for (const Hook& hook : HooksOf(phase, from, to)) {
        if (!IsRegistered(hook.id)) continue;
        try {
            hook.run();
        } catch (const std::exception& error) {
            ReportError("Exception in frame hook '" + hook.label + "': " + error.what());
        } catch (...) {
            ReportError("Exception in frame hook '" + hook.label + "': unknown error");
        }
    }
}

// Puts the step back to None however the frame ends.
struct StepGuard {
    FrameStep& step;
    ~StepGuard() { step = FrameStep::None; }
};

}  // namespace

// ---- Hooks ------------------------------------------------------------------------------------

FrameLoop::HookId FrameLoop::AddHook(FramePhase phase, std::function<void()> hook, int order,
                                     const std::string& label) {
    HookState& state = Hooks();
    Hook entry{state.nextId++, phase, order, label, std::move(hook)};
    auto at = std::upper_bound(state.hooks.begin(), state.hooks.end(), entry, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    state.hooks.insert(at, std::move(entry));
    return state.nextId - 1;
}

void FrameLoop::RemoveHook(HookId id) {
    std::erase_if(Hooks().hooks, [id](const Hook& hook) { return hook.id == id; });
}

// ---- The frame --------------------------------------------------------------------------------

void FrameLoop::RunFrame(double realSeconds) {
    if (InFrame()) throw runtime::InvalidOperationError("A frame cannot be run from inside a frame.");
    StepGuard guard{step};
    std::vector<Component*>& order = Lifetime::ComponentsInCreationOrder();

    // 1. Time, then work handed over from other threads.
    step = FrameStep::Time;
    Time::Advance(realSeconds);
    MainThreadQueue::Drain();

    // 2. Input.
    step = FrameStep::Input;
    RunHooks(FramePhase::PollInput);

    // 3. First-frame hooks of components made before this step.
    step = FrameStep::Start;
    const size_t known = order.size();
    for (size_t i = 0; i < known && i < order.size(); ++i) {
        Component* component = order[i];
        if (component->started || !component->created || !component->IsActiveAndEnabled()) continue;
        component->started = true;
        Lifetime::CallHook(component, &Component::OnStart, "OnStart");
    }

    // 4. Per-frame hooks in creation order; components that have not started wait a frame.
    step = FrameStep::Update;
    for (size_t i = 0; i < order.size(); ++i) {
        Component* component = order[i];
        if (component->started && component->IsActiveAndEnabled())
            Lifetime::CallHook(component, &Component::OnUpdate, "OnUpdate");
    }

    // 5. Frame tasks whose waits are over.
    step = FrameStep::Tasks;
    TaskScheduler::RunWaits();

    // 6. Tweens.
    step = FrameStep::Tweens;
    RunHooks(FramePhase::Tweens);

    // 7. Render: cameras and canvases, the GUI pass, then later hooks.
    step = FrameStep::Render;
    RunHooks(FramePhase::Render, std::numeric_limits<int>::min(), kRenderGui);
    for (size_t i = 0; i < order.size(); ++i) {
        Component* component = order[i];
        if (component->created && component->IsActiveAndEnabled())
            Lifetime::CallHook(component, &Component::OnGui, "OnGui");
    }
    RunHooks(FramePhase::Render, kRenderGui, std::numeric_limits<int>::max());

    // 8. End-of-frame tasks.
    step = FrameStep::EndOfFrame;
    TaskScheduler::RunEndOfFrame();

    // 9. Deferred destruction, then memory; present.
    step = FrameStep::Destruction;
    Lifetime::RunDeferredDestruction();
    RunHooks(FramePhase::Destruction);
    Lifetime::FreeGraveyard();
    step = FrameStep::Present;
    RunHooks(FramePhase::Present);
}

// ---- Outside frames ---------------------------------------------------------------------------

void FrameLoop::FlushDestruction() {
    if (InFrame()) throw runtime::InvalidOperationError("Destruction cannot be flushed inside a frame.");
    Lifetime::RunDeferredDestruction();
    Lifetime::FreeGraveyard();
}

void FrameLoop::Shutdown() {
    if (InFrame()) throw runtime::InvalidOperationError("The engine cannot shut down inside a frame.");
    TaskScheduler::Clear();
    SceneManager::Clear();
    for (int pass = 0; pass < 4 && Lifetime::HasPendingDestruction(); ++pass) Lifetime::RunDeferredDestruction();
    SceneManager::Clear();
    TaskScheduler::Clear();
    Lifetime::FreeGraveyard();
    MainThreadQueue::Clear();
    Time::Reset();
}

}  // namespace engine
