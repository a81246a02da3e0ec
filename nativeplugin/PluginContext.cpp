// nativeplugin/PluginContext.cpp - posting calls into proxies to the plugin thread

#include "nativeplugin/PluginContext.h"

namespace nativeplugin {

// Calls the proxy's "OnCallback" on the plugin thread.
void PluginContext::CallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs arguments) const {
    if (!proxy) return;
    thread->Post([proxy, arguments = std::move(arguments)] { proxy->Invoke("OnCallback", arguments); });
}

}  // namespace nativeplugin
