// Frame tasks: when each wait resumes, nesting, stopping (from outside and from inside), owners
// destroyed mid-task, exceptions, and which object changes stop a task.
#include <stdexcept>

#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Events;
using coretest::Record;

namespace {

// "<label>@<frame>:<step>" for the moment a task step runs.
std::string Stamp(const std::string& label) {
    // Reads the frame and step at the moment of the call, so it has to be called from the task
    // body itself. Outside a running frame the step is None.
    return label + "@" + std::to_string(Time::FrameCount()) + ":" + std::to_string(static_cast<int>(FrameLoop::CurrentStep()));
}

// The steps are kept as integers because the recorded labels carry them as numbers.
const int kTasks = static_cast<int>(FrameStep::Tasks);
const int kEnd = static_cast<int>(FrameStep::EndOfFrame);
const int kUpdate = static_cast<int>(FrameStep::Update);
const int kNone = static_cast<int>(FrameStep::None);

// Builds the expected text for Stamp; the two formats must stay the same or the timing tests
// compare unlike strings.
std::string At(const std::string& label, int frame, int step) {
    return label + "@" + std::to_string(frame) + ":" + std::to_string(step);
}

// Records its destruction, to see a suspended frame being torn down.
struct Sentinel {
    std::string name;
    // A local of a coroutine lives in its frame, so this runs when the body finishes as well as
    // when a suspended task is destroyed.
    ~Sentinel() { Record(name + ".gone"); }
};

class Host : public CopyableComponent<Host> {
public:
    // Awaited in the task step, EndOfFrame resumes in the same frame. Awaited again at the end of
    // a frame, it resumes at the end of the next one.
    FrameTask Waits() {
        Record(Stamp("start"));
        co_await NextFrame();
        Record(Stamp("next"));
        co_await EndOfFrame();
        Record(Stamp("end"));
        co_await EndOfFrame();
        Record(Stamp("end2"));
    }
    FrameTask GameWait(double seconds) {
        co_await GameSeconds(seconds);
        Record(Stamp("game"));
    }
    FrameTask RealWait(double seconds) {
        co_await RealSeconds(seconds);
        Record(Stamp("real"));
    }
    // The name is taken by value, so the coroutine frame holds its own copy after the caller's
    // temporary is gone. The tick comes before the wait, so n frames after the start there are n +
    // 1 ticks.
    FrameTask Forever(std::string name) {
        Sentinel sentinel{name};
        for (;;) {
            Record(name + ".tick");
            co_await NextFrame();
        }
    }
    FrameTask Inner(std::string name) {
        Sentinel sentinel{name + ".inner"};
        Record(Stamp(name + ".inner.begin"));
        co_await NextFrame();
        Record(Stamp(name + ".inner.end"));
    }
    // Awaits two inner tasks in a row, so the log shows when a child ends, when its frame goes and
    // when the parent continues.
    FrameTask Outer() {
        Sentinel sentinel{"outer"};
        Record(Stamp("outer.begin"));
        co_await Inner("a");
        Record(Stamp("outer.after"));
        co_await Inner("b");
        Record(Stamp("outer.done"));
    }
    FrameTask Throws() {
        // Waiting first makes the exception arise when the frame loop resumes the task, and not
        // inside StartTask.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    FrameTask ThrowsInside() {
        co_await NextFrame();
        throw std::runtime_error("inner boom");
    }
    FrameTask CatchesNested() {
        try {
            co_await ThrowsInside();
        } catch (const std::runtime_error& error) {
            Record(std::string("caught ") + error.what());
        }
        // The second wait stands after the handler because C++ does not allow co_await inside a
        // catch block.
        co_await NextFrame();
        Record("after catch");
    }
    FrameTask StopsItself() {
        Sentinel sentinel{"self"};
        Record("self.1");
        co_await NextFrame();
        Record("self.2");
        // Stopping a running task cannot cut it off in the middle of a statement. The body goes on
        // to its next co_await, where its frame is destroyed.
        StopTask(self);
        Record("self.3 runs to the next wait");
        co_await NextFrame();
        Record("self.4 never");
    }
    FrameTask DestroysOwner(bool immediate) {
        Sentinel sentinel{"owner-task"};
        co_await NextFrame();
        if (immediate) Object::DestroyImmediate(Owner());
        else Object::Destroy(Owner());
        // After DestroyImmediate the body still runs as a member of the destroyed component, so
        // this call relies on the component's storage lasting until the task's next wait.
        Record(std::string("still here, alive=") + (IsAlive() ? "1" : "0"));
        co_await NextFrame();
        Record("after owner destroyed");
    }
    // Set by the test from the result of StartTask, for StopsItself to use.
    TaskHandle self;
};

class TaskTest : public CoreTest {
protected:
    Host* MakeHost(const std::string& name = "host") { return SceneObject::Create(name)->AddComponent<Host>(); }
};

// ---- Timing ------------------------------------------------------------------------------------

TEST_F(TaskTest, EachWaitResumesInItsStep) {
    Host* host = MakeHost();
    runner->Step(2);  // frame 2 has passed
    host->StartTask(host->Waits());
    // StartTask runs the body up to its first wait before it returns. No frame is running at this
    // point, so the stamp shows the last frame and no step.
    EXPECT_EQ(Events(), std::vector<std::string>{At("start", 2, kNone)});
    runner->Step(1);
    // Next frame in the task step, then the end of that same frame, then the end of the next.
    EXPECT_EQ(Events(), (std::vector<std::string>{At("start", 2, kNone), At("next", 3, kTasks), At("end", 3, kEnd)}));
    runner->Step(1);
    EXPECT_EQ(Events().back(), At("end2", 4, kEnd));
}

class StartsInUpdate : public CopyableComponent<StartsInUpdate> {
public:
    FrameTask EndThenNext() {
        co_await EndOfFrame();
        Record(Stamp("end"));
        co_await NextFrame();
        Record(Stamp("next"));
    }
    void OnUpdate() override {
        // Limited to frame 1, since otherwise each update would start another task and add to the
        // log.
        if (Time::FrameCount() == 1) StartTask(EndThenNext());
    }
};

TEST_F(TaskTest, TaskStartedInUpdateRunsItsFirstStepThereAndEndsThatFrame) {
    SceneObject::Create("o")->AddComponent<StartsInUpdate>();
    runner->Step(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{At("end", 1, kEnd), At("next", 2, kTasks)}));
}

