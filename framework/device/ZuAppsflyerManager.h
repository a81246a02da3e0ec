// framework/device/ZuAppsflyerManager.h - the game's facade over the native analytics class
//
// Static operations on the plugin class "com.zucore.ZuAppsflyerManager.ZuAppsflyerManager"
// (ZuAndroidJavaSingletone<ZuAppsflyerManager>), one static call each. Start analytics with
//     ZuAppsflyerManager::SetUserConsent(true);
//     ZuAppsflyerManager::Initialize();
// then log events and purchases. Initialize before SetUserConsent makes no plugin call: it logs
// "You should call SetUserConsent method before Initialize!" to the platform's error log and
// asks the application to quit. The developer key comes from ZuAppsflyerSettings::DevKey() and
// goes only to the plugin call; it is never logged. Failures of the plugin call itself
// (engine::JavaError) reach the caller. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "runtime/OrderedDictionary.h"

class ZuAppsflyerManager {
public:
    using Parameters = runtime::OrderedDictionary<std::string, std::string>;  // key i pairs with value i

    static constexpr const char* METHOD_INIT = "ZuAppsflyerInit";
    static constexpr const char* METHOD_SET_CONSENT = "ZuAppsflyerSetUserConsent";
    static constexpr const char* METHOD_LOG_RICH_EVENT = "ZuAppsflyerLogRichEvent";
    static constexpr const char* METHOD_LOG_PURCHASE = "ZuAppsflyerLogPurchase";
    static constexpr const char* METHOD_GET_USER_ID = "ZuAppsflyerGetUserID";
    static constexpr const char* CONSENT_MISSING_MESSAGE = "You should call SetUserConsent method before Initialize!";

    ZuAppsflyerManager() = default;            // nothing to set up; every member is static

    // ---- Start-up ----------------------------------------------------------------------------
    // Tells the plugin that consent was given (always true, whatever the flag) and remembers it.
    static void SetUserConsent(bool isConsentAvailable);
    // Starts tracking with the dev key and the debug-log flag; see above without consent.
    static void Initialize();
    // Whether SetUserConsent has been called in this process.
    static bool IsConsentSpecified() { return isConsentSpecified; }

    // ---- Events ------------------------------------------------------------------------------
    // An event with parameters; no dictionary sends count 0 and two null arrays.
    static void LogRichEvent(const std::optional<std::string>& eventName, const std::optional<Parameters>& parameters);
    // An event with one parameter "af_param_1" = value ("" when absent).
    static void LogEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& value);
    // A purchase for the service to validate; productName and transactionId are not sent.
    static void LogPurchase(const std::string& productName, const std::string& currencyCode, const std::string& price,
                            const std::string& transactionId, const std::string& androidPurchaseDataJson,
                            const std::string& androidPurchaseSignature, const std::string& androidPublicKey);

    // ---- Identity ----------------------------------------------------------------------------
    // The service's id of this installation, as the plugin returns it.
    static std::string ZuAppsFlyerGetAppsFlyerUID();

    // Forgets the consent, as in a fresh process. Tests only: the game never clears it.
    static void ForgetConsentForTesting() { isConsentSpecified = false; }

private:
    static inline bool isConsentSpecified = false;   // set by SetUserConsent; never cleared
};
