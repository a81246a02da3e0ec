// The activity facade against the desktop plugin: a toast and a three-button dialog drawn over
// the game (saved as a headless screenshot), a button pressed through the input path answering
// on the plugin thread, Escape and outside taps on cancelable dialogs only, visibility from the
// window's focus and minimise, the installer's version file, and a memory-pressure crossing fed
// from a file reaching the registered callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/TestFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/device/ZuActivity.h"
#include "framework/device/ZuApplicationVersionComparator.h"
#include "framework/device/ZuMemoryWarningManager.h"
#include "nativeplugin/ActivityClass.h"
#include "nativeplugin/ActivityOverlay.h"
#include "nativeplugin/PluginHost.h"

namespace {

using nativeplugin::ActivityOverlay;
using Button = ZuAndroidButtonOnPopup;
using Index = ZuAndroidButtonOnPopup::ButtonIndex;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Things that happened on some thread, waited for by the test.
class Events {
public:
    // Both lists grow under one lock, so an entry and the thread that reported it keep the same
    // index.
    void Add(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(what);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // The predicate looks at the stored count, so events that came before the wait are not missed.
    // The count is a minimum: a caller that needs an exact number has to check Entries afterwards.
    // Returns false if five seconds pass first.
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return entries.size() >= count; });
    }
    // Returns a copy made under the lock, so the caller can compare or walk it while other threads
    // still add.
    std::vector<std::string> Entries() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> entries;
    // threads[i] is the thread that added entries[i].
    std::vector<std::thread::id> threads;
};

// A fresh world with the desktop plugin host over a data folder of its own and a 960 x 540
// frame buffer the UI draws into.
class ActivityDesktopTest : public ::testing::Test {
protected:
    // The members declared at the end of the class are built before this body runs, so the data
    // folder exists and the plugin host is already installed when the facades are reset.
    ActivityDesktopTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        engine::DataFolders::SetPlayerDataFolder(data.Path() / "player");
        devicetest::ResetFacades();
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Graphics::SetScreenSize(kWidth, kHeight);
        runner.SetInputScript([](uint64_t) { engine::Input::BeginFrame(); });   // as a backend's input step
    }
    // Waits for the plugin thread first, so no queued callback runs while the facades are being
    // reset. Focus, pause and the data folders are process-wide, so they are put back for the next
    // test. The members go only after this body.
    ~ActivityDesktopTest() override {
        pluginHost->WaitIdle();
        devicetest::ResetFacades();
        engine::Application::NotifyFocus(true);
        engine::Application::NotifyPause(false);
        engine::DataFolders::Reset();
    }

    // A backdrop standing in for the game: the 16:9 splash image over the whole screen.
    void AddBackdrop() {
        engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("Backdrop");
        root->AddComponent<engine::Canvas>();
        engine::SceneObject* image = engine::SceneObject::CreateWith<engine::RectTransform>("Image", root->transform());
        auto* rect = static_cast<engine::RectTransform*>(image->transform());
        // Anchors at opposite corners with a zero size delta make the image exactly as large as
        // its parent, whatever the screen size.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        image->AddComponent<engine::RawImage>()->SetTexture(engine::Texture2D::LoadFromFile(
            std::string(SNOWPAINT_SOURCE_DIR) + "/assets/Textures/Loader/loader_1920x1080.png"));
    }

    // Steps frames until done() or about two seconds of wall time.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            runner.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // A click at the centre of the named object, through the input feed.
    void ClickOn(const std::string& name) {
        engine::SceneObject* object = engine::SceneObject::Find(name);
        // A failed ASSERT returns from this helper only, so the calling test goes on and fails at
        // its own next check.
        ASSERT_NE(object, nullptr) << name;
        // The rectangle's centre is fed as a mouse position, so this relies on the canvas using
        // screen pixels as its units. A rectangle at x 100 with width 40 is clicked at x 120.
        const engine::Rect world = static_cast<engine::RectTransform*>(object->transform())->WorldRect();
        const engine::Vector2 at(world.x + world.width / 2, world.y + world.height / 2);
        Click(at);
    }
    // A click at a screen point.
    void Click(engine::Vector2 at) {
        // Press and release are fed in separate frames, so the UI sees the button go down in one
        // step and up in the next. Each click therefore moves time on by two frames, which counts
        // when toast times are worked out.
        engine::Input::Feed().MouseMove(at);
        engine::Input::Feed().MouseDown(engine::MouseButton::Left, at);
        runner.Step();
        engine::Input::Feed().MouseUp(engine::MouseButton::Left, at);
        runner.Step();
    }
    // The frame buffer's pixel at (x, y), origin bottom-left.
    engine::Color32 PixelAt(int x, int y) const { return engine::Graphics::Screen().Row(y)[x]; }
    // Writes the frame buffer as a PNG under the build folder; returns its path.
    std::string SaveFrame(const std::string& name) const {
        // Row 0 of the frame buffer is the bottom of the picture, while the encoder is given its
        // rows from the top down. The loop flips them: output row 0 is copied from row 539 and
        // output row 539 from row 0. A row is 960 * 4 = 3840 bytes.
        const engine::RenderTexture& frame = engine::Graphics::Screen();
        const size_t rowBytes = static_cast<size_t>(kWidth) * 4;
        std::vector<uint8_t> topDown(rowBytes * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(frame.Row(kHeight - 1 - y));
            std::copy(row, row + rowBytes, topDown.data() + rowBytes * static_cast<size_t>(y));
        }
        const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(topDown.data(), kWidth, kHeight);
        const std::filesystem::path folder = std::filesystem::path(SNOWPAINT_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the caller.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        return path.string();
    }

    // The order of these members matters. The plugin host's initialiser uses the folder, and the
    // scoped Java host uses the plugin host. Destruction runs the other way, so the Java host is
    // uninstalled first and the folder goes last.
    enginetest::TestFolder data;
    engine::HeadlessRunner runner;
    std::shared_ptr<nativeplugin::PluginHost> pluginHost =
        std::make_shared<nativeplugin::PluginHost>(data.Path() / "plugin");
    engine::ScopedJavaHost host{pluginHost};
};

