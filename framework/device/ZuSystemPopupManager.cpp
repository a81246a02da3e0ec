// framework/device/ZuSystemPopupManager.cpp - state checks of the system popups
#include "framework/device/ZuSystemPopupManager.h"

#include "runtime/Errors.h"
#include "runtime/Guid.h"

// Later calls change nothing.
void ZuSystemPopupManager::Initialize(std::shared_ptr<ILocalizationManager> manager) {
    if (initialized) return;
    localizationManager = std::move(manager);
    initialized = true;
}

// Validates the state; there is no native popup to show.
void ZuSystemPopupManager::ShowPopupWithoutButtons(const std::string& /*title*/, const std::string& /*message*/) {
    CheckInitialization();
}

// Validates the state.
void ZuSystemPopupManager::HidePopupWithoutButtons() { CheckInitialization(); }

// Validates the state.
void ZuSystemPopupManager::ShowPopUp(const std::string& /*title*/, const std::string& /*message*/,
                                     const std::string& /*buttonTitle*/, const runtime::Action<>& /*callback*/) {
    CheckInitialization();
}

// Validates the state.
void ZuSystemPopupManager::ShowPopUpWithTwoButtons(const std::string& /*title*/, const std::string& /*message*/,
                                                   const std::string& /*firstButtonTitle*/,
                                                   const std::string& /*secondButtonTitle*/,
                                                   const runtime::Action<>& /*firstButtonCallback*/,
                                                   const runtime::Action<>& /*secondButtonCallback*/,
                                                   bool /*isVerticalLayout*/) {
    CheckInitialization();
}

// Throws the module's own message.
void ZuSystemPopupManager::CheckInitialization() {
    if (!initialized) throw runtime::InvalidOperationError(NoLocalizationManagerText);
}

// Translated when a translator was given.
std::string ZuSystemPopupManager::CheckText(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::string();
    return localizationManager ? localizationManager->LocalizedStringOrSource(*value) : *value;
}

// Every call files the callback under a fresh name, so two calls give two names.
std::string ZuSystemPopupManager::CheckCallback(const runtime::Action<>& callback) {
    if (!callback) return std::string();
    std::string name = runtime::Guid::NewGuid().ToString();
    sendersCallback[name] = callback;
    return name;
}

// The entry is taken out before the callback runs, so a callback that shows another popup (or
// a repeated answer) never finds it again.
void ZuSystemPopupManager::PopUpManagerCallback(const std::optional<std::string>& callbackName) {
    if (!callbackName || callbackName->empty()) return;
    auto found = sendersCallback.find(*callbackName);
    if (found == sendersCallback.end()) return;
    runtime::Action<> callback = found->second;
    sendersCallback.erase(found);
    if (callback) callback();
}

// Back to a fresh process.
void ZuSystemPopupManager::ResetForTesting() {
    initialized = false;
    sendersCallback.clear();
    localizationManager.reset();
}
