// Shared pieces of the desktop plugin tests: a fresh data folder per test and a proxy that
// records the thread and arguments of every callback.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaProxy.h"
#include "engine/platform/TestFolder.h"

namespace plugintest {

// A data folder of its own, removed afterwards.
using TempFolder = enginetest::TestFolder;

// A callback proxy with one (string) overload that records what it was called with.
class RecordingProxy : public engine::JavaProxy {
public:
    RecordingProxy() : engine::JavaProxy("com.zucore.ZuActivity.IZuCoreCallback") {
        AddOverload("OnCallback", {engine::JavaType::String}, [this](const engine::JavaArgs& args) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(args[0].IsNull() ? "<null>" : args[0].As<std::string>());
            threads.push_back(std::this_thread::get_id());
            arrived.notify_all();
        });
    }
    // Waits until count callbacks arrived (false after a few seconds).
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(5), [&] { return messages.size() >= count; });
    }
    std::vector<std::string> Messages() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
};

}  // namespace plugintest
