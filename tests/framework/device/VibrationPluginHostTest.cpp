// Vibration against the desktop plugin host: a game controller (an SDL virtual one) rumbles
// with the preset's strength on the motors its flag picks; without a controller, or with one
// that cannot rumble, the view is asked to shake; the player's switch silences both. The
// view's shake component moves the camera for the pulse and puts it back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/TestFolder.h"
#include "framework/device/ViewShake.h"
#include "framework/device/ZuVibrationManager.h"
#include "nativeplugin/PluginHost.h"
#include "nativeplugin/VibrationManagerClass.h"
#include "support/PreferencesStoreTest.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

// Rumbles a virtual controller received.
struct RumbleLog {
    // Taken by the Rumble callback and by the test that reads the list, since the two need not run
    // on the same thread.
    std::mutex mutex;
    std::vector<std::pair<uint16_t, uint16_t>> rumbles;   // low, high
};

// An SDL virtual game controller for the test's lifetime; canRumble false makes one without motors.
class VirtualController {
public:
    VirtualController(RumbleLog& log, bool canRumble) {
        // SDL counts subsystem starts, so started records whether this object owes a matching
        // quit. If the start fails, index stays -1 and Attached() returns false.
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!started) return;
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves each callback that isn't set below null. For a pad made with canRumble
        // false, that missing Rumble is what marks it as having no motors.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Snowpaint test pad";
        // SDL hands this pointer back to Rumble, so the log must outlive the controller. The tests
        // declare the log first for that reason.
        desc.userdata = &log;
        if (canRumble) desc.Rumble = &VirtualController::Rumble;
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() {
        // Detaching needs the subsystem still running, so it comes before the quit.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool Attached() const { return index >= 0; }

private:
    // Static because SDL calls it as a plain C function; the log arrives through userdata.
    // Returning 0 reports success to SDL.
    static int SDLCALL Rumble(void* userdata, Uint16 low, Uint16 high) {
        auto* log = static_cast<RumbleLog*>(userdata);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->rumbles.emplace_back(low, high);
        return 0;
    }

    bool started = false;
    int index = -1;
};

class VibrationPluginHostTest : public testsupport::PreferencesStoreTest {
protected:
    void SetUp() override {
        PreferencesStoreTest::SetUp();
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        // Takes and discards a shake request an earlier test may have left, which would otherwise
        // be mistaken for this test's pulse.
        engine::Haptics::TakeShake();
    }
    void TearDown() override {
        engine::Haptics::TakeShake();
        engine::DataFolders::Reset();
        PreferencesStoreTest::TearDown();
    }
    // A host of its own, made and installed after any virtual controller.
    void StartHost() {
        host = std::make_shared<nativeplugin::PluginHost>(data.Path());
        installed = std::make_unique<engine::ScopedJavaHost>(host);
    }
    void StopHost() {
        // The host is uninstalled before the last reference held here is dropped, so Java calls
        // stop being routed to it first.
        installed.reset();
        host.reset();
    }

