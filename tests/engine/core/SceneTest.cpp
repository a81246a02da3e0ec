// Scenes and loading, objects kept across loads, the frame's phase order, the main-thread
// queue and the clock.
#include <thread>

#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Events;
using coretest::Probe;
using coretest::Record;

namespace {

using Strings = std::vector<std::string>;

// ---- Scenes ------------------------------------------------------------------------------------

TEST_F(CoreTest, LoadingASceneRunsItsBuilderAndReplacesTheOthersButKeepsKeptObjects) {
    // The builder runs inside LoadScene with the new scene already active, which is why a plain
    // Create in it puts the object into that scene.
    SceneManager::RegisterBuilder("Level", [](Scene& scene) {
        EXPECT_EQ(SceneManager::ActiveScene(), &scene);
        SceneObject::Create("level object")->AddComponent<Probe>("level");
    });
    SceneObject* kept = SceneObject::Create("kept root");
    SceneObject* keptChild = SceneObject::Create("kept child", kept->transform());
    kept->AddComponent<Probe>("kept");
    // Marking the child is enough to save its root, whose survival is checked below.
    Object::DontDestroyOnLoad(keptChild);  // keeps the whole hierarchy
    SceneObject::Create("doomed")->AddComponent<Probe>("doomed");
    Events().clear();

    Scene* level = SceneManager::LoadScene("Level");
    // The old scene is torn down completely before the builder creates anything, and the kept
    // probe records no event at all.
    EXPECT_EQ(Events(), (Strings{"doomed.OnDisable", "doomed.OnDestroy", "level.OnCreate", "level.OnEnable"}));
    EXPECT_EQ(SceneManager::ActiveScene(), level);
    // The scene holding the kept objects is not included in this count.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_TRUE(keptChild->IsKeptAcrossLoads());
    EXPECT_EQ(SceneObject::Find("kept child"), keptChild);
    EXPECT_EQ(level->RootCount(), 1);

    Events().clear();
    // The scene behind the level pointer is replaced by this call, so the pointer is not used
    // again.
    SceneManager::LoadScene("Level");  // again: the previous copy goes, kept stays
    EXPECT_EQ(coretest::EventsStartingWith("level.OnDestroy").size(), 1u);
    EXPECT_TRUE(kept->IsAlive());
    runner->Step(1);
    // One probe from the new copy of the level and one kept probe; a leftover from the first copy
    // would make three.
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(CoreTest, UnloadingAnAdditiveSceneLeavesTheOthers) {
    Scene* main = SceneManager::ActiveScene();
    SceneObject::Create("main object");
    // An additive load leaves main in place but makes the new scene active, so the next object
    // created belongs to it.
    Scene* extra = SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    SceneObject* extraObject = SceneObject::Create("extra object");
    EXPECT_EQ(extraObject->GetScene(), extra);
    SceneManager::UnloadScene(extra);
    EXPECT_FALSE(extraObject->IsAlive());
    // Unloading the active scene must hand that role to one still loaded, or later calls to Create
    // would have no scene to use.
    EXPECT_EQ(SceneManager::ActiveScene(), main);
    EXPECT_EQ(main->RootCount(), 1);
    EXPECT_THROW(SceneManager::UnloadScene(SceneManager::KeptScene()), runtime::InvalidOperationError);
}

TEST_F(CoreTest, ObjectsMovedUnderAnotherSceneFollowIt) {
    Scene* second = SceneManager::CreateScene("Second");
    SceneManager::SetActiveScene(second);
    SceneObject* holder = SceneObject::Create("holder");
    // Switching back makes the next object start in a different scene from holder, so the change
    // of scene can come only from SetParent.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Scene"));
    SceneObject* object = SceneObject::Create("object");
    object->SetParent(holder);
    EXPECT_EQ(object->GetScene(), second);
    SceneManager::UnloadScene(second);
    // Unloading destroys what the scene holds now, including an object that was created elsewhere.
    EXPECT_FALSE(object->IsAlive());
}

TEST_F(CoreTest, AllObjectsOfASceneAreListedParentsFirst) {
    SceneObject* a = SceneObject::Create("a");
    // Only a1 is inactive. The plain call still lists it, while AllObjects(false) leaves it out
    // and returns a and b.
    SceneObject::Create("a1", a->transform())->SetActive(false);
    SceneObject::Create("b");
    Strings names;
    for (SceneObject* o : SceneManager::ActiveScene()->AllObjects()) names.push_back(o->Name());
    EXPECT_EQ(names, (Strings{"a", "a1", "b"}));
    EXPECT_EQ(SceneManager::ActiveScene()->AllObjects(false).size(), 2u);
}

// ---- Frame order -------------------------------------------------------------------------------

class Gui : public CopyableComponent<Gui> {
public:
    void OnUpdate() override { Record("update"); }
    void OnGui() override { Record("gui"); }
    // Each turn of this endless loop spans one frame: it resumes after the updates, then waits
    // again until rendering is over. The first wait comes before any record, so starting the task
    // records nothing.
    FrameTask Waits() {
        for (;;) {
            co_await NextFrame();
            Record("task");
            co_await EndOfFrame();
            Record("end of frame task");
        }
    }
};

TEST_F(CoreTest, TheFrameRunsItsStepsInOrder) {
    Gui* gui = SceneObject::Create("gui")->AddComponent<Gui>();
    gui->StartTask(gui->Waits());
    // The hooks are registered out of order on purpose: present comes first and canvases precede
    // cameras. The sequence below can therefore come only from the phases and the order values,
    // such as kRenderGui + 1 placing overlay after gui.
    std::vector<FrameLoop::HookId> hooks{
        FrameLoop::AddHook(FramePhase::Present, [] { Record("present"); }),
        FrameLoop::AddHook(FramePhase::Render, [] { Record("canvases"); }, FrameLoop::kRenderCanvases),
        FrameLoop::AddHook(FramePhase::Render, [] { Record("cameras"); }, FrameLoop::kRenderCameras),
        FrameLoop::AddHook(FramePhase::Render, [] { Record("overlay"); }, FrameLoop::kRenderGui + 1),
        FrameLoop::AddHook(FramePhase::Tweens, [] { Record("tweens"); }),
        FrameLoop::AddHook(FramePhase::PollInput, [] { Record("input"); }),
        FrameLoop::AddHook(FramePhase::Destruction, [] { Record("destruction"); }),
    };
    MainThreadQueue::Post([] { Record("posted"); });
    runner->Step(1);
    // With the hooks removed, the second frame shows only the component's own steps, and the
    // posted work does not repeat.
    for (auto id : hooks) FrameLoop::RemoveHook(id);
    EXPECT_EQ(Events(), (Strings{"posted", "input", "update", "task", "tweens", "cameras", "canvases", "gui",
                                 "overlay", "end of frame task", "destruction", "present"}));
    Events().clear();
    runner->Step(1);
    EXPECT_EQ(Events(), (Strings{"update", "task", "gui", "end of frame task"}));
}

TEST_F(CoreTest, AHookMayRemoveItselfAndAFailingHookIsReported) {
    // The hook captures this variable by reference, because its id is known only once AddHook has
    // returned. It must live until the hook has run.
    FrameLoop::HookId self = 0;
    self = FrameLoop::AddHook(FramePhase::Tweens, [&] {
        Record("once");
        FrameLoop::RemoveHook(self);
    });
    FrameLoop::HookId failing = FrameLoop::AddHook(FramePhase::Tweens, [] { throw std::runtime_error("bad hook"); },
                                                   1, "failing");
    // The first hook removes itself in the first frame while the hooks are being run, and the
    // failing one must still be reached: three frames give one record and three errors.
    runner->Step(3);
    FrameLoop::RemoveHook(failing);
    EXPECT_EQ(Events(), Strings{"once"});
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("failing"), std::string::npos);
}

TEST_F(CoreTest, AFrameCannotRunInsideAFrame) {
    // The inner call is refused and reported as an error of the hook, while the outer frame still
    // completes and clears its in-frame state.
    FrameLoop::HookId hook = FrameLoop::AddHook(FramePhase::Tweens, [] { FrameLoop::RunFrame(0.01); }, 0, "nested");
    runner->Step(1);
    FrameLoop::RemoveHook(hook);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(FrameLoop::InFrame());
}

// ---- Main-thread queue -------------------------------------------------------------------------

TEST_F(CoreTest, WorkPostedFromOtherThreadsRunsOnTheNextFrameInOrder) {
    // No lock is needed: the threads only post closures that refer to this vector, and the
    // closures change it when the main thread drains the queue.
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&ran, t] {
            // The value holds both thread and position: item 7 of thread 2 is 2007, and 2007 /
            // 1000 gives back 2. With i below 100 the ranges cannot overlap.
            for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&ran, t, i] { ran.push_back(t * 1000 + i); });
        });
    // Joining first makes the count of 400 exact; otherwise some threads could still be posting.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::PendingCount(), 400);
    runner->Step(1);
    ASSERT_EQ(ran.size(), 400u);
    // How the threads interleave varies from run to run, so only the order within each thread is
    // checked.
    for (int t = 0; t < 4; ++t) {  // each thread's items keep their order
        // Starts below 0 because the first value of thread 0 is 0.
        int last = -1;
        for (int value : ran)
            if (value / 1000 == t) {
                EXPECT_GT(value, last);
                last = value;
            }
    }
}

