// framework/device/ZuActivity.cpp - argument lists of the activity plugin calls
#include "framework/device/ZuActivity.h"

#include <array>
#include <memory>

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/core/CustomDebug.h"

namespace {

using Plugin = ZuAndroidJavaSingletone<ZuActivity>;
constexpr size_t kButtonSlots = 3;   // one per ButtonIndex member

}  // namespace

// One boolean result per read; nothing is cached.
bool ZuActivity::IsNeedUpdate() { return Plugin::CallStatic<bool>(METHOD_IS_NEED_TO_UPDATE, {}); }

// The one face of the slot.
ZuActivity::VisibleStateEvent& ZuActivity::OnChangeVisibleState() { return visibleStateEvent; }

// The plugin keeps one visibility callback, so a fresh proxy is only needed when the slot was
// empty; it is registered before the subscriber is added, as the plugin may answer at once.
ZuActivity::VisibleStateEvent& ZuActivity::VisibleStateEvent::operator+=(const runtime::Action<bool>& subscriber) {
    if (!callbackChangeVisibleState) {
        auto proxy = ZuAndroidJavaCallback::ProxyCallback(runtime::Action<bool>(&ZuActivity::InvokeOnChangeVisibleState),
                                                          -1.0f);
        Plugin::CallStatic(METHOD_CALLBACK_CHANGE_VISIBLE_STATE, {engine::BoxProxy(proxy)});
    }
    callbackChangeVisibleState += subscriber;
    return *this;
}

// Only the subscriber list changes.
ZuActivity::VisibleStateEvent& ZuActivity::VisibleStateEvent::operator-=(const runtime::Action<bool>& subscriber) {
    callbackChangeVisibleState -= subscriber;
    return *this;
}

// The plugin's debug switch.
void ZuActivity::SetDebugEnable(bool value) { Plugin::CallStatic(METHOD_DEBUG_ENABLE, {runtime::Value(value)}); }

// The text as given.
void ZuActivity::ShowToast(const std::string& text) { Plugin::CallStatic(METHOD_SHOW_TOAST, {runtime::Value(text)}); }

// Eight arguments: title, message, isCancelable, the three labels ("" where no button), the
// positive, negative and neutral proxies (null where no button), isBoldAcceptButton. A button
// of an unknown index is skipped; a later button of the same index replaces an earlier one.
void ZuActivity::ShowPopup(const std::string& title, const std::string& message, bool isCancelable,
                           const std::vector<ZuAndroidButtonOnPopup>* buttons, bool isBoldAcceptButton) {
    CustomDebug::Log("ShowPopup " + title + ": " + message);
    std::vector<std::string> labels(kButtonSlots);
    std::array<ZuAndroidJavaCallback::Proxy, kButtonSlots> proxies{};
    if (buttons != nullptr) {
        for (const ZuAndroidButtonOnPopup& button : *buttons) {
            const auto slot = static_cast<int32_t>(button.index);
            if (slot < 0 || slot >= static_cast<int32_t>(kButtonSlots)) continue;
            proxies[static_cast<size_t>(slot)] = ZuAndroidJavaCallback::ProxyCallback(button.clickCallback, -1.0f);
            labels[static_cast<size_t>(slot)] = button.label;
        }
    }
    Plugin::CallStatic(METHOD_SHOW_POPUP,
                       {runtime::Value(title), runtime::Value(message), runtime::Value(isCancelable),
                        engine::BoxStringArray(labels), engine::BoxProxy(proxies[0]), engine::BoxProxy(proxies[1]),
                        engine::BoxProxy(proxies[2]), runtime::Value(isBoldAcceptButton)});
}

// Runs on the plugin's thread.
void ZuActivity::InvokeOnChangeVisibleState(bool isVisible) {
    if (callbackChangeVisibleState) callbackChangeVisibleState(isVisible);
}
