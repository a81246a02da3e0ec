// engine/ui/Tween.cpp - the running tweens and their per-frame update
#include "engine/ui/Tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/Object.h"
#include "engine/math/Scalar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Keeps float tweens as heap-held states in two lists, Running and Pending, and steps them once
// per Update. Creation adds a state and hands back only its id, so handle calls look the state up
// again and do nothing once it is finished. While an update walks Running, new tweens go to
// Pending and killed ones are merely flagged finished. After the walk, Update sweeps the flagged
// states and moves Pending into Running.
struct TweenState {
    uint64_t id = 0;
    std::function<float()> getter;
    std::function<void(float)> setter;
    const Object* target = nullptr;                    // identity only
    // Shared with the target, so it can still be asked after that object is gone; the raw pointer
    // above is only compared.
    std::shared_ptr<runtime::Liveness> targetLife;     // null: no target
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    bool finished = false;                             // ended or killed
    Ease ease = Ease::OutQuad;
    runtime::Action<> onComplete;
};

std::vector<std::unique_ptr<TweenState>>& Running() {
    static std::vector<std::unique_ptr<TweenState>> tweens;
    return tweens;
}

std::vector<std::unique_ptr<TweenState>>& Pending() {
    static std::vector<std::unique_ptr<TweenState>> tweens;
    return tweens;
}

// Ids start at 1 because a default handle holds 0, which must match no tween.
uint64_t nextId = 1;
// True while Update walks Running: To then adds to Pending, and Kill and KillAll leave erasing to
// Update, which keeps the walk's indices valid.
bool updating = false;

// The live tween with that id, or null.
TweenState* FindTween(uint64_t id) {
    for (auto* list : {&Running(), &Pending()})
        for (auto& tween : *list)
            if (tween->id == id && !tween->finished) return tween.get();
    return nullptr;
}

bool TargetAlive(const TweenState& tween) { return !tween.targetLife || tween.targetLife->alive; }

// Sets the end value and calls back (once).
void Complete(TweenState& tween) {
    // Flagged before the calls below, so a Kill or OnComplete on this tween from inside them finds
    // nothing and cannot complete it twice.
    tween.finished = true;
    if (!TargetAlive(tween)) return;
    tween.setter(tween.to);
    const runtime::Action<> callback = tween.onComplete;
    try {
        callback();
    } catch (const std::exception& error) {
        // Reporting the exception here lets an update in progress go on to its remaining tweens.
        ReportError(std::string("Tween completion callback failed: ") + error.what());
    }
}

// Drops finished tweens from the running list.
void Sweep() {
    auto& running = Running();
    running.erase(std::remove_if(running.begin(), running.end(), [](const auto& t) { return t->finished; }),
                  running.end());
}

}  // namespace

// ---- Curves ----------------------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

// ---- Handles ---------------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return id != 0 && FindTween(id) != nullptr; }

TweenHandle& TweenHandle::OnComplete(runtime::Action<> callback) {
    if (TweenState* tween = FindTween(id)) tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* tween = FindTween(id)) tween->ease = ease;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenState* tween = FindTween(id);
    if (tween == nullptr) return;
    if (complete) Complete(*tween);
    tween->finished = true;
    if (!updating) Sweep();
}

// ---- Creation --------------------------------------------------------------------------------

TweenHandle Tweens::Fade(CanvasGroup* group, float endValue, float duration) {
    if (group == nullptr) throw runtime::ArgumentNullError("group");
    Ref<CanvasGroup> handle(group);
    return To([handle] { return handle ? handle->Alpha() : 0.0f; },
              [handle](float value) {
                  if (handle) handle->SetAlpha(value);
              },
              endValue, duration, group);
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration, const Object* target) {
    if (!getter) throw runtime::ArgumentNullError("getter");
    if (!setter) throw runtime::ArgumentNullError("setter");
    UiSystem::Install();
    auto tween = std::make_unique<TweenState>();
    tween->id = nextId++;
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->target = target;
    if (target != nullptr) tween->targetLife = target->Life();
    tween->to = endValue;
    tween->duration = duration;
    // The id is copied out first, because the push below moves the state away.
    const TweenHandle handle(tween->id);
    (updating ? Pending() : Running()).push_back(std::move(tween));
    return handle;
}

// ---- Update ----------------------------------------------------------------------------------

void Tweens::Update() { Update(Time::DeltaTime()); }

// Advances the tweens that were running when the update began.
void Tweens::Update(float deltaSeconds) {
    // A setter or callback that calls Update gets no nested step.
    if (updating) return;
    updating = true;
    auto& running = Running();
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& tween = *running[i];
        if (tween.finished) continue;
        if (!TargetAlive(tween)) {
            tween.finished = true;
            continue;
        }
        // The start value is read on the first step rather than at creation, so changes made in
        // between count. That same step already adds its delta.
        if (!tween.started) {
            tween.started = true;
            tween.from = tween.getter();
        }
        // A negative delta counts as zero, so tweens never run backwards.
        tween.elapsed += deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
        // Testing the duration first also keeps the division below away from zero.
        if (tween.duration <= 0.0f || tween.elapsed >= tween.duration) {
            Complete(tween);
            continue;
        }
        const float eased = Evaluate(tween.ease, tween.elapsed / tween.duration);
        // Fading 1 to 0 over 2 seconds with OutQuad, 0.5 seconds in: t = 0.25, eased = 0.4375,
        // value 0.5625.
        tween.setter(tween.from + (tween.to - tween.from) * eased);
    }
    updating = false;
    Sweep();
    auto& pending = Pending();
    for (auto& tween : pending) running.push_back(std::move(tween));
    pending.clear();
    // Drops tweens that were killed while still pending.
    Sweep();
}

// ---- Bulk ------------------------------------------------------------------------------------

int Tweens::KillTweensOf(const Object* target, bool complete) {
    int killed = 0;
    // Ids are gathered before any kill, since Kill may erase from Running and callbacks may add
    // tweens, either of which would upset a walk over the lists. A null target matches nothing.
    std::vector<uint64_t> ids;
    for (auto* list : {&Running(), &Pending()})
        for (auto& tween : *list)
            if (!tween->finished && target != nullptr && tween->target == target) ids.push_back(tween->id);
    for (uint64_t id : ids) {
        TweenHandle(id).Kill(complete);
        ++killed;
    }
    return killed;
}

void Tweens::KillAll() {
    for (auto* list : {&Running(), &Pending()})
        for (auto& tween : *list) tween->finished = true;
    // During an update the flags alone stop the tweens, and its closing sweeps remove them. No
    // completion callbacks run.
    if (!updating) {
        Running().clear();
        Pending().clear();
    }
}

int Tweens::ActiveCount() {
    int count = 0;
    for (auto* list : {&Running(), &Pending()})
        for (auto& tween : *list)
            if (!tween->finished) ++count;
    return count;
}

}  // namespace engine
