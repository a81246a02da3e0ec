// tests/framework/device/AnalyticsTestSupport.h - a clean analytics world for one test
//
// The recording fake plugin installed with the analytics class, the consent forgotten, no quit
// request, messages captured, the source tree's assets as content (the shipped settings asset)
// and the dev-key variable unset unless a test sets it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "support/ScopedDevelopmentBuild.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/device/ZuAppsflyerManager.h"
#include "framework/device/ZuAppsflyerSettings.h"
#include "support/RecordingPlugin.h"

namespace analyticstest {

// Sets an environment variable for one scope (unsets it for nullopt) and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : name(std::move(name)) {
        if (const char* old = std::getenv(this->name.c_str())) previous = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) const {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

    std::string name;
    std::optional<std::string> previous;
};

using testsupport::ScopedDevelopmentBuild;

// True when some captured message contains the text anywhere.
inline bool AnyMessageContains(const engine::ScopedLogCapture& log, const std::string& text) {
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos) return true;
    return false;
}

class AnalyticsTest : public ::testing::Test {
protected:
    static constexpr const char* kClass = ZuNativePlugin::ANALYTICS_CLASS;

    AnalyticsTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        plugin->AddClass(kClass);
        ZuAppsflyerManager::ForgetConsentForTesting();
        engine::Application::ClearQuitRequest();
    }
    ~AnalyticsTest() override {
        ZuAppsflyerManager::ForgetConsentForTesting();
        engine::Application::ClearQuitRequest();
        engine::DataFolders::Reset();
    }

    ScopedEnvironment noKey{ZuAppsflyerSettings::DEV_KEY_VARIABLE, std::nullopt};
    ScopedDevelopmentBuild development{true};
    engine::ScopedLogCapture log;
    std::shared_ptr<testsupport::RecordingPlugin> plugin = std::make_shared<testsupport::RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

}  // namespace analyticstest
