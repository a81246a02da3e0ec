// The platform log: levels, the context object's name, the capture sink, the development flag.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/SceneObject.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, CaptureRecordsLevelTextAndContextName) {
    engine::ScopedLogCapture log;
    engine::SceneObject* crosshair = engine::SceneObject::Create("Crosshair");
    Log::Info("aim moved", crosshair);
    Log::Warning("slow frame");
    Log::Error("missing texture");
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].contextName, "Crosshair");
    // A message logged without a context object has an empty name.
    EXPECT_EQ(entries[1].contextName, "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "missing"));
    engine::Object::DestroyImmediate(crosshair);
}

// When the inner capture ends, the outer one must receive messages again, and it must not have
// seen those logged in between.
TEST(Log, NestedCapturesRestoreThePreviousSink) {
    engine::ScopedLogCapture outer;
    {
        engine::ScopedLogCapture inner;
        Log::Info("inner");
        EXPECT_TRUE(inner.Contains(LogLevel::Info, "inner"));
    }
    Log::Info("outer");
    EXPECT_FALSE(outer.Contains(LogLevel::Info, "inner"));
    EXPECT_TRUE(outer.Contains(LogLevel::Info, "outer"));
}

TEST(Log, ThreadsMayLogAtOnce) {
    engine::ScopedLogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) Log::Info("message");
        });
    // All threads must have ended before the entries are counted: 4 threads of 100 messages make
    // 400, and an entry lost to a race would lower the count.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(log.Entries().size(), 400u);
}

TEST(Log, DevelopmentFlagFollowsTheBuildUntilSet) {
#ifdef NDEBUG
    EXPECT_FALSE(Log::IsDevelopmentBuild());
#else
    EXPECT_TRUE(Log::IsDevelopmentBuild());
#endif
    // The flag is shared by the whole process, so it is put back for later tests. Setting the
    // opposite of the current value makes a real change in either kind of build.
    const bool original = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(!original);
    EXPECT_EQ(Log::IsDevelopmentBuild(), !original);
    Log::SetDevelopmentBuild(original);
}