// Brightness of a pixel, 0..765.
int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

TEST_F(ActivityDesktopTest, AToastAndADialogAreDrawnOverTheGameAndAButtonTapAnswersOnThePluginThread) {
    AddBackdrop();
    runner.Step();
    // Taken before any popup exists, at the point where the toast pill will later be drawn.
    const engine::Color32 before = PixelAt(kWidth / 2, 60);

    Events taps;
    ZuActivity::ShowToast("Progress saved");
    ZuActivity::ShowToast("Second message");
    ZuActivity::ShowPopup("Leave the level?", "Your drawing so far will be lost.", true,
                          std::vector<Button>{{"Leave", [&] { taps.Add("leave"); }, Index::Positive},
                                              {"Stay", [&] { taps.Add("stay"); }, Index::Negative},
                                              {"Later", [&] { taps.Add("later"); }, Index::Neutral}},
                          true);
    runner.Step(2);                 // the plugin's posts reach the main thread
    // From here each step is worth 0.1 s of game time, so several seconds of toast take a few
    // dozen frames and no real waiting.
    runner.SetFixedStep(0.1);       // coarse frames from here on keep the test quick
    runner.Step(3);                 // the toast has faded in
    ASSERT_TRUE(ActivityOverlay::Exists());
    ActivityOverlay& overlay = ActivityOverlay::Instance();
    EXPECT_EQ(overlay.ToastText(), "Progress saved");
    EXPECT_EQ(overlay.WaitingToasts(), 1) << "the second toast waits its turn";
    EXPECT_TRUE(overlay.IsDialogOpen());
    const std::string shot = SaveFrame("activity_toast_and_dialog.png");
    std::printf("screenshot: %s\n", shot.c_str());

    EXPECT_LT(Brightness(PixelAt(kWidth / 2, kHeight - 20)), Brightness(before) + 1) << "the screen is dimmed";
    // On the 0 to 765 scale, below 200 is clearly dark and above 700 is nearly white. The wide
    // margins leave room for blending at the sampled pixels.
    EXPECT_LT(Brightness(PixelAt(kWidth / 2, 60)), 200) << "the dark toast pill at the bottom centre, not dimmed";
    EXPECT_GT(Brightness(PixelAt(kWidth / 2, kHeight / 2)), 700) << "the white card in the middle";

    // The buttons are in the platform's order: neutral left of negative, negative left of positive.
    auto left = [](const char* name) {
        // Compares left edges only, which is enough to prove the order of buttons that sit side by
        // side.
        return static_cast<engine::RectTransform*>(engine::SceneObject::Find(name)->transform())->WorldRect().x;
    };
    EXPECT_LT(left("NeutralButton"), left("NegativeButton"));
    EXPECT_LT(left("NegativeButton"), left("PositiveButton"));

    // The objects are named after the button's index and not its label, so this presses the one
    // labelled "Stay".
    ClickOn("NegativeButton");
    // The callback runs on another thread, so the test has to wait for it before reading the
    // entries.
    ASSERT_TRUE(taps.WaitFor(1));
    EXPECT_EQ(taps.Entries(), std::vector<std::string>{"stay"});
    EXPECT_EQ(taps.Threads()[0], pluginHost->ThreadId()) << "answers run on the plugin thread";
    EXPECT_FALSE(overlay.IsDialogOpen()) << "a tap closes the dialog";

    engine::Object::Destroy(engine::SceneObject::Find("Backdrop"));
    // At 0.1 s a frame, the first toast has had 3 frames before the click and 2 during it. With
    // these 30 that makes 3.5 s, past its 3.2 s, so the second toast is about 0.3 s old at the
    // next check.
    runner.Step(30);    // 3 s more: the first toast (3.2 s in all) has gone, the second shows
    EXPECT_EQ(overlay.ToastText(), "Second message") << "then the next toast";
    // Adds 3.4 s, which brings the second toast to about 3.7 s. Changing the toast times means
    // working out both frame counts again.
    runner.Step(34);
    EXPECT_EQ(overlay.ToastText(), "") << "and it goes after a few seconds";
}

