// nativeplugin/AppsflyerManagerClass.h - the desktop analytics class
//
// Answers "com.zucore.ZuAppsflyerManager.ZuAppsflyerManager" without an outside service:
// consent, initialisation, every rich event and every purchase become one JSON line each in
// analytics.jsonl in the player's data folder, and the installation id is a random UUID made
// once and kept in analytics-install-id there, so it stays the same across runs. Analytics never
// stops play: when those files cannot be written (read-only folder, a folder or a link in their
// place, a full disk) the first failure is logged as a warning, records are dropped and the calls
// succeed; an id that cannot be stored is kept for the run.
//
// The developer key given to initialisation is a credential: it is never written anywhere;
// the log records only whether one was given. Purchase receipts, signatures and public keys
// are likewise recorded only as given or not; currency and price are kept.
//
// Log lines (one object each, fields in this order):
//   {"time":"2024-05-01T10:00:00.000Z","type":"consent","installId":"…","granted":true}
//   {"time":…,"type":"init","installId":"…","devKeyGiven":true,"debug":false}
//   {"time":…,"type":"event","installId":"…","consented":true,"initialised":true,
//    "name":"af_level_achieved","params":{"af_level":"3"}}
//   {"time":…,"type":"purchase","installId":"…","consented":true,"initialised":true,
//    "currency":"USD","price":"0.99","receiptGiven":true,"signatureGiven":true,"publicKeyGiven":true}
#pragma once

#include <optional>
#include <string>

#include "nativeplugin/JsonLine.h"
#include "nativeplugin/PluginClass.h"
#include "runtime/Errors.h"

namespace nativeplugin {

class AppsflyerManagerClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuAppsflyerManager.ZuAppsflyerManager";
    static constexpr const char* kLogFileName = "analytics.jsonl";
    static constexpr const char* kInstallIdFileName = "analytics-install-id";

    explicit AppsflyerManagerClass(const PluginContext& context);

private:
    void SetUserConsent(bool granted);                                         // "ZuAppsflyerSetUserConsent"
    void Init(const std::optional<std::string>& devKey, bool debug);           // "ZuAppsflyerInit"
    void LogRichEvent(const engine::JavaArgs& arguments);                      // "ZuAppsflyerLogRichEvent"
    void LogPurchase(const engine::JavaArgs& arguments);                       // "ZuAppsflyerLogPurchase"
    const std::string& InstallationId();                                       // "ZuAppsflyerGetUserID"

    // A line that starts with the time, the type and the installation id.
    JsonLine Line(const char* type);
    // Appends the line to the analytics log.
    void Append(const JsonLine& line);
    // Logs the first failure to write a file; the call that met it goes on.
    void ReportFileFailure(const runtime::IOError& failure);

    bool consented = false;      // a consent call came
    bool initialised = false;    // an init call came
    std::string installId;       // read or made on first use
    bool fileFailureReported = false;  // a file failure has been logged
};

}  // namespace nativeplugin