TEST_F(CoreTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadQueue::Post([] {
        Record("first");
        MainThreadQueue::Post([] { Record("second"); });
    });
    // A drain takes only the work that was waiting when it began. Otherwise work that posts itself
    // again would keep the frame from ending.
    runner->Step(1);
    EXPECT_EQ(Events(), Strings{"first"});
    runner->Step(1);
    EXPECT_EQ(Events(), (Strings{"first", "second"}));
}

// ---- Clock -------------------------------------------------------------------------------------

TEST_F(CoreTest, TheClockScalesCapsAndCounts) {
    // Sixty steps of 1/60 second make one second of game time.
    runner->Step(60);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    Time::SetTimeScale(0.5f);
    runner->Step(1);
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 120.0, 1e-7);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 60.0, 1e-7);
    // A frame of 5 seconds exceeds the maximum step of 0.333, so the scaled delta is 0.333 * 0.5 =
    // 0.1665. The unscaled delta and the real time keep the full 5 seconds, while UnscaledTime
    // adds only the capped 0.333.
    runner->StepSeconds(5.0);
    EXPECT_NEAR(Time::DeltaTime(), 0.333 * 0.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0 + 1.0 / 60.0 + 5.0, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0 + 1.0 / 60.0 + 0.333, 1e-6);
    EXPECT_THROW(Time::SetTimeScale(-1.0f), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(Time::SetMaximumDeltaTime(0.0f), runtime::ArgumentOutOfRangeError);
}

