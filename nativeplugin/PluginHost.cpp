// nativeplugin/PluginHost.cpp - opening the registered classes of the desktop plugin

#include "nativeplugin/PluginHost.h"

#include "engine/platform/DataFolders.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

PluginHost::PluginHost() : PluginHost(engine::DataFolders::PlayerDataFolder()) {}

// Creates the folder, starts the thread and makes every registered class. A folder that cannot
// be made does not stop the host: each class reports the files it then cannot write.
PluginHost::PluginHost(std::filesystem::path dataFolder)
    : thread(std::make_shared<CallbackThread>()), context(std::move(dataFolder), thread) {
    std::error_code error;
    std::filesystem::create_directories(context.DataFolder(), error);
    for (const PluginClassRegistry::Entry& entry : PluginClassRegistry::Entries())
        classes.emplace(entry.name, entry.factory(context));
}

// Stops the plugin thread before the classes go, so no callback outlives the host.
PluginHost::~PluginHost() {
    thread->Stop();
}

// The class called name, or nullptr.
std::shared_ptr<engine::JavaClassEndpoint> PluginHost::FindClass(const std::string& name) {
    auto found = classes.find(name);
    return found != classes.end() ? found->second : nullptr;
}

}  // namespace nativeplugin