TEST_F(TaskTest, GameSecondsFollowsScaledTime) {
    struct Case {
        float scale;
        double seconds;
        int framesUntilResume;  // at 1/60 s per frame
    };
    // Apart from the zero wait, the frames follow from seconds * 60 / scale: 0.1 * 60 / 0.5 = 12.
    const Case cases[] = {
        {1.0f, 0.5, 30},   // exactly 30 frames of game time
        {2.0f, 0.5, 15},   // twice as fast
        {0.5f, 0.1, 12},
        {1.0f, 0.0, 1},    // a zero wait still lasts into the next frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " seconds " << c.seconds);
        // A new runner restarts the frame count for each case, so the frame in the stamp equals
        // the number of frames waited.
        runner = std::make_unique<HeadlessRunner>();
        Events().clear();
        Time::SetTimeScale(c.scale);
        Host* host = MakeHost();
        host->StartTask(host->GameWait(c.seconds));
        // Stops one frame short to show that the wait does not end early; the single step after it
        // must then end it.
        runner->Step(c.framesUntilResume - 1);
        EXPECT_TRUE(Events().empty());
        runner->Step(1);
        EXPECT_EQ(Events(), std::vector<std::string>{At("game", c.framesUntilResume, kTasks)});
    }
}

TEST_F(TaskTest, TimeScaleZeroHoldsGameSecondsButNotRealSeconds) {
    Host* host = MakeHost();
    Time::SetTimeScale(0.0f);
    host->StartTask(host->GameWait(0.25));
    host->StartTask(host->RealWait(0.25));
    runner->Step(600);
    // Real time still passes at 1/60 s per frame, so 0.25 s is over at frame 15 while the game
    // wait has not moved in 600 frames. With the scale back at 1 it needs its own 15 frames, hence
    // 615 below.
    EXPECT_EQ(Events(), std::vector<std::string>{At("real", 15, kTasks)});
    Time::SetTimeScale(1.0f);
    runner->Step(15);
    EXPECT_EQ(Events().back(), At("game", 615, kTasks));
}

TEST_F(TaskTest, RealSecondsCountsStallsThatGameTimeCaps) {
    Host* host = MakeHost();
    host->StartTask(host->GameWait(1.0));
    host->StartTask(host->RealWait(1.0));
    runner->StepSeconds(2.0);  // one long stall: game time only moves by the 0.333 s cap
    EXPECT_EQ(Events(), std::vector<std::string>{At("real", 1, kTasks)});
    EXPECT_NEAR(Time::GameTime(), 0.333, 1e-6);
    // Each long frame adds 0.333 s of game time. Three of them give 0.999, just short of the
    // second asked for, and the fourth brings 1.332 and ends the wait in frame 4.
    runner->StepSeconds(2.0);
    runner->StepSeconds(2.0);
    EXPECT_EQ(Events().size(), 1u);  // 0.999 s of game time: not yet
    runner->StepSeconds(2.0);
    EXPECT_EQ(Events().back(), At("game", 4, kTasks));
}