    testsupport::ScopedDevelopmentBuild development{true};
    enginetest::TestFolder data;
    std::shared_ptr<nativeplugin::PluginHost> host;
    // Declared after host and data, so it is destroyed before them. A test that ends early without
    // StopHost still takes things down in the right order.
    std::unique_ptr<engine::ScopedJavaHost> installed;
};

TEST_F(VibrationPluginHostTest, WithoutAControllerTheViewIsAskedToShake) {
    {
        // Starts the subsystem just long enough to count the connected pads. A real one would
        // rumble and the view would get no request, so the test is skipped.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        const int pads = SDL_NumJoysticks();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (pads > 0) GTEST_SKIP() << "a real controller is connected";
    }
    StartHost();
    ZuVibrationManager::PlayVibration(VibrationType::ImpactHeavy);
    const std::optional<engine::HapticPulse> pulse = engine::Haptics::TakeShake();
    ASSERT_TRUE(pulse.has_value());
    EXPECT_EQ(pulse->milliseconds, 35);
    // The preset's strength of 200 is on a scale of 255, so the view receives about 0.784.
    EXPECT_FLOAT_EQ(pulse->strength, 200.0f / 255.0f);
    StopHost();
}

TEST_F(VibrationPluginHostTest, AControllerRumblesOnTheMotorsTheFlagPicksAndTheViewStaysStill) {
    RumbleLog log;
    VirtualController pad(log, true);
    if (!pad.Attached()) GTEST_SKIP() << "SDL cannot attach a virtual controller: " << SDL_GetError();
    StartHost();
    // The count is compared with itself before and after, so requests made by earlier tests don't
    // matter.
    const uint64_t shakesBefore = engine::Haptics::RequestCount();
    ZuVibrationManager::PlayVibration(VibrationType::ImpactHeavy);   // 200, not low: both motors
    ZuVibrationManager::PlayVibration(VibrationType::Pop);           // 10, low: the light motor only
    // The host is stopped before the mutex is taken. A Rumble call made while it shuts down can
    // then finish instead of waiting for a lock this thread holds.
    StopHost();
    std::lock_guard<std::mutex> lock(log.mutex);
    // More than two entries are allowed and the first two are checked, so further rumble calls
    // after the presets don't fail the test.
    ASSERT_GE(log.rumbles.size(), 2u);
    // The 0 to 255 strength is stretched to SDL's 16-bit range, a factor of 257: 200 becomes 51400
    // and 10 becomes 2570.
    const uint16_t heavy = static_cast<uint16_t>(std::lround(200.0 / 255.0 * 65535.0));
    const uint16_t light = static_cast<uint16_t>(std::lround(10.0 / 255.0 * 65535.0));
    EXPECT_EQ(log.rumbles[0], std::make_pair(heavy, heavy));
    EXPECT_EQ(log.rumbles[1], std::make_pair(uint16_t(0), light));
    EXPECT_EQ(engine::Haptics::RequestCount(), shakesBefore);
}

TEST_F(VibrationPluginHostTest, AControllerWithoutMotorsLeavesItToTheView) {
    RumbleLog log;
    // This pad is attached but has no Rumble callback, so the pulse must fall through to the view
    // just as it does with no pad.
    VirtualController pad(log, false);
    if (!pad.Attached()) GTEST_SKIP() << "SDL cannot attach a virtual controller: " << SDL_GetError();
    StartHost();
    ZuVibrationManager::PlayVibration(VibrationType::Failed);
    const std::optional<engine::HapticPulse> pulse = engine::Haptics::TakeShake();
    ASSERT_TRUE(pulse.has_value());
    EXPECT_EQ(pulse->milliseconds, 150);
    StopHost();
}

TEST_F(VibrationPluginHostTest, ThePlayersSwitchSilencesControllerAndView) {
    RumbleLog log;
    // There is no skip when attaching fails: the log then stays empty and the request count still
    // checks the view.
    VirtualController pad(log, true);
    StartHost();
    ZuVibrationManager::SetIsVibrationEnabled(false);
    const uint64_t shakesBefore = engine::Haptics::RequestCount();
    for (VibrationType type : {VibrationType::Pop, VibrationType::ImpactHeavy, VibrationType::Alert})
        ZuVibrationManager::PlayVibration(type);
    StopHost();
    EXPECT_EQ(engine::Haptics::RequestCount(), shakesBefore);
    std::lock_guard<std::mutex> lock(log.mutex);
    EXPECT_TRUE(log.rumbles.empty());
}

TEST(VibrationStrengthTest, AmplitudesMapOntoTheDevicesScale) {
    struct Case {
        int32_t amplitude;
        float strength;
    };
    // Amplitudes are divided by 255, so 51 gives 0.2. Two cases depart from that: -1 gives half
    // strength, and 1000 is held at 1.
    for (const Case& c : std::vector<Case>{{255, 1.0f}, {51, 0.2f}, {1, 1.0f / 255.0f}, {0, 0.0f}, {-1, 0.5f}, {1000, 1.0f}})
        EXPECT_FLOAT_EQ(nativeplugin::VibrationManagerClass::StrengthOf(c.amplitude), c.strength) << c.amplitude;
}

// ---- The view's shake ----------------------------------------------------------------------

class ViewShakeTest : public ::testing::Test {
protected:
    ViewShakeTest() {
        engine::Haptics::TakeShake();
        camera = engine::SceneObject::Create("Camera");
        camera->transform()->SetPosition(engine::Vector3(1.0f, 2.0f, 3.0f));
        // Added after the camera is placed, so the component meets it at (1, 2, 3), the position
        // the tests use as home.
        shake = camera->AddComponent<ViewShake>();
    }
    float Distance(const engine::Vector3& a, const engine::Vector3& b) const { return (a - b).Magnitude(); }

    engine::HeadlessRunner runner;
    engine::SceneObject* camera = nullptr;
    ViewShake* shake = nullptr;
};

TEST_F(ViewShakeTest, APulseMovesTheCameraBrieflyAndPutsItBack) {
    const engine::Vector3 home(1.0f, 2.0f, 3.0f);
    // Without a pulse the component must leave the camera where it is.
    runner.Step(2);
    EXPECT_LT(Distance(camera->transform()->Position(), home), 1e-6f);
    engine::Haptics::RequestShake({35, 1.0f});
    float largest = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        runner.Step();
        // The offset may be small in a single frame, so the largest of the six is kept and
        // compared after the loop.
        largest = std::max(largest, Distance(camera->transform()->Position(), home));
        // Each frame is held to maxOffset plus a fifth, so the limit follows the component's own
        // setting.
        EXPECT_LE(Distance(camera->transform()->Position(), home), shake->maxOffset * 1.2f);
    }
    EXPECT_GT(largest, 0.01f);
    // Far longer than the 35 ms pulse, so the shake must have ended and its offset been removed.
    runner.RunFor(0.3);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_LT(Distance(camera->transform()->Position(), home), 1e-5f);
}

TEST_F(ViewShakeTest, AWeakPulseShakesLessAndNoPulseNotAtAll) {
    runner.Step(10);
    EXPECT_FALSE(shake->IsShaking());
    // Compared with exactly zero: at rest there must be no leftover offset at all.
    EXPECT_EQ(shake->Offset().SqrMagnitude(), 0.0f);
    engine::Haptics::RequestShake({150, 0.1f});
    float largest = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        runner.Step();
        largest = std::max(largest, shake->Offset().Magnitude());
    }
    EXPECT_GT(largest, 0.0f);
    // The bound scales with the pulse: strength 0.1 allows at most 0.12 of maxOffset, compared
    // with 1.2 for a full one.
    EXPECT_LE(largest, shake->maxOffset * 0.1f * 1.2f);
}

TEST_F(ViewShakeTest, ACameraMovedDuringTheShakeEndsAtItsNewPlace) {
    engine::Haptics::RequestShake({200, 1.0f});
    runner.Step(3);
    const engine::Vector3 refitted(5.0f, 6.0f, 7.0f);
    // Set in the middle of the 200 ms pulse. Restoring the position remembered at the start would
    // pull the camera back to (1, 2, 3), so the component has to accept this as its new home.
    camera->transform()->SetPosition(refitted);   // a new window size refits the camera
    runner.RunFor(0.5);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_LT(Distance(camera->transform()->Position(), refitted), 1e-5f);
}

}  // namespace