TEST_F(ActivityDesktopTest, OnlyACancelableDialogClosesOnEscapeOrAnOutsideTap) {
    Events taps;
    // The two steps let the plugin's post reach the main thread, so the dialog is already open
    // when this returns.
    auto show = [&](bool cancelable) {
        ZuActivity::ShowPopup("Title", "Message", cancelable,
                              std::vector<Button>{{"OK", [&] { taps.Add("ok"); }, Index::Positive}}, false);
        runner.Step(2);
    };
    show(false);
    ActivityOverlay& overlay = ActivityOverlay::Instance();
    ASSERT_TRUE(overlay.IsDialogOpen());
    // Key down and key up are fed before the same step. The press must still be seen in that frame
    // although the key is up again by its end.
    engine::Input::Feed().KeyDown(engine::KeyCode::Escape);
    engine::Input::Feed().KeyUp(engine::KeyCode::Escape);
    runner.Step();
    EXPECT_TRUE(overlay.IsDialogOpen()) << "not cancelable: Escape does nothing";
    // An open dialog claims Escape even when it refuses to close on it.
    EXPECT_TRUE(ActivityOverlay::TakesEscape()) << "and the program must not quit on it either";
    // The point is near the bottom-left corner, well away from the card in the middle of the
    // screen.
    Click({20, 20});
    EXPECT_TRUE(overlay.IsDialogOpen()) << "not cancelable: an outside tap does nothing";
    ClickOn("PositiveButton");
    ASSERT_TRUE(taps.WaitFor(1));
    EXPECT_FALSE(overlay.IsDialogOpen());

    show(true);
    Click({20, 20});
    EXPECT_FALSE(overlay.IsDialogOpen()) << "cancelable: an outside tap closes it";
    show(true);
    ClickOn("Card");
    EXPECT_TRUE(overlay.IsDialogOpen()) << "a tap on the card itself is not outside";
    engine::Input::Feed().KeyDown(engine::KeyCode::Escape);
    engine::Input::Feed().KeyUp(engine::KeyCode::Escape);
    runner.Step();
    EXPECT_FALSE(overlay.IsDialogOpen()) << "cancelable: Escape closes it";
    // The claim outlasts the dialog by the rest of that frame. Otherwise a single press could
    // close the dialog and then be taken as a request to quit. The next step releases it.
    EXPECT_TRUE(ActivityOverlay::TakesEscape()) << "in the frame it closed one";
    runner.Step();
    EXPECT_FALSE(ActivityOverlay::TakesEscape());
    // Cancelling should produce no event, so there is nothing to wait for. Draining the plugin
    // thread makes sure a wrong answer would have arrived before the entries are compared.
    pluginHost->WaitIdle();
    EXPECT_EQ(taps.Entries(), std::vector<std::string>{"ok"}) << "cancelling answers nothing";
}