TEST_F(CoreTest, RunUntilStopsWhenTheConditionHolds) {
    EXPECT_TRUE(runner->RunUntil([] { return Time::FrameCount() >= 10; }));
    EXPECT_EQ(Time::FrameCount(), 10u);
    // The condition cannot hold, so the limit of 5 frames ends the run and the result is false.
    // The count is then 15.
    EXPECT_FALSE(runner->RunUntil([] { return false; }, 5));
    // Half a second at 60 frames per second is 30 frames, and 10 + 5 + 30 gives the 45 below.
    runner->RunFor(0.5);
    EXPECT_EQ(Time::FrameCount(), 45u);
}

TEST_F(CoreTest, TheInputScriptRunsInTheInputStepOfEveryFrame) {
    std::vector<uint64_t> frames;
    runner->SetInputScript([&](uint64_t frame) {
        EXPECT_EQ(FrameLoop::CurrentStep(), FrameStep::Input);
        frames.push_back(frame);
    });
    runner->Step(3);
    // Passing null removes the script, so the fourth frame is not recorded. Frame numbers start at
    // 1.
    runner->SetInputScript(nullptr);
    runner->Step(1);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(CoreTest, ShutdownDestroysEverythingWithHooks) {
    SceneObject* kept = SceneObject::Create("kept");
    kept->AddComponent<Probe>("kept");
    Object::DontDestroyOnLoad(kept);
    SceneObject::Create("plain")->AddComponent<Probe>("plain");
    Ref<SceneObject> ref(kept);
    Events().clear();
    // Shutdown also destroys the objects that survive scene loads, running their hooks, and sets
    // the frame count back to zero.
    FrameLoop::Shutdown();
    EXPECT_FALSE(ref);
    EXPECT_EQ(coretest::EventsStartingWith("plain.OnDestroy").size(), 1u);
    EXPECT_EQ(coretest::EventsStartingWith("kept.OnDestroy").size(), 1u);
    EXPECT_EQ(Time::FrameCount(), 0u);
    // Passing true includes inactive objects, so an empty result means nothing was merely switched
    // off.
    EXPECT_TRUE(Object::FindObjectsOfType<SceneObject>(true).empty());
}

}  // namespace
