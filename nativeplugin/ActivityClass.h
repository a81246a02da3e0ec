// nativeplugin/ActivityClass.h - the desktop activity class
//
// Answers "com.zucore.ZuActivity.ZuActivity":
//   ZuActivityShowToast(text)                   a toast over the game (ActivityOverlay)
//   ZuActivityShowPopup(title, message, cancelable, labels[3], positive, negative, neutral, bold)
//                                               a modal dialog; each tap calls its proxy
//   ZuActivitySetCallbackChangeVisibleState(p)  p hears true when the window is shown and
//                                               focused again, false when it loses focus or is
//                                               minimised (the headless backend's scripted
//                                               focus and minimise count the same); one proxy,
//                                               a new one replaces the old
//   ZuActivityIsNeedToUpdate()                  true when a version file an installer left
//                                               names a newer version than the program's
//   ZuActivitySetCallbackMemoryWarning(p)       p hears a call at each low-memory episode
//                                               (MemoryPressureWatcher, started on first use)
//   ZuActivitySetDebugEnable(flag)              the plugin's own debug messages
// Every proxy is called on the plugin thread; the overlay is touched only on the main thread
// (engine::MainThreadQueue). The version file is "latest-version" in the read-only data folder:
// one line such as "0.2.0"; no file, or one that does not read as a version, means no update.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/java/JavaProxy.h"
#include "nativeplugin/MemoryPressureWatcher.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class ActivityClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuActivity.ZuActivity";
    static constexpr const char* kVersionFileName = "latest-version";

    struct Options {
        std::filesystem::path versionFile;                  // empty: the read-only data folder's
        MemoryPressureWatcher::Options memory;              // the watcher's source and pace
    };

    explicit ActivityClass(const PluginContext& context);
    ActivityClass(const PluginContext& context, Options options);
    ~ActivityClass() override;

    // Whether the version text names a newer version than current ("0.10.0" > "0.9.1");
    // nullopt when either is not a dotted list of numbers.
    static std::optional<bool> IsNewer(const std::string& latest, const std::string& current);
    bool DebugEnabled() const;                              // the plugin's debug switch
    bool IsVisible() const;                                 // what the proxy last heard

private:
    void ShowToast(const std::optional<std::string>& text);
    void ShowPopup(const engine::JavaArgs& arguments);
    void SetVisibilityCallback(std::shared_ptr<engine::JavaProxy> proxy);
    bool IsNeedToUpdate() const;
    void SetMemoryCallback(std::shared_ptr<engine::JavaProxy> proxy);

    void OnFocusChanged(bool focused);                      // the window's focus (main thread)
    void OnPauseChanged(bool paused);                       // minimised or restored (main thread)
    void ReportVisibility();                                // tells the proxy of a change

    Options options;
    mutable std::mutex stateMutex;                          // guards the members below
    bool debugEnabled = false;
    bool focused = true;                                    // the window has focus
    bool paused = false;                                    // the window is minimised
    bool visible = true;                                    // last reported to the proxy
    std::shared_ptr<engine::JavaProxy> visibilityProxy;
    std::shared_ptr<engine::JavaProxy> memoryProxy;
    std::unique_ptr<MemoryPressureWatcher> memoryWatcher;   // made with the first memory proxy
};

}  // namespace nativeplugin
