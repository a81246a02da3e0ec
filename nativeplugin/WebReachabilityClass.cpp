// nativeplugin/WebReachabilityClass.cpp - reachability from the browser's online state
#include "nativeplugin/WebReachabilityClass.h"

#include <emscripten.h>

#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(WebReachabilityClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

// The class the page's events reach (a page has one plugin host; the newest class wins).
WebReachabilityClass* listening = nullptr;

// 1 while the browser says it is online.
EM_JS(int, snowpaint_page_online, (), { return navigator.onLine ? 1 : 0; });

// Listens once to the window's online and offline events.
EM_JS(void, snowpaint_watch_page_online, (), {
    if (Module.snowpaintWatchingOnline) return;
    Module.snowpaintWatchingOnline = true;
    var changed = function() { _snowpaint_page_online_changed(); };
    window.addEventListener('online', changed);
    window.addEventListener('offline', changed);
});

}  // namespace

extern "C" {
// The page's online state changed.
EMSCRIPTEN_KEEPALIVE void snowpaint_page_online_changed() {
    if (listening != nullptr) listening->OnPageOnlineChanged();
}
}

// The two methods of the class.
WebReachabilityClass::WebReachabilityClass(const PluginContext& context) : PluginClass(kClassName, context) {
    AddMethod("ZuNetworkReachabilityInit", JavaResult::Void, {JavaType::Proxy}, [this](const engine::JavaArgs& a) {
        Init(engine::UnboxProxy(a[0]));
        return runtime::Value();
    });
    AddMethod("ZuNetworkReachabilityNetworkStatus", JavaResult::Int, {}, [](const engine::JavaArgs&) {
        return runtime::Value(CurrentStatus());
    });
}

// The page's events no longer reach a class that is gone.
WebReachabilityClass::~WebReachabilityClass() {
    if (listening == this) listening = nullptr;
}

// The newest proxy hears the changes.
void WebReachabilityClass::Init(const std::shared_ptr<engine::JavaProxy>& proxy) {
    listener = proxy;
    reportedStatus = CurrentStatus();
    listening = this;
    snowpaint_watch_page_online();
}

// Online: a local network (2); offline: not reachable (0).
int32_t WebReachabilityClass::CurrentStatus() { return snowpaint_page_online() != 0 ? 2 : 0; }

// One callback per new status, through the plugin's callback path.
void WebReachabilityClass::OnPageOnlineChanged() {
    const int32_t status = CurrentStatus();
    if (status == reportedStatus) return;
    reportedStatus = status;
    Context().CallBack(listener, {runtime::Value(status)});
}

}  // namespace nativeplugin
