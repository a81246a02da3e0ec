// Shared pieces of the backend tests: a throw-away player data folder (pausing saves the
// preferences store), a component that records what Input said in each frame's update, and a
// colour comparison with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Color32.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/PreferencesStore.h"

namespace backendtest {

// A private data folder for the duration of a test, and fresh application and input state.
class ScratchData {
public:
    explicit ScratchData(const std::string& tag) {
        folder = std::filesystem::temp_directory_path() /
                 ("snowpaint-backend-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPlayerDataFolder(folder);
        engine::PreferencesStore::Open(folder);
        engine::Application::ClearQuitRequest();
        engine::Application::NotifyFocus(true);
        engine::Application::NotifyPause(false);
        engine::Input::Clear();
    }
    ~ScratchData() {
        engine::PreferencesStore::Shutdown();
        engine::DataFolders::Reset();
        engine::Application::ClearQuitRequest();
        engine::Input::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
};

// Records every value an application slot raises while it exists.
class SlotRecorder {
public:
    explicit SlotRecorder(runtime::Action<bool>& slot)
        : slot(slot), handler([this](bool value) { values.push_back(value); }) {
        slot += handler;
    }
    ~SlotRecorder() { slot -= handler; }
    SlotRecorder(const SlotRecorder&) = delete;
    SlotRecorder& operator=(const SlotRecorder&) = delete;
    std::vector<bool> values;

private:
    runtime::Action<bool>& slot;
    runtime::Func<void, bool> handler;
};

// What Input reported to a component in one frame's update.
struct PointerSample {
    bool pressed;
    bool held;
    bool released;
    engine::Vector2 position;
    int touches;
};

// Records the pointer every frame.
class PointerProbe : public engine::CopyableComponent<PointerProbe> {
public:
    void OnUpdate() override {
        samples.push_back({engine::Input::PointerPressed(), engine::Input::PointerHeld(),
                           engine::Input::PointerReleased(), engine::Input::PointerPosition(),
                           engine::Input::TouchCount()});
    }
    std::vector<PointerSample> samples;
};

// True when red, green and blue differ by at most `tolerance` levels (a window has no alpha).
inline ::testing::AssertionResult SameColor(engine::Color32 actual, engine::Color32 expected, int tolerance = 1) {
    const int d[3] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (int v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                                 << int(actual.b) << ") expected (" << int(expected.r) << ", "
                                                 << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace backendtest