TEST_F(ActivityDesktopTest, TheOverlayGivesUpItsEventSystemWhenTheSceneBringsOne) {
    Events taps;
    ZuActivity::ShowPopup("T", "M", false, std::vector<Button>{{"OK", [&] { taps.Add("ok"); }, Index::Positive}}, false);
    runner.Step(2);
    ASSERT_EQ(engine::Object::FindObjectsOfType<engine::EventSystem>().size(), 1u) << "made with the overlay";
    // Stands for a scene loaded after the overlay, with an event system of its own. The two steps
    // that follow give the overlay time to notice it and drop its own.
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    runner.Step(2);
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::EventSystem>().size(), 1u) << "one, so a tap clicks once";
    ClickOn("PositiveButton");
    ASSERT_TRUE(taps.WaitFor(1));
    // WaitFor(1) returns at the first answer. Draining the thread as well lets a second answer
    // from a doubled click show up in the count.
    pluginHost->WaitIdle();
    EXPECT_EQ(taps.Entries().size(), 1u);
}

// Visible means focused and not minimised, and only a change is reported. The four notices give
// hidden, still hidden, still hidden, visible, so two events are expected.
TEST_F(ActivityDesktopTest, VisibilityFollowsTheWindowsFocusAndMinimise) {
    Events seen;
    ZuActivity::OnChangeVisibleState() += [&](bool visible) { seen.Add(visible ? "visible" : "hidden"); };
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyPause(true);     // minimised while away: no second "hidden"
    engine::Application::NotifyFocus(true);     // focus while minimised: still hidden
    engine::Application::NotifyPause(false);
    ASSERT_TRUE(seen.WaitFor(2));
    // Two events are enough to end the wait above, so the thread is drained to let an unwanted
    // third one appear before the comparison.
    pluginHost->WaitIdle();
    EXPECT_EQ(seen.Entries(), (std::vector<std::string>{"hidden", "visible"}));
    for (std::thread::id thread : seen.Threads()) EXPECT_EQ(thread, pluginHost->ThreadId());
}

TEST_F(ActivityDesktopTest, TheUpdateCheckReadsTheInstallersVersionFile) {
    const std::filesystem::path assets = data.Path() / "assets";
    std::filesystem::create_directories(assets);
    // Replaces the shared assets folder set by the fixture, so the version file is written only
    // inside this test's own folder.
    engine::DataFolders::SetReadOnlyDataFolder(assets);
    EXPECT_TRUE(ZuApplicationVersionComparator::IsCurrentGameVersionLatest()) << "no file: no update";
    // Each pair is the file's text and whether an update is due. A version equal to the running
    // one needs none, a trailing newline is ignored, and text that is no version, or an empty
    // file, counts as no update.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"99.0.0\n", true}, {engine::Application::Version() + "\n", false}, {"0.0.1", false},
        {"not a version", false}, {"", false},
    };
    for (const auto& [text, needUpdate] : cases) {
        // The stream truncates the old text and closes at the end of the statement, so the check
        // below reads this case alone. It also means the file has to be read afresh on each call.
        std::ofstream(assets / "latest-version") << text;
        EXPECT_EQ(ZuActivity::IsNeedUpdate(), needUpdate) << text;
    }
}

// The result has three states: newer, not newer, or no value when either text is not a version.
// Comparing with true or false therefore also proves that both sides were parsed.
TEST(ActivityVersionTest, VersionsCompareNumericallyPartByPart) {
    using nativeplugin::ActivityClass;
    // As numbers 10 is above 9, while a comparison of the text would put "0.10.0" before "0.9.1".
    EXPECT_EQ(ActivityClass::IsNewer("0.10.0", "0.9.1"), true);
    // Missing parts count as zero, so 1.2 equals 1.2.0 and is not newer, while 1.2.1 is newer than
    // 1.2.
    EXPECT_EQ(ActivityClass::IsNewer("1.2", "1.2.0"), false);
    EXPECT_EQ(ActivityClass::IsNewer("1.2.1", "1.2"), true);
    // White space around the text is dropped, including the carriage return a Windows line ending
    // leaves behind.
    EXPECT_EQ(ActivityClass::IsNewer(" 2.0 \r", "1.9"), true);
    // An empty part between two dots makes the whole text invalid; it is not read as zero.
    EXPECT_EQ(ActivityClass::IsNewer("1..2", "1.0"), std::nullopt);
    EXPECT_EQ(ActivityClass::IsNewer("v2", "1.0"), std::nullopt);
    EXPECT_EQ(ActivityClass::IsNewer("1.0", "abc"), std::nullopt);
}

