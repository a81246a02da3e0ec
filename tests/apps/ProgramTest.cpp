// The snowpaint program run as a child process, headless with its own data folder (and, for the
// window, a private X server): command lines it refuses, failures it must not report as
// success, content it refuses to start with, no display, and a quiet plain start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "apps/ChildProcess.h"
#include "engine/backend/VirtualDisplay.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/platform/Crc32.h"

namespace fs = std::filesystem;
using apptest::ChildOptions;
using apptest::ChildResult;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Debug builds are development builds: they log on start-up by design.
#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// The GL libraries a window loads are unloaded again when it closes, and the blocks they keep
// for themselves then point nowhere the leak checker can name. Under the sanitizers the child
// keeps them mapped from the start (as the window backend's own tests do), so their blocks
// stay reachable and the leak check still covers everything of ours.
void KeepGraphicsDriversLoaded(ChildOptions& options) {
    if (!kSanitized) return;
    std::string preload;
    for (const char* library : {"libGL.so.1", "libEGL.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        if (library[0] == '/' && !fs::exists(library)) continue;
        preload += (preload.empty() ? "" : ":") + std::string(library);
    }
    options.set["LD_PRELOAD"] = preload;
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.set["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
}

// A fresh folder per test: the player's data, a home folder and whatever a test writes.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("snowpaint-program-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Runs the program; the user's folders point into the test's folder, never the real ones.
    ChildResult Run(std::vector<std::string> args, ChildOptions options = {}) const {
        options.args = std::move(args);
        options.unset.insert({"SNOWPAINT_DATA_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"});
        options.set.emplace("HOME", (root / "home").string());
        // The sanitizers' leak check of the child: the system libraries' own blocks are not ours.
        options.set.emplace("LSAN_OPTIONS", "suppressions=" + std::string(SNOWPAINT_SOURCE_DIR) +
                                                "/tests/lsan.supp:print_suppressions=0");
        return apptest::RunChild(SNOWPAINT_PROGRAM, options);
    }
    // A headless run on the test's own data folder.
    ChildResult RunHeadless(std::vector<std::string> args, ChildOptions options = {}) const {
        args.insert(args.begin(), {"--headless", "--data-dir", (root / "data").string()});
        return Run(std::move(args), std::move(options));
    }

    // A copy of the shipped assets to spoil; SNOWPAINT_ASSETS points the program at it.
    fs::path CopyAssets() const {
        const fs::path copy = root / "assets";
        fs::copy(fs::path(SNOWPAINT_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
        return copy;
    }
    static ChildOptions WithAssets(const fs::path& assets) {
        ChildOptions options;
        options.set.emplace("SNOWPAINT_ASSETS", assets.string());
        return options;
    }

    // Nothing was created in the fake home folder (so nothing in the user's real one either).
    bool HomeUntouched() const { return fs::is_empty(root / "home"); }

    fs::path root;
};

// A PNG file of width x height RGBA pixels, all of one colour.
void WritePng(const fs::path& file, int width, int height, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(rgba.data(), width, height);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Replaces the size in a PNG file's header (and its checksum), keeping the small data.
void ClaimPngSize(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    auto put = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, engine::Crc32(std::string_view(bytes).substr(12, 17)));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// ---- Command line --------------------------------------------------------------------------------

TEST_F(ProgramTest, BadValuesAreRefusedWithAMessageBeforeAnythingStarts) {
    struct Case { std::vector<std::string> args; const char* fragment; };
    const std::vector<Case> cases = {
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--screenshots", ""}, "--screenshots needs a folder"},
        {{"--size", "16384x16384"}, "from 64 to 8192"},
        {{"--size", "8193x64"}, "from 64 to 8192"},
        {{"--size", "63x720"}, "from 64 to 8192"},
        {{"--size", "1280x"}, "WIDTHxHEIGHT"},
        {{"--size", "-1280x720"}, "WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        const ChildResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_TRUE(HomeUntouched()) << "an empty --data-dir must not fall back to the user's folder";
}

// 8192 x 8192 frames take about a gigabyte: with less than twice that to spare the size is
// refused up front instead of failing half-way through an allocation.
TEST_F(ProgramTest, ASizeTooLargeForTheMemoryIsRefusedUpFront) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime does not start under an address-space limit";
    ChildOptions limited;
    limited.addressSpaceLimit = 1536ll << 20;
    const ChildResult run = RunHeadless({"--size", "8192x8192", "--frames", "1"}, limited);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("--size 8192x8192 needs about"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("MB available"), std::string::npos) << run.err;
}

// ---- Failures are not successes -----------------------------------------------------------------

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenEndsTheRunWithAnError) {
    // A folder where the first picture of the built-in player's run would go.
    fs::create_directories(root / "shots" / "01_level1_playing.png");
    const ChildResult run = RunHeadless({"--autoplay", "1", "--screenshots", (root / "shots").string()});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("screenshot not saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("01_level1_playing.png"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("autoplay completed"), std::string::npos) << run.out;
}

TEST_F(ProgramTest, APreferencesSaveThatFailsEndsWithAnErrorNotASuccess) {
    // The store cannot take its lock, so no write of the completed level can succeed.
    fs::create_directories(root / "data" / "preferences.store.lock");
    const ChildResult run = RunHeadless({"--autoplay", "1"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("could not be saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("progress of this run is lost"), std::string::npos) << run.err;
}

// ---- Content -------------------------------------------------------------------------------------

TEST_F(ProgramTest, ContentThatCouldNotBePlayedStopsTheStartNamingTheFault) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::vector<const char*> fragments;
    };
    const std::vector<Case> cases = {
        {"a solid drawing without an opaque pixel",
         [](const fs::path& assets) { WritePng(assets / "drawings/03_house_shape.png", 512, 512, 0); },
         {"03_house_shape", "no opaque pixel"}},
        {"a 1 x 1 drawing",
         [](const fs::path& assets) { WritePng(assets / "drawings/02_heart_lineart.png", 1, 1, 255); },
         {"02_heart_lineart", "1 x 1"}},
        {"a texture claiming 16384 x 16384 pixels",
         [](const fs::path& assets) { ClaimPngSize(assets / "textures/snow_normal.png", 16384, 16384); },
         {"snow_normal.png", "16384x16384 is not supported"}},
        {"a negative charge time",
         [](const fs::path& assets) {
             std::ifstream in(assets / "Resources/Config.json");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             in.close();
             const std::size_t at = text.find("\"startPeingDelay\"");
             ASSERT_NE(at, std::string::npos);
             text.replace(at, text.find(',', at) - at, "\"startPeingDelay\": -1");
             std::ofstream(assets / "Resources/Config.json", std::ios::trunc) << text;
         },
         {"startPeingDelay is -1"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "assets");
        fs::remove_all(root / "data");
        const fs::path assets = CopyAssets();
        c.spoil(assets);
        const ChildResult run = RunHeadless({"--frames", "5"}, WithAssets(assets));
        EXPECT_FALSE(run.timedOut) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.err;
        for (const char* fragment : c.fragments)
            EXPECT_NE(run.err.find(fragment), std::string::npos) << c.what << "\n" << run.err;
    }
}

// ---- Display -------------------------------------------------------------------------------------

TEST_F(ProgramTest, WithoutADisplayTheWindowIsRefusedAndHeadlessPlayIsSuggested) {
    for (const char* display : {"", ":4711"}) {
        ChildOptions options;
        options.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        if (*display == '\0')
            options.unset.insert("DISPLAY");
        else
            options.set.emplace("DISPLAY", display);
        options.timeout = std::chrono::seconds(60);
        const ChildResult run = Run({"--data-dir", (root / "data").string(), "--frames", "100000"}, options);
        EXPECT_FALSE(run.timedOut) << "an unseen window ran on (DISPLAY='" << display << "')";
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    }
}

TEST_F(ProgramTest, AnOffscreenDriverTheUserAskedForIsAllowed) {
    ChildOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.set.emplace("SDL_VIDEODRIVER", "offscreen");
    KeepGraphicsDriversLoaded(options);
    const ChildResult run = Run({"--data-dir", (root / "data").string(), "--frames", "3"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// ---- A plain start -------------------------------------------------------------------------------

TEST_F(ProgramTest, APlainStartPrintsNothingUnlessDevelopmentAsksForIt) {
    const ChildResult headless = RunHeadless({"--frames", "5"});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(headless.out, "");
    if (!kDevelopmentBuild) {
        EXPECT_EQ(headless.err, "");
    }

    backendtest::VirtualDisplay server;
    if (!server.Start()) GTEST_SKIP() << "no X server for the window start: " << server.Error();
    ChildOptions options;
    // A test machine has no sound card: the silent audio driver stands in for one, as Xvfb does
    // for the display (without any device the program rightly warns once that there is no sound).
    options.set = {{"DISPLAY", server.Display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    options.unset = {"WAYLAND_DISPLAY"};
    KeepGraphicsDriversLoaded(options);
    const ChildResult window = Run({"--data-dir", (root / "data").string(), "--frames", "10"}, options);
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(window.out, "");
    if (kDevelopmentBuild) {
        EXPECT_NE(window.err.find("renderer"), std::string::npos) << window.err;
    } else {
        EXPECT_EQ(window.err, "");
    }

    const ChildResult dev = Run({"--data-dir", (root / "data").string(), "--frames", "10", "--dev"}, options);
    EXPECT_EQ(dev.exitCode, 0) << dev.err;
    EXPECT_NE(dev.err.find("renderer"), std::string::npos) << dev.err;
    EXPECT_NE(dev.out.find("frames"), std::string::npos) << dev.out;
}