// ---- Nesting -----------------------------------------------------------------------------------

TEST_F(TaskTest, NestedTasksRunInlineAndResumeTheirParent) {
    Host* host = MakeHost();
    host->StartTask(host->Outer());
    // Awaiting a nested task starts it at once, so both beginnings are recorded inside StartTask,
    // before a frame has run.
    EXPECT_EQ(Events(), (std::vector<std::string>{At("outer.begin", 0, kNone), At("a.inner.begin", 0, kNone)}));
    runner->Step(1);
    // The inner end, its frame gone, the parent goes straight on into the next nested task.
    EXPECT_EQ(Events(), (std::vector<std::string>{At("outer.begin", 0, kNone), At("a.inner.begin", 0, kNone),
                                                  At("a.inner.end", 1, kTasks), "a.inner.gone",
                                                  At("outer.after", 1, kTasks), At("b.inner.begin", 1, kTasks)}));
    runner->Step(1);
    // Only the last four entries are new in this frame; the ones before them were compared above.
    EXPECT_EQ(std::vector<std::string>(Events().end() - 4, Events().end()),
              (std::vector<std::string>{At("b.inner.end", 2, kTasks), "b.inner.gone", At("outer.done", 2, kTasks),
                                        "outer.gone"}));
}

TEST_F(TaskTest, StoppingASuspendedNestedTaskDestroysEveryFrame) {
    Host* host = MakeHost();
    // Outer is now suspended inside its first inner task, and the handle names only Outer.
    // Stopping it must take the inner frame down as well.
    TaskHandle handle = host->StartTask(host->Outer());
    EXPECT_TRUE(host->IsTaskRunning(handle));
    host->StopTask(handle);
    EXPECT_FALSE(host->IsTaskRunning(handle));
    EXPECT_EQ(coretest::EventsStartingWith("a.inner.gone").size(), 1u);
    EXPECT_EQ(coretest::EventsStartingWith("outer.gone").size(), 1u);
    // Further frames show that the parent is not resumed by mistake once its child is gone.
    runner->Step(3);
    EXPECT_TRUE(coretest::EventsStartingWith("outer.after").empty());
}

// ---- Stopping ----------------------------------------------------------------------------------

TEST_F(TaskTest, StopTaskStopsOnlyThatTaskAndStopAllStopsTheRest) {
    Host* host = MakeHost();
    TaskHandle a = host->StartTask(host->Forever("a"));
    TaskHandle b = host->StartTask(host->Forever("b"));
    TaskHandle c = host->StartTask(host->Forever("c"));
    runner->Step(1);
    host->StopTask(b);
    runner->Step(1);
    // One tick at the start and one for each of two frames make three. The task stopped after the
    // first frame has two.
    EXPECT_EQ(coretest::EventsStartingWith("a.tick").size(), 3u);
    EXPECT_EQ(coretest::EventsStartingWith("b.tick").size(), 2u);
    EXPECT_EQ(coretest::EventsStartingWith("b.gone").size(), 1u);
    host->StopAllTasks();
    EXPECT_FALSE(host->IsTaskRunning(a));
    EXPECT_FALSE(host->IsTaskRunning(c));
    EXPECT_EQ(coretest::EventsStartingWith("c.gone").size(), 1u);
}

TEST_F(TaskTest, StopTaskIgnoresHandlesOfOtherComponents) {
    Host* first = MakeHost("first");
    Host* second = MakeHost("second");
    TaskHandle handle = first->StartTask(first->Forever("a"));
    // The handle is valid but was given out by the other component, so this call must change
    // nothing.
    second->StopTask(handle);
    EXPECT_TRUE(first->IsTaskRunning(handle));
}

TEST_F(TaskTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    Host* host = MakeHost();
    // The handle is stored only after StartTask returns. The body reads it after its first wait,
    // by which time it is set.
    host->self = host->StartTask(host->StopsItself());
    runner->Step(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"self.1", "self.2", "self.3 runs to the next wait", "self.gone"}));
    EXPECT_FALSE(host->IsTaskRunning(host->self));
}

