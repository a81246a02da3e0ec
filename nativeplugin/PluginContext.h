// nativeplugin/PluginContext.h - what a desktop plugin class gets from its host
//
// The player's data folder (where classes keep their files) and the plugin thread (where every
// call back into a proxy runs, never on the caller's thread). A context is a cheap value that
// shares the host's thread, so a class never outlives what it posts to.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/java/JavaProxy.h"
#include "nativeplugin/CallbackThread.h"

namespace nativeplugin {

class PluginContext {
public:
    PluginContext(std::filesystem::path dataFolder, std::shared_ptr<CallbackThread> thread)
        : dataFolder(std::move(dataFolder)), thread(std::move(thread)) {}

    const std::filesystem::path& DataFolder() const { return dataFolder; }  // the player's data
    CallbackThread& Thread() const { return *thread; }                      // the plugin thread

    // Runs work on the plugin thread, later.
    void Post(std::function<void()> work) const { thread->Post(std::move(work)); }
    // Calls the proxy's "OnCallback" with arguments on the plugin thread; a null proxy is skipped.
    void CallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs arguments) const;

private:
    std::filesystem::path dataFolder;           // the player's data folder
    std::shared_ptr<CallbackThread> thread;     // shared with the host
};

}  // namespace nativeplugin
