// The log gate: silent outside development builds, levels and contexts passed through, the
// text form of message values and composite formats.
#include "framework/core/CustomDebug.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/SceneObject.h"
#include "runtime/Errors.h"

using coretest::ScopedDevelopmentBuild;
using engine::LogLevel;

namespace {

// Exercises the static logging gate through the log capture of its base fixture. One list of
// twelve calls is run with the development flag off, where nothing may be logged, and with it on,
// where each call must leave one entry. Levels and contexts are matched to calls by position, so
// the list and the level table have to stay in the same order. The other tests look at the text:
// how single values become messages and how numbered placeholders are filled.
struct Streamable {
    int x = 0;
};
// Placed in the namespace of its type so that argument-dependent lookup finds it from template
// code in a header.
std::ostream& operator<<(std::ostream& out, const Streamable& value) { return out << "Streamable(" << value.x << ")"; }

// Every entry point of the gate, each logging something.
std::vector<std::function<void()>> EveryCall(const engine::Object* context) {
    // Positions 1, 3 and 5 take a context and are checked by index below, so a call inserted here
    // shifts those checks too. The [=] lambdas copy just the pointer; the context object has to
    // outlive the calls.
    return {
        [] { CustomDebug::Log("info"); },
        [=] { CustomDebug::Log(1, context); },
        [] { CustomDebug::LogWarning(std::string("warning")); },
        [=] { CustomDebug::LogWarning(2.5, context); },
        [] { CustomDebug::LogError(runtime::Value(7)); },
        [=] { CustomDebug::LogError("error", context); },
        [] { CustomDebug::LogFormat("{0}", 1); },
        [] { CustomDebug::LogWarningFormat("{0}", "w"); },
        [] { CustomDebug::LogErrorFormat("{0}", true); },
        [] { CustomDebug::LogFormat("{0}", std::vector<runtime::Value>{runtime::Value(1)}); },
        [] { CustomDebug::LogWarningFormat("{0}", std::vector<runtime::Value>{runtime::Value(1)}); },
        [] { CustomDebug::LogErrorFormat("{0}", std::vector<runtime::Value>{runtime::Value(1)}); },
    };
}

class CustomDebugTest : public coretest::WorldTest {};

TEST_F(CustomDebugTest, ReleaseBuildLogsNothingAtAll) {
    // Closes the gate that the fixture opened, until the end of this scope.
    ScopedDevelopmentBuild release(false);
    engine::SceneObject* context = engine::SceneObject::Create("Context");
    EXPECT_FALSE(CustomDebug::Enable());
    for (const auto& call : EveryCall(context)) call();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CustomDebugTest, DevelopmentBuildLogsEveryCallAtItsLevelWithItsContext) {
    engine::SceneObject* context = engine::SceneObject::Create("Context");
    EXPECT_TRUE(CustomDebug::Enable());
    for (const auto& call : EveryCall(context)) call();
    const std::vector<engine::LogEntry> entries = log.Entries();
    // Stops the test on a wrong count, because the loop below uses entries.size() to index a table
    // of twelve levels.
    ASSERT_EQ(entries.size(), 12u);
    const LogLevel levels[] = {LogLevel::Info,    LogLevel::Info,    LogLevel::Warning, LogLevel::Warning,
                               LogLevel::Error,   LogLevel::Error,   LogLevel::Info,    LogLevel::Warning,
                               LogLevel::Error,   LogLevel::Info,    LogLevel::Warning, LogLevel::Error};
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].level, levels[i]) << "call " << i;
    EXPECT_EQ(entries[0].contextName, "");
    EXPECT_EQ(entries[1].contextName, "Context");
    EXPECT_EQ(entries[3].contextName, "Context");
    EXPECT_EQ(entries[5].contextName, "Context");
}

TEST_F(CustomDebugTest, EnableFollowsTheDevelopmentFlag) {
    EXPECT_EQ(CustomDebug::DEFINE_DEBUG, "DEBUG_TARGET");
    {
        ScopedDevelopmentBuild release(false);
        EXPECT_FALSE(CustomDebug::Enable());
    }
    // The inner object has gone out of scope, so the fixture's open setting holds again.
    EXPECT_TRUE(CustomDebug::Enable());
}

TEST_F(CustomDebugTest, MessagesShowTheStandardTextOfTheirValue) {
    engine::SceneObject* named = engine::SceneObject::Create("Named");
    // Typed null pointers and a bare nullptr have different types and can take different paths at
    // compile time, yet each must read "null".
    const char* noText = nullptr;
    engine::SceneObject* noObject = nullptr;
    // A single message is not a format: its braces stay as they are.
    EXPECT_EQ(CustomDebug::MessageText("plain {0} text"), "plain {0} text");
    EXPECT_EQ(CustomDebug::MessageText(std::string("string")), "string");
    EXPECT_EQ(CustomDebug::MessageText(noText), "null");
    EXPECT_EQ(CustomDebug::MessageText(nullptr), "null");
    EXPECT_EQ(CustomDebug::MessageText(-42), "-42");
    // The largest unsigned 64-bit value; it would come out as -1 if it passed through a signed
    // type.
    EXPECT_EQ(CustomDebug::MessageText(uint64_t{18446744073709551615ull}), "18446744073709551615");
    EXPECT_EQ(CustomDebug::MessageText(0.5f), "0.5");
    EXPECT_EQ(CustomDebug::MessageText(1.0), "1");
    EXPECT_EQ(CustomDebug::MessageText(true), "True");
    EXPECT_EQ(CustomDebug::MessageText('x'), "x");
    EXPECT_EQ(CustomDebug::MessageText(runtime::Value(int64_t{9})), "9");
    EXPECT_EQ(CustomDebug::MessageText(runtime::Value()), "null");
    EXPECT_EQ(CustomDebug::MessageText(named), "Named");
    EXPECT_EQ(CustomDebug::MessageText(noObject), "null");
    EXPECT_EQ(CustomDebug::MessageText(Streamable{3}), "Streamable(3)");
}

TEST_F(CustomDebugTest, FormatsFillNumberedPlaceholders) {
    // Arguments are numbered from zero in the order passed: {1} is the number 1 and {0} is
    // "second".
    CustomDebug::LogFormat("{1} before {0}", "second", 1);
    CustomDebug::LogWarningFormat("{0:0.00}", 1.5);
    CustomDebug::LogErrorFormat("{0}-{1}", std::vector<runtime::Value>{runtime::Value("a"), runtime::Value(2)});
    const std::vector<engine::LogEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "1 before second");
    EXPECT_EQ(entries[1].message, "1.50");
    EXPECT_EQ(entries[2].message, "a-2");
}

TEST_F(CustomDebugTest, MalformedFormatIsAnErrorOnlyWhenTheGateIsOpen) {
    // One argument gives only index 0, so {1} has nothing to refer to; the next format fails
    // because its brace is not closed.
    EXPECT_THROW(CustomDebug::LogFormat("{1}", 0), runtime::FormatError);
    EXPECT_THROW(CustomDebug::LogErrorFormat("{0", 0), runtime::FormatError);
    ScopedDevelopmentBuild release(false);
    EXPECT_NO_THROW(CustomDebug::LogFormat("{1}", 0));
    // The log has been captured since the test began, so this also shows that the two throwing
    // calls wrote no entry before they failed.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
