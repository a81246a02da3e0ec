// nativeplugin/AppsflyerManagerClass.cpp - consent, events and purchases to a local log

#include "nativeplugin/AppsflyerManagerClass.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "nativeplugin/DataFiles.h"
#include "nativeplugin/PluginClassRegistry.h"
#include "runtime/Errors.h"
#include "runtime/Guid.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(AppsflyerManagerClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

// The current UTC time as "2024-05-01T10:00:00.000Z".
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
    return text;
}

// True when a string argument is present and not empty.
bool Given(const runtime::Value& value) {
    std::optional<std::string> text = engine::UnboxString(value);
    return text && !text->empty();
}

}  // namespace

// Declares the class's methods.
AppsflyerManagerClass::AppsflyerManagerClass(const PluginContext& context) : PluginClass(kClassName, context) {
    AddMethod("ZuAppsflyerSetUserConsent", JavaResult::Void, {JavaType::Bool}, [this](const engine::JavaArgs& a) {
        SetUserConsent(a[0].As<bool>());
        return runtime::Value();
    });
    AddMethod("ZuAppsflyerInit", JavaResult::Void, {JavaType::String, JavaType::Bool},
              [this](const engine::JavaArgs& a) {
                  Init(engine::UnboxString(a[0]), a[1].As<bool>());
                  return runtime::Value();
              });
    AddMethod("ZuAppsflyerLogRichEvent", JavaResult::Void,
              {JavaType::String, JavaType::Int, JavaType::StringArray, JavaType::StringArray},
              [this](const engine::JavaArgs& a) {
                  LogRichEvent(a);
                  return runtime::Value();
              });
    AddMethod("ZuAppsflyerLogPurchase", JavaResult::Void,
              {JavaType::String, JavaType::String, JavaType::String, JavaType::String, JavaType::String},
              [this](const engine::JavaArgs& a) {
                  LogPurchase(a);
                  return runtime::Value();
              });
    AddMethod("ZuAppsflyerGetUserID", JavaResult::String, {},
              [this](const engine::JavaArgs&) { return runtime::Value(InstallationId()); });
}

// Records the consent.
void AppsflyerManagerClass::SetUserConsent(bool granted) {
    consented = granted;
    JsonLine line = Line("consent");
    line.Add("granted", granted);
    Append(line);
}

// Records the start of tracking; the key itself goes nowhere.
void AppsflyerManagerClass::Init(const std::optional<std::string>& devKey, bool debug) {
    initialised = true;
    JsonLine line = Line("init");
    line.Add("devKeyGiven", devKey.has_value() && !devKey->empty()).Add("debug", debug);
    Append(line);
}

// Records an event with its parameters, key i paired with value i.
void AppsflyerManagerClass::LogRichEvent(const engine::JavaArgs& arguments) {
    const std::optional<std::string> name = engine::UnboxString(arguments[0]);
    const int32_t count = arguments[1].As<int32_t>();
    const std::vector<std::string> keys = engine::UnboxStringArray(arguments[2]).value_or(std::vector<std::string>{});
    const std::vector<std::string> values = engine::UnboxStringArray(arguments[3]).value_or(std::vector<std::string>{});
    if (count < 0 || keys.size() != static_cast<size_t>(count) || values.size() != static_cast<size_t>(count)) {
        throw engine::JavaError("ZuAppsflyerLogRichEvent: " + std::to_string(count) + " parameters announced, " +
                                std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                                " values given");
    }
    std::vector<std::pair<std::string, std::string>> parameters;
    for (size_t i = 0; i < keys.size(); ++i) parameters.emplace_back(keys[i], values[i]);
    JsonLine line = Line("event");
    line.Add("consented", consented).Add("initialised", initialised).Add("name", name).AddObject("params", parameters);
    Append(line);
}

// Records a purchase: arguments are public key, signature, purchase data, currency, price.
void AppsflyerManagerClass::LogPurchase(const engine::JavaArgs& arguments) {
    JsonLine line = Line("purchase");
    line.Add("consented", consented)
        .Add("initialised", initialised)
        .Add("currency", engine::UnboxString(arguments[3]))
        .Add("price", engine::UnboxString(arguments[4]))
        .Add("receiptGiven", Given(arguments[2]))
        .Add("signatureGiven", Given(arguments[1]))
        .Add("publicKeyGiven", Given(arguments[0]));
    Append(line);
}

// The stored installation id, made and stored the first time. An id that cannot be stored is
// still used for this run.
const std::string& AppsflyerManagerClass::InstallationId() {
    if (!installId.empty()) return installId;
    const std::filesystem::path file = Context().DataFolder() / kInstallIdFileName;
    std::optional<std::string> stored = DataFiles::ReadSmall(file);
    if (stored) {
        while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) stored->pop_back();
        if (engine::DeviceInfo::IsValidIdentifier(*stored)) return installId = *stored;
    }
    std::string made = runtime::Guid::NewGuid().ToString();
    try {
        DataFiles::WriteAtomically(file, made + "\n");
    } catch (const runtime::IOError& failure) {
        ReportFileFailure(failure);
    }
    return installId = made;
}

// A line that starts with the time, the type and the installation id.
JsonLine AppsflyerManagerClass::Line(const char* type) {
    JsonLine line;
    line.Add("time", UtcTimestamp()).Add("type", type).Add("installId", InstallationId());
    return line;
}

// Appends the line to the analytics log; a record that cannot be written is dropped.
void AppsflyerManagerClass::Append(const JsonLine& line) {
    try {
        DataFiles::AppendLine(Context().DataFolder() / kLogFileName, line.Text());
    } catch (const runtime::IOError& failure) {
        ReportFileFailure(failure);
    }
}

// Analytics never stops play: the first failure is logged, later ones are dropped quietly.
void AppsflyerManagerClass::ReportFileFailure(const runtime::IOError& failure) {
    if (fileFailureReported) return;
    fileFailureReported = true;
    engine::Log::Warning(std::string("Analytics cannot write its files (") + failure.what() +
                         "); the game goes on without analytics records.");
}

}  // namespace nativeplugin
