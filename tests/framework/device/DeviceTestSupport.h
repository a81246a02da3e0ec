// tests/framework/device/DeviceTestSupport.h - a clean world for the device facades
//
// A headless frame loop (proxies need the scene), the recording fake plugin with the activity
// class, messages captured in a development build, the source tree's assets as content, and
// the facades' static state forgotten before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/device/TextureManager.h"
#include "framework/device/ZuActivity.h"
#include "framework/device/ZuApplicationStateRegister.h"
#include "framework/device/ZuMemoryWarningManager.h"
#include "framework/device/ZuSystemPopupManager.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace devicetest {

// Forgets every facade's static state.
inline void ResetFacades() {
    ZuActivity::ResetForTesting();
    ZuMemoryWarningManager::ResetForTesting();
    ZuSystemPopupManager::ResetForTesting();
    TextureManager::ResetForTesting();
    ZuApplicationStateRegister::OnApplicationEnteredBackground = nullptr;
}

// True when some captured message contains the text.
inline bool AnyMessageContains(const engine::ScopedLogCapture& log, const std::string& text) {
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos) return true;
    return false;
}

class DeviceTest : public ::testing::Test {
protected:
    static constexpr const char* kActivity = ZuNativePlugin::ACTIVITY_CLASS;

    DeviceTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        plugin->AddClass(kActivity);
        ResetFacades();
    }
    ~DeviceTest() override {
        plugin->WaitIdle();
        ResetFacades();
        engine::DataFolders::Reset();
    }

    engine::HeadlessRunner runner;
    testsupport::ScopedDevelopmentBuild development{true};
    engine::ScopedLogCapture log;
    std::shared_ptr<testsupport::RecordingPlugin> plugin = std::make_shared<testsupport::RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

}  // namespace devicetest