TEST_F(TaskTest, ATaskMayDestroyItsOwnerImmediately) {
    Host* host = MakeHost();
    // A Ref does not keep its target alive and reads as empty once the target is destroyed, so it
    // can be tested where the raw pointer no longer may be used.
    Ref<Host> ref(host);
    host->StartTask(host->DestroysOwner(true));
    runner->Step(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"still here, alive=0", "owner-task.gone"}));
    EXPECT_FALSE(ref);
    runner->Step(2);
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(TaskTest, ATaskMayDestroyItsOwnerAtTheEndOfTheFrame) {
    Host* host = MakeHost();
    Ref<Host> ref(host);
    host->StartTask(host->DestroysOwner(false));
    runner->Step(1);
    // Destroy leaves the object alive for the rest of the task step. The owner and its task are
    // both gone by the time the frame is over.
    EXPECT_EQ(Events(), (std::vector<std::string>{"still here, alive=1", "owner-task.gone"}));
    EXPECT_FALSE(ref);
}

TEST_F(TaskTest, DeactivatingTheObjectStopsTasksButDisablingTheComponentDoesNot) {
    SceneObject* parent = SceneObject::Create("parent");
    Host* host = SceneObject::Create("child", parent->transform())->AddComponent<Host>();
    TaskHandle handle = host->StartTask(host->Forever("t"));
    host->SetEnabled(false);
    runner->Step(1);
    EXPECT_TRUE(host->IsTaskRunning(handle));
    // Two ticks, one from the start and one from the frame run while disabled, show that the task
    // really went on and was not merely still listed.
    EXPECT_EQ(coretest::EventsStartingWith("t.tick").size(), 2u);
    parent->SetActive(false);  // the child becomes inactive in the hierarchy
    EXPECT_FALSE(host->IsTaskRunning(handle));
    EXPECT_EQ(coretest::EventsStartingWith("t.gone").size(), 1u);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefusedAndReported) {
    Host* host = MakeHost();
    host->Owner()->SetActive(false);
    // Calling the coroutine only creates the task; its body waits for StartTask to run it. A
    // refused task therefore has not built its sentinel either, and the log stays empty.
    TaskHandle handle = host->StartTask(host->Forever("t"));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(Events().empty());  // the body never ran
    ASSERT_EQ(errors.size(), 1u);
    // Only a part of the message is checked, so the rest of its wording may change.
    EXPECT_NE(errors[0].find("not started"), std::string::npos);
}

TEST_F(TaskTest, DestroyingTheComponentStopsItsTasks) {
    Host* host = MakeHost();
    host->StartTask(host->Forever("t"));
    Object::Destroy(host);
    runner->Step(1);  // ticks once more in this frame, then goes with the component
    runner->Step(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"t.tick", "t.tick", "t.gone"}));
}

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(TaskTest, AnExceptionEndsOnlyThatTaskAndIsReported) {
    Host* host = MakeHost();
    TaskHandle failing = host->StartTask(host->Throws());
    TaskHandle other = host->StartTask(host->Forever("t"));
    // The first frame raises the exception and the second shows that the other task and the loop
    // carry on after it.
    runner->Step(2);
    EXPECT_FALSE(host->IsTaskRunning(failing));
    EXPECT_TRUE(host->IsTaskRunning(other));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // The report has to name the object as well as the error, so that a failing task can be traced
    // to its owner.
    EXPECT_NE(errors[0].find("host"), std::string::npos);
}

TEST_F(TaskTest, ANestedTasksExceptionReachesTheAwaitingTask) {
    Host* host = MakeHost();
    host->StartTask(host->CatchesNested());
    runner->Step(2);
    // In frame 1 the inner exception comes out of the co_await and is caught there; the wait after
    // it ends in frame 2. A caught exception must not reach the error reporter.
    EXPECT_EQ(Events(), (std::vector<std::string>{"caught inner boom", "after catch"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TaskTest, ATaskEndingInItsFirstStepGivesAnEmptyHandle) {
    struct Quick : CopyableComponent<Quick> {
        FrameTask Run() {
            Record("ran");
            co_return;
        }
    };
    Quick* quick = SceneObject::Create("q")->AddComponent<Quick>();
    TaskHandle handle = quick->StartTask(quick->Run());
    // The body has finished before StartTask returns, so there is no task left to name. A refused
    // start gives an empty handle too, so the handle alone does not tell a caller which of the two
    // happened.
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(Events(), std::vector<std::string>{"ran"});
}

}  // namespace