// A host with one activity class reading memory from a test file.
class MemoryHost : public engine::JavaClassProvider {
public:
    // The callback thread is declared first and so exists before the activity that needs it. The 5
    // ms interval lets the test see several readings of the file within a short sleep.
    explicit MemoryHost(const std::filesystem::path& folder, const std::filesystem::path& source)
        : thread(std::make_shared<nativeplugin::CallbackThread>()) {
        nativeplugin::ActivityClass::Options options;
        options.memory.source = source;
        options.memory.interval = std::chrono::milliseconds(5);
        activity = std::make_shared<nativeplugin::ActivityClass>(nativeplugin::PluginContext(folder, thread), options);
    }
    // Taken down in the reverse order of construction: the host lets go of the activity before it
    // stops the thread the callbacks run on.
    ~MemoryHost() override {
        activity.reset();
        thread->Stop();
    }
    std::shared_ptr<engine::JavaClassEndpoint> FindClass(const std::string& name) override {
        // Any other class name gets null, so only the activity class can be reached through this
        // host.
        return name == nativeplugin::ActivityClass::kClassName ? activity : nullptr;
    }
    std::shared_ptr<nativeplugin::CallbackThread> thread;
    std::shared_ptr<nativeplugin::ActivityClass> activity;
};

// Replaces the file whole, so the watcher never reads half of it.
void WriteSource(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one folder and swaps
    // the finished file in. The stream on the next line is closed when its statement ends, before
    // the rename.
    const std::filesystem::path temporary = file.string() + ".new";
    std::ofstream(temporary) << text;
    std::filesystem::rename(temporary, file);
}

TEST(ActivityMemoryTest, APressureCrossingFedFromAFileReachesTheRegisteredCallbacksOncePerEpisode) {
    devicetest::ResetFacades();
    enginetest::TestFolder folder;
    engine::HeadlessRunner runner;
    const std::filesystem::path source = folder.Path() / "pressure";
    // Both texts have the layout of Linux's memory pressure file. They differ most in the
    // ten-second average of the "some" line, 0.50 against 42.00.
    const std::string calm = "some avg10=0.50 avg60=0.20 avg300=0.10 total=1000\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
    const std::string pressed = "some avg10=42.00 avg60=10.00 avg300=2.00 total=900000\nfull avg10=20.00 avg60=4.00 avg300=1.00 total=400000\n";
    // Written before the host is created, so the watcher's first reading finds a calm file and no
    // episode is open at the start.
    WriteSource(source, calm);
    auto memoryHost = std::make_shared<MemoryHost>(folder.Path(), source);
    engine::ScopedJavaHost installed(memoryHost);

    Events warnings;
    ZuMemoryWarningManager::RegisterMemoryWarning([&] { warnings.Add("first"); });
    ZuMemoryWarningManager::RegisterMemoryWarning([&] { warnings.Add("second"); });
    // About ten intervals of 5 ms, enough for the calm file to be read with both callbacks
    // registered.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(warnings.Entries().empty()) << "calm: no warning";

    WriteSource(source, pressed);
    // One crossing calls both callbacks, which makes two entries.
    ASSERT_TRUE(warnings.WaitFor(2));
    // The file stays pressed for about twelve more intervals. If each reading warned again, extra
    // entries would turn up here.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(warnings.Entries(), (std::vector<std::string>{"first", "second"})) << "once per episode";
    for (std::thread::id thread : warnings.Threads()) EXPECT_EQ(thread, memoryHost->thread->Id());

    WriteSource(source, calm);
    // The calm text has to be read at least once for the episode to end. Without this pause the
    // watcher could go from pressed to pressed and see no new crossing.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    WriteSource(source, pressed);
    // Two episodes with two callbacks each make four entries.
    ASSERT_TRUE(warnings.WaitFor(4)) << "a new episode warns again";
    // Lets the callbacks finish before the facades are reset and the objects they refer to go out
    // of scope. There is no fixture here, so the test does both steps itself.
    memoryHost->thread->WaitIdle();
    devicetest::ResetFacades();
}

}  // namespace
