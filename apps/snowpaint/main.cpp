// apps/snowpaint/main.cpp - the Snowpaint program: picks a backend, loads the tuning asset,
// builds the level scene and runs the frame loop
//
// Without flags a window opens and the stored level is played; Escape quits, losing focus or
// minimising pauses (time scale 0) and saves the preferences. --headless runs without a display
// (fixed 60 Hz steps); --autoplay N lets the built-in player complete N levels through the real
// pointer path and then exits (non-zero when a level does not complete); --screenshots DIR saves
// PNG pictures of chosen moments; --mute silences the run and --record-audio FILE writes a
// headless run's sound to a WAV file. Run with --help for every flag.
//
// Exit codes: 0 when the run ended as asked; 2 for a bad command line (an unknown flag, an
// empty folder, a size out of range or too large for the memory); 1 when the run failed: no
// display for a window, content that does not load, a screenshot or the player's data that
// could not be written, or autoplay that did not finish. A plain start prints nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "apps/snowpaint/GamesServiceLink.h"
#include "engine/audio/AudioOutput.h"
#include "engine/backend/EngineHost.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferencesStore.h"
#include "framework/core/BuildInfo.h"
#include "framework/storage/GUIDMapper.h"
#include "framework/device/ZuSplashScreen.h"
#include "game/Config.h"
#include "game/Progress.h"
#include "engine/graphics/FrameProbe.h"
#include "engine/graphics/SpanKernels.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scene/GameScene.h"
#include "game/ui/DeveloperTools.h"
#include "game/ui/SoundSwitch.h"
#include "nativeplugin/ActivityOverlay.h"
#include "nativeplugin/PluginHost.h"
#include "runtime/Errors.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- Flags ---------------------------------------------------------------------------------------

struct Flags {
    bool headless = false;
    int autoplay = 0;                     // levels for the built-in player (0: a person plays)
    std::string screenshots;              // folder for PNG pictures (empty: none)
    std::string dataDir;                  // player's data folder (empty: env or the user's folder)
    bool dev = false;                     // development build flag
    int width = 1280;
    int height = 720;
    int threads = 0;                      // renderer threads (0: min(4, cores))
    long long frames = 0;                 // stop after this many frames (0: no limit)
    bool mute = false;                    // no sound this run
    std::string recordAudio;              // WAV file of the mixed sound (headless only)
    bool showAchievements = false;        // open the games service's achievements at start
    bool showLeaderboard = false;         // open the games service's leaderboard at start
};

const char* kHelp =
    "Usage: snowpaint [flags]\n"
    "  --headless          run without a display (fixed 60 Hz frames, no window)\n"
    "  --autoplay N        the built-in player completes N levels, then the program exits\n"
    "                      (exit code 1 when a level does not complete in time)\n"
    "  --screenshots DIR   write PNG pictures of the playing field and the result popup to DIR\n"
    "  --data-dir DIR      keep the player's data (stored level) in DIR; the environment\n"
    "                      variable SNOWPAINT_DATA_DIR does the same; default: the user's data folder\n"
    "  --dev               development build: the developer menu (DEV button), the debug overlay\n"
    "                      (F3 or right click), log messages, memory and timing printed at exit\n"
    "  --size WxH          window or frame size in pixels, 64 to 8192 a side (default 1280x720);\n"
    "                      sizes whose frame buffers would not fit in half the free memory are refused\n"
    "  --threads N         renderer threads (default: min(4, cores))\n"
    "  --frames N          stop after N frames (headless without --autoplay: 300 by default)\n"
    "  --mute              no sound this run (the stored sound switch is kept)\n"
    "  --record-audio FILE with --headless: write the mixed sound of the run to a WAV file\n"
    "  --show-achievements open the games service's achievements once signed in\n"
    "  --show-leaderboard  open the games service's leaderboard once signed in\n"
    "  --help              this text\n";

constexpr long long kMinSide = 64;               // smallest frame side, pixels
constexpr long long kMaxSide = 8192;             // largest frame side, pixels
constexpr long long kFrameBytesPerPixel = 16;    // colour, depth and the window's copy, with room

// Megabytes this process may still take: the free memory, or its address-space limit if lower.
long long AvailableMegabytes() {
    long long available = -1;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);)
        if (line.rfind("MemAvailable:", 0) == 0) available = std::strtoll(line.c_str() + 13, nullptr, 10) / 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const long long capped = static_cast<long long>(limit.rlim_cur / (1024 * 1024));
        available = available < 0 ? capped : std::min(available, capped);
    }
    return available;
}

