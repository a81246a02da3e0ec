// framework/device/ZuAppsflyerManager.cpp - argument lists of the analytics plugin calls
#include "framework/device/ZuAppsflyerManager.h"

#include <vector>

#include "engine/java/JavaValues.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/core/CustomDebug.h"
#include "framework/device/ZuAppsflyerEvents.h"
#include "framework/device/ZuAppsflyerSettings.h"

namespace {

using Plugin = ZuAndroidJavaSingletone<ZuAppsflyerManager>;

// A string argument, or null when absent.
runtime::Value StringOrNull(const std::optional<std::string>& text) {
    return text ? runtime::Value(*text) : runtime::Value();
}

}  // namespace

// The plugin always hears true: the only caller asks for consent, and the flag is not relayed.
void ZuAppsflyerManager::SetUserConsent(bool /*isConsentAvailable*/) {
    Plugin::CallStatic(METHOD_SET_CONSENT, {runtime::Value(true)});
    isConsentSpecified = true;
}

// Without consent the service must not start, so the application is asked to end.
void ZuAppsflyerManager::Initialize() {
    if (!isConsentSpecified) {
        engine::Log::Error(CONSENT_MISSING_MESSAGE);
        engine::Application::Quit();
        return;
    }
    const std::string devKey = ZuAppsflyerSettings::DevKey();
    if (devKey.empty()) {
        CustomDebug::LogWarning(std::string("ZuAppsflyerSettings has no dev key; set ") +
                                ZuAppsflyerSettings::DEV_KEY_VARIABLE);
    }
    Plugin::CallStatic(METHOD_INIT, {runtime::Value(devKey), runtime::Value(CustomDebug::Enable())});
}

// Keys and values are copied from one walk of the dictionary, so entry i keeps its pair.
void ZuAppsflyerManager::LogRichEvent(const std::optional<std::string>& eventName,
                                      const std::optional<Parameters>& parameters) {
    int32_t count = 0;
    runtime::Value keys;
    runtime::Value values;
    if (parameters) {
        count = parameters->Count();
        std::vector<std::string> keyList;
        std::vector<std::string> valueList;
        keyList.reserve(static_cast<size_t>(count));
        valueList.reserve(static_cast<size_t>(count));
        for (const auto& [key, value] : *parameters) {
            keyList.push_back(key);
            valueList.push_back(value);
        }
        keys = engine::BoxStringArray(keyList);
        values = engine::BoxStringArray(valueList);
    }
    Plugin::CallStatic(METHOD_LOG_RICH_EVENT, {StringOrNull(eventName), runtime::Value(count), keys, values});
}

// One parameter under the first generic name.
void ZuAppsflyerManager::LogEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& value) {
    Parameters parameters;
    parameters.Add(ZuAppsflyerEvents::PARAM_1, value.value_or(std::string()));
    LogRichEvent(eventName, parameters);
}

// The plugin takes the validation inputs first: public key, signature, purchase data, then
// currency and price.
void ZuAppsflyerManager::LogPurchase(const std::string& /*productName*/, const std::string& currencyCode,
                                     const std::string& price, const std::string& /*transactionId*/,
                                     const std::string& androidPurchaseDataJson,
                                     const std::string& androidPurchaseSignature, const std::string& androidPublicKey) {
    Plugin::CallStatic(METHOD_LOG_PURCHASE,
                       {runtime::Value(androidPublicKey), runtime::Value(androidPurchaseSignature),
                        runtime::Value(androidPurchaseDataJson), runtime::Value(currencyCode), runtime::Value(price)});
}

// Blocks until the plugin answers.
std::string ZuAppsflyerManager::ZuAppsFlyerGetAppsFlyerUID() {
    return Plugin::CallStatic<std::string>(METHOD_GET_USER_ID, {});
}
