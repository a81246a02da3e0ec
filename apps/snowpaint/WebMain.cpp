// apps/snowpaint/WebMain.cpp - the Snowpaint program in a browser page (Emscripten builds)
//
// The page (web/index.html) mounts the browser's storage at /data before this runs, packs the
// assets at /assets and passes its options as arguments: --autoplay N lets the built-in
// player complete N levels (the game keeps running afterwards), --dev is the development
// build. The frame loop runs from the browser's animation frames; main returns at once and
// everything here lives as long as the page. Hiding the page pauses the game and saves; every
// change to the player's files is copied to the browser's storage after the frame that made it.
// The page learns the game's state through Module.onGameStatus.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/backend/EngineHost.h"
#include "engine/backend/WebBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferencesStore.h"
#include "game/Config.h"
#include "game/Progress.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scene/GameScene.h"
#include "game/ui/DeveloperTools.h"
#include "nativeplugin/PluginHost.h"

// ---- Page side -----------------------------------------------------------------------------------

// The game's state for the page (and the browser test).
EM_JS(void, snowpaint_publish_status, (int level, int completed, int finished, int failed, const char* failure,
                                        double frameMs, double frameMedianMs, double frames, int width, int height,
                                        int paused), {
    if (Module.onGameStatus)
        Module.onGameStatus({level: level, levelsCompleted: completed, finished: !!finished, failed: !!failed,
                             failure: UTF8ToString(failure), frameMs: frameMs, frameMedianMs: frameMedianMs, frames: frames,
                             width: width, height: height, paused: !!paused});
});

namespace {

// ---- Game --------------------------------------------------------------------------------------

// Everything the running page keeps.
struct WebGame {
    std::unique_ptr<engine::ScopedJavaHost> plugin;
    std::unique_ptr<engine::WebBackend> page;
    std::unique_ptr<engine::EngineHost> host;
    Snowpaint::AutoPlayer* player = nullptr;
    uint64_t syncedChanges = 0;          // DataFile::ChangeCount() at the last copy to storage
    double frames = 0.0;
};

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

// Pauses the game and saves while the page is away.
void WatchFocus() {
    auto away = [](bool isAway) {
        engine::Time::SetTimeScale(isAway ? 0.0f : 1.0f);
        if (isAway) engine::PreferencesStore::SaveSoon();
    };
    engine::Application::OnFocusChanged += [away](bool focused) { away(!focused); };
    engine::Application::OnPauseChanged += [away](bool paused) { away(paused || !engine::Application::IsFocused()); };
}

// After every frame: new file changes go to storage; the page hears the state now and then.
void AfterFrame(WebGame& game) {
    game.frames += 1.0;
    const uint64_t changes = engine::DataFile::ChangeCount();
    if (changes != game.syncedChanges) {
        game.syncedChanges = changes;
        engine::WebBackend::SyncStorage();
    }
    if (static_cast<long long>(game.frames) % 15 != 0) return;
    Snowpaint::AutoPlayer* player = game.player;
    snowpaint_publish_status(Snowpaint::Data::Progress::Level(), player ? player->LevelsCompleted() : 0,
                             player && player->Finished(), player && player->Failed(),
                             player && player->Failed() ? player->Failure().c_str() : "",
                             game.page->AverageFrameMilliseconds(), game.page->MedianFrameMilliseconds(),
                             game.frames, game.page->PixelWidth(),
                             game.page->PixelHeight(), engine::Application::IsPaused());
}

// A whole number from 1 to 1000, or 0.
int ParseLevels(const char* text) {
    if (text == nullptr || std::strlen(text) == 0 || std::strlen(text) > 4) return 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return 0;
    const int value = std::atoi(text);
    return value >= 1 && value <= 1000 ? value : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int autoplay = 0;
    bool dev = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--autoplay") == 0 && i + 1 < argc) autoplay = ParseLevels(argv[++i]);
        else if (std::strcmp(argv[i], "--dev") == 0) dev = true;
    }
    try {
        engine::DataFolders::SetReadOnlyDataFolder("/assets");
        engine::DataFolders::SetPlayerDataFolder("/data");
        if (dev) engine::Log::SetDevelopmentBuild(true);
        static WebGame game;
        Snowpaint::Configuration::Config::Init();
        // The plugin stand-in keeps its files in /data too; its callbacks come through the
        // main-thread queue (no threads here).
        game.plugin = std::make_unique<engine::ScopedJavaHost>(std::make_shared<nativeplugin::PluginHost>());
        game.page = std::make_unique<engine::WebBackend>();
        game.host = std::make_unique<engine::EngineHost>(*game.page, engine::EngineHostOptions{.threadCount = 1});
        WatchFocus();
        game.page->onHidden = [] {
            engine::PreferencesStore::Save();
            engine::WebBackend::SyncStorage();
        };
        const Snowpaint::GameSceneParts parts = Snowpaint::BuildGameScene();
        if (dev) Snowpaint::InstallDeveloperTools(parts.snow);
        if (autoplay > 0) game.player = AddAutoPlayer(parts, autoplay);
        game.page->RunFrameLoop(*game.host, [] { AfterFrame(game); });
        std::printf("snowpaint: running in the page%s\n", autoplay > 0 ? " with the built-in player" : "");
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "snowpaint: %s\n", failure.what());
        EM_ASM({ if (Module.onFailure) Module.onFailure(UTF8ToString($0)); }, failure.what());
        return 1;
    }
}