// Empty when width x height frames fit in half the memory available, else why not.
std::string FrameMemoryRefusal(long long width, long long height) {
    const long long needed = width * height * kFrameBytesPerPixel / (1024 * 1024);
    const long long available = AvailableMegabytes();
    if (available < 0 || needed * 2 <= available) return {};
    return "--size " + std::to_string(width) + "x" + std::to_string(height) + " needs about " + std::to_string(needed) +
           " MB of memory for its frames, more than half of the " + std::to_string(available) +
           " MB available; choose a smaller size";
}

// A positive whole number, or nothing.
std::optional<long long> ParseCount(const std::string& text, long long max) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long value = std::stoll(text);
    if (value < 1 || value > max) return std::nullopt;
    return value;
}

// Parses argv; false with a message in `error` when a flag is unknown or its value is bad.
bool ParseFlags(int argc, char** argv, Flags& flags, bool& help, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            help = true;
        } else if (flag == "--headless") {
            flags.headless = true;
        } else if (flag == "--dev") {
            flags.dev = true;
        } else if (flag == "--show-achievements") {
            flags.showAchievements = true;
        } else if (flag == "--show-leaderboard") {
            flags.showLeaderboard = true;
        } else if (flag == "--autoplay") {
            if (!value(text)) return false;
            auto n = ParseCount(text, 100000);
            if (!n) return error = "--autoplay needs a number of levels from 1, not '" + text + "'", false;
            flags.autoplay = static_cast<int>(*n);
        } else if (flag == "--threads") {
            if (!value(text)) return false;
            auto n = ParseCount(text, 256);
            if (!n) return error = "--threads needs a number from 1 to 256, not '" + text + "'", false;
            flags.threads = static_cast<int>(*n);
        } else if (flag == "--frames") {
            if (!value(text)) return false;
            auto n = ParseCount(text, 1000000000LL);
            if (!n) return error = "--frames needs a number of frames from 1, not '" + text + "'", false;
            flags.frames = *n;
        } else if (flag == "--size") {
            if (!value(text)) return false;
            const size_t x = text.find('x');
            auto w = x == std::string::npos ? std::nullopt : ParseCount(text.substr(0, x), kMaxSide);
            auto h = x == std::string::npos ? std::nullopt : ParseCount(text.substr(x + 1), kMaxSide);
            if (!w || !h || *w < kMinSide || *h < kMinSide)
                return error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + ", not '" + text + "'",
                       false;
            if (std::string refusal = FrameMemoryRefusal(*w, *h); !refusal.empty()) return error = refusal, false;
            flags.width = static_cast<int>(*w);
            flags.height = static_cast<int>(*h);
        } else if (flag == "--screenshots") {
            if (!value(flags.screenshots)) return false;
            // An empty value would quietly mean "no pictures".
            if (flags.screenshots.empty()) return error = "--screenshots needs a folder, not an empty value", false;
        } else if (flag == "--data-dir") {
            if (!value(flags.dataDir)) return false;
            // An empty value would quietly mean the player's own folder.
            if (flags.dataDir.empty()) return error = "--data-dir needs a folder, not an empty value", false;
        } else if (flag == "--mute") {
            flags.mute = true;
        } else if (flag == "--record-audio") {
            if (!value(flags.recordAudio)) return false;
        } else {
            error = "unknown flag '" + flag + "' (see --help)";
            return false;
        }
    }
    if (!flags.recordAudio.empty() && !flags.headless)
        return error = "--record-audio needs --headless (a window plays its sound on the device)", false;
    return true;
}

// ---- Measurements --------------------------------------------------------------------------------

// A "VmRSS:"-style line of /proc/self/status in megabytes (0 when unavailable).
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) != 0) continue;
        return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    }
    return 0.0;
}

// ---- Run -----------------------------------------------------------------------------------------

// Pauses the game and saves the player's data while the window is away.
void WatchFocus() {
    auto away = [](bool isAway) {
        engine::Time::SetTimeScale(isAway ? 0.0f : 1.0f);
        if (isAway) engine::PreferencesStore::SaveSoon();
    };
    engine::Application::OnFocusChanged += [away](bool focused) { away(!focused); };
    engine::Application::OnPauseChanged += [away](bool paused) { away(paused || !engine::Application::IsFocused()); };
}

// The built-in player, wired to the scene's parts.
Snowpaint::AutoPlayer* AddAutoPlayer(const Snowpaint::GameSceneParts& parts, int levels) {
    engine::SceneObject* object = engine::SceneObject::Create("AutoPlayer");
    auto* player = object->AddComponent<Snowpaint::AutoPlayer>();
    player->snow = parts.snow;
    player->crosshair = parts.crosshair.crosshair;
    player->levelPanel = parts.levelPanel.panel;
    player->resultPopup = parts.resultPopup.popup;
    player->camera = parts.camera;
    player->levelsToPlay = levels;
    return player;
}

