// nativeplugin/PluginHost.h - the desktop answer to the native plugin's classes
//
// A host opens every registered plugin class (PluginClassRegistry.h) over one player data
// folder and one plugin thread. Install it in the bridge at start-up:
//
//     engine::JavaBridge::Install(std::make_shared<nativeplugin::PluginHost>());
//
// Calls from the game run synchronously on the caller's thread and return their results;
// callbacks into proxies are posted to the host's own thread, as on a phone. Destroying the
// host drops callbacks that have not started and joins its thread.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/java/JavaClassProvider.h"
#include "nativeplugin/CallbackThread.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class PluginHost : public engine::JavaClassProvider {
public:
    // A host over the player's data folder (engine::DataFolders::PlayerDataFolder()).
    PluginHost();
    // A host over another folder (tests, tools); it is created when missing.
    explicit PluginHost(std::filesystem::path dataFolder);
    ~PluginHost() override;
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    std::shared_ptr<engine::JavaClassEndpoint> FindClass(const std::string& name) override;

    const std::filesystem::path& DataFolder() const { return context.DataFolder(); }
    std::thread::id ThreadId() const { return thread->Id(); }  // the plugin thread
    // Blocks until every callback posted so far has run (not from the plugin thread).
    void WaitIdle() { thread->WaitIdle(); }

private:
    std::shared_ptr<CallbackThread> thread;                          // made first, joined last
    PluginContext context;                                           // handed to every class
    std::map<std::string, std::shared_ptr<PluginClass>> classes;     // by full Java name
};

}  // namespace nativeplugin
