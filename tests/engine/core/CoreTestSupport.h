// Shared fixtures of the engine/core tests: a clean headless world per test, an event log that
// components write to, and a captured error reporter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/HeadlessRunner.h"

namespace coretest {

// What the probes and tasks of one test recorded, in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

inline void Record(const std::string& event) { Events().push_back(event); }

// The recorded events that start with prefix, in order.
inline std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& event : Events())
        if (event.rfind(prefix, 0) == 0) found.push_back(event);
    return found;
}

// A component that records every hook as "<tag>.<Hook>".
class Probe : public engine::CopyableComponent<Probe> {
public:
    Probe() = default;
    explicit Probe(std::string tag) : tag(std::move(tag)) {}
    std::string tag = "probe";
    int updates = 0;

    void OnCreate() override { Record(tag + ".OnCreate"); }
    void OnStart() override { Record(tag + ".OnStart"); }
    void OnUpdate() override { ++updates; Record(tag + ".OnUpdate"); }
    void OnEnable() override { Record(tag + ".OnEnable"); }
    void OnDisable() override { Record(tag + ".OnDisable"); }
    void OnDestroy() override { Record(tag + ".OnDestroy"); }
};

// A clean world, a headless runner at 1/60 s and the errors reported during the test.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        previousReporter = engine::SetErrorReporter([this](const std::string& message) { errors.push_back(message); });
        runner = std::make_unique<engine::HeadlessRunner>();
    }
    void TearDown() override {
        runner.reset();
        engine::SetErrorReporter(previousReporter);
        Events().clear();
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::vector<std::string> errors;
    engine::ErrorReporter previousReporter;
};

}  // namespace coretest
