// tests/framework/core/CoreTestSupport.h - a fresh world, an open log gate and a log capture
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/platform/Log.h"
#include "support/ScopedDevelopmentBuild.h"

namespace coretest {

using testsupport::ScopedDevelopmentBuild;

// Number of captured messages of a level that are exactly text.
inline int CountExactly(const engine::ScopedLogCapture& capture, engine::LogLevel level, const std::string& text) {
    int count = 0;
    for (const engine::LogEntry& entry : capture.Entries())
        if (entry.level == level && entry.message == text) ++count;
    return count;
}

// A clean world at 1/60 s per frame, messages captured, the gate open.
class WorldTest : public ::testing::Test {
protected:
    ScopedDevelopmentBuild development{true};
    engine::HeadlessRunner runner;
    engine::ScopedLogCapture log;
};

}  // namespace coretest