int Run(const Flags& flags, Clock::time_point started) {
    if (!flags.dataDir.empty()) engine::DataFolders::SetPlayerDataFolder(flags.dataDir);
    // One running copy per data folder: a second one would save over the first one's progress.
    // The lock is held until the process ends (the kernel drops it, also after a crash).
    static engine::DataFolderLock folderLock;
    const std::filesystem::path dataFolder = engine::DataFolders::PlayerDataFolder();
    const engine::DataFolderLock::Status lockStatus = folderLock.Acquire(dataFolder);
    if (lockStatus == engine::DataFolderLock::Status::HeldElsewhere) {
        const pid_t holder = folderLock.HolderProcess();
        const std::string who = holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string();
        std::fprintf(stderr, "snowpaint: another copy of Snowpaint%s is using the data folder %s; quit it first, "
                     "or give this copy its own folder with --data-dir\n", who.c_str(), dataFolder.c_str());
        return 1;
    }
    if (lockStatus == engine::DataFolderLock::Status::Failed)
        engine::Log::Warning("Cannot lock the data folder (" + folderLock.Message() + "); another copy could use it too.");
    if (flags.dev) engine::Log::SetDevelopmentBuild(true);
    if (!flags.screenshots.empty()) std::filesystem::create_directories(flags.screenshots);
    const int threads = flags.threads > 0 ? flags.threads
                                          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);

    // Load-time hooks: the tuning asset, then the GUID map of the shipped assets.
    Snowpaint::Configuration::Config::Init();
    GUIDMapper::RuntimeInitialize();
    // The desktop answer to the native plugin: analytics and the other device classes log and
    // keep their state in the player's data folder, and call back on their own thread.
    engine::ScopedJavaHost plugin(std::make_shared<nativeplugin::PluginHost>());

    std::unique_ptr<engine::HeadlessBackend> headless;
    std::unique_ptr<engine::WindowBackend> window;
    std::unique_ptr<engine::EngineHost> windowHost;
    if (flags.headless) {
        headless = std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessOptions{.width = flags.width, .height = flags.height, .threadCount = threads});
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxHeadless);
    } else {
        window = std::make_unique<engine::WindowBackend>(
            engine::WindowOptions{.width = flags.width, .height = flags.height});
        windowHost = std::make_unique<engine::EngineHost>(*window, engine::EngineHostOptions{.threadCount = threads});
    }
    engine::EngineHost& host = headless ? headless->Host() : *windowHost;

    // Sound: the device in a window; headless, mixed at every frame's end and heard only in a
    // recording. Focus loss pauses it with the game.
    engine::AudioOutput audio({.useDevice = !flags.headless});
    if (flags.mute) Snowpaint::SoundSwitch::MuteForThisRun();
    if (!flags.recordAudio.empty()) {
        std::string audioError;
        if (!audio.StartRecording(flags.recordAudio, audioError)) throw runtime::IOError("--record-audio: " + audioError);
    }

    WatchFocus();
    // The loading screen: the splash that best fits the window, on screen while the scene is built.
    ZuSplashScreen::Show();
    host.RunFrame();
    const Snowpaint::GameSceneParts parts = Snowpaint::BuildGameScene();
    ZuSplashScreen::Hide();
    // Every drawing is checked now, so a bad one stops the start rather than a later level.
    parts.snow->CheckDrawings();
    if (flags.dev) Snowpaint::InstallDeveloperTools(parts.snow);   // the DEV button and the F3 overlay
    // The desktop games service: achievements, the stars leaderboard and the saved game.
    auto* games = engine::SceneObject::Create("GamesServiceLink")->AddComponent<Snowpaint::GamesServiceLink>();
    games->resultPopup = parts.resultPopup.popup;
    games->input = parts.input;
    games->showAchievementsAtStart = flags.showAchievements;
    games->showLeaderboardAtStart = flags.showLeaderboard;
    Snowpaint::AutoPlayer* player = flags.autoplay > 0 ? AddAutoPlayer(parts, flags.autoplay) : nullptr;
    int shot = 0;
    bool screenshotFailed = false;
    // A picture that cannot be written ends the run: the caller asked for the pictures.
    auto save = [&](const std::string& moment) {
        if (flags.screenshots.empty() || screenshotFailed) return;
        char name[64];
        std::snprintf(name, sizeof name, "%02d_level%d_%s.png", ++shot, Snowpaint::Data::Progress::Level() + 1,
                      moment.c_str());
        const std::string path = (std::filesystem::path(flags.screenshots) / name).string();
        try {
            engine::HeadlessBackend::SaveTexture(engine::Graphics::Screen(), path);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "snowpaint: screenshot not saved: %s\n", failure.what());
            screenshotFailed = true;
            return;
        }
        std::printf("snowpaint: saved %s\n", path.c_str());
    };
    if (player) player->onMoment += save;

    // A developer run reports the distribution of its frame times at exit.
    std::unique_ptr<engine::FrameProbe> probe = flags.dev ? std::make_unique<engine::FrameProbe>() : nullptr;
    const long long frameLimit = flags.frames > 0 ? flags.frames : (flags.headless && !player ? 300 : 0);
    double firstFrameMs = -1.0;
    long long frames = 0;
    const Clock::time_point loopStart = Clock::now();
    while (!host.ShouldStop()) {
        host.RunFrame();
        ++frames;
        if (firstFrameMs < 0.0)
            firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // Escape closes an open system dialog first (the activity overlay); otherwise it quits.
        if (engine::Input::KeyDown(engine::KeyCode::Escape) && !nativeplugin::ActivityOverlay::TakesEscape())
            engine::Application::Quit();
        if (player && (player->Finished() || player->Failed())) break;
        if (frameLimit > 0 && frames >= frameLimit) break;
        if (!player && !flags.screenshots.empty() && frames == 30) save("start");
        if (screenshotFailed) break;
    }
    const double loopSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    // A store that cannot be written loses the levels played in this run: never a success.
    const bool saved = engine::PreferencesStore::Save();
    if (!flags.recordAudio.empty()) {
        std::string audioError;
        if (!audio.StopRecording(audioError)) throw runtime::IOError("--record-audio: " + audioError);
        std::printf("snowpaint: recorded %.1f s of sound to %s\n",
                    static_cast<double>(audio.RenderedFrames()) / audio.SampleRate(), flags.recordAudio.c_str());
    }

    if (flags.dev) {
        std::printf("snowpaint: %lld frames, %.2f ms per frame, first frame after %.0f ms, "
                    "resident memory %.1f MB (peak %.1f MB), %d renderer threads, %s pixel kernels\n",
                    frames, frames > 0 ? loopSeconds * 1000.0 / static_cast<double>(frames) : 0.0, firstFrameMs,
                    StatusMegabytes("VmRSS:"), StatusMegabytes("VmHWM:"), threads,
                    engine::spanfill::SimdLevelName(engine::spanfill::ActiveSpanKernels().level));
        const engine::FrameSummary times = probe->Summarize();
        std::printf("snowpaint: frame times over %zu frames: median %.2f ms, p99 %.2f ms, max %.2f ms; "
                    "worst frame: update %.2f, cameras %.2f, canvases %.2f, present %.2f ms\n",
                    times.frames, times.median, times.p99, times.max, times.worst.update, times.worst.cameras,
                    times.worst.canvases, times.worst.present);
        std::printf("snowpaint: build %s, revision %s\n", BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey).c_str(), BuildInfo::GetInfoByKey("Revision").c_str());
    }
    if (!saved) {
        std::fprintf(stderr, "snowpaint: the player's data could not be saved to %s; the progress of this run is lost\n",
                     engine::PreferencesStore::FilePath().string().c_str());
        return 1;
    }
    if (screenshotFailed) return 1;
    if (player && player->Failed()) {
        std::fprintf(stderr, "snowpaint: autoplay failed: %s\n", player->Failure().c_str());
        return 1;
    }
    if (player && !player->Finished()) {
        std::fprintf(stderr, "snowpaint: autoplay stopped after %d of %d levels\n", player->LevelsCompleted(),
                     flags.autoplay);
        return 1;
    }
    if (player) std::printf("snowpaint: autoplay completed %d levels\n", player->LevelsCompleted());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    Flags flags;
    bool help = false;
    std::string error;
    if (!ParseFlags(argc, argv, flags, help, error)) {
        std::fprintf(stderr, "snowpaint: %s\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    try {
        return Run(flags, started);
    } catch (const runtime::NotSupportedError& failure) {
        std::fprintf(stderr,
                     "snowpaint: cannot open a window: %s\n"
                     "snowpaint: to play without a display, run with --headless (for example: snowpaint --headless "
                     "--autoplay 3 --screenshots DIR)\n",
                     failure.what());
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "snowpaint: %s\n", failure.what());
        return 1;
    }
}
