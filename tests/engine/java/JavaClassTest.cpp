// Opening plugin classes through the installed host and calling their static methods.

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "support/RecordingPlugin.h"

namespace {

using runtime::Value;
using testsupport::RecordingPlugin;

// Opens Java classes by name through the currently installed host and checks what a call passes on
// and what comes back. A test prepares the RecordingPlugin with classes, answers or failures,
// opens a handle, calls through it, then reads the recorded calls back from the plugin. The class
// must be known to the plugin before Open, since opening is already the point where a missing
// class is reported. The handle is not tied to the host it was opened under, so later tests swap
// hosts beneath it.
constexpr const char* kClass = "com.test.Thing";

class JavaClassTest : public ::testing::Test {
protected:
    // Must stay declared before host: members are initialised in declaration order and host is
    // built from this pointer. On teardown the host goes first, while the plugin is still held
    // here.
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

TEST(JavaClassWithoutHost, OpeningFailsWithAClearError) {
    engine::ScopedJavaHost none(nullptr);
    try {
        engine::JavaClass::Open(kClass);
        FAIL() << "opened without a host";
    } catch (const engine::JavaError& error) {
        // Only the presence of the class name is required here, so the rest of the message may
        // change freely.
        EXPECT_NE(error.Message().find(kClass), std::string::npos);
    }
}

TEST_F(JavaClassTest, AMissingClassIsAnErrorOfTheOpen) {
    try {
        engine::JavaClass::Open("com.test.Missing");
        FAIL() << "opened a missing class";
    } catch (const engine::JavaError& error) {
        EXPECT_EQ(error.Message(), "Java class not found: com.test.Missing");
    }
}

TEST_F(JavaClassTest, CallsCarryTheirArgumentsInOrder) {
    plugin->AddClass(kClass);
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    // The explicit int32_t and int64_t keep int and long apart, and the last Value() is a null
    // that still counts, giving six arguments.
    thing.CallStatic("Do", {Value("a"), Value(true), Value(int32_t{3}), Value(int64_t{4}),
                            engine::BoxStringArray({"x", "y"}), Value()});
    RecordingPlugin::Call call = plugin->LastCall("Do");
    EXPECT_EQ(call.className, kClass);
    EXPECT_EQ(call.result, engine::JavaResult::Void);
    ASSERT_EQ(call.args.size(), 6u);
    EXPECT_EQ(call.StringAt(0), "a");
    EXPECT_TRUE(call.BoolAt(1));
    EXPECT_EQ(call.IntAt(2), 3);
    EXPECT_EQ(call.LongAt(3), 4);
    EXPECT_EQ(call.StringArrayAt(4), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(call.IsNullAt(5));
}

TEST_F(JavaClassTest, TypedResults) {
    // An answer also makes the class known to the plugin: Open succeeds below without AddClass.
    plugin->Answer(kClass, "Flag", Value(true));
    plugin->Answer(kClass, "Count", Value(int32_t{42}));
    plugin->Answer(kClass, "Text", Value("hello"));
    plugin->Answer(kClass, "NullText", Value());
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    EXPECT_TRUE(thing.CallStatic<bool>("Flag"));
    EXPECT_EQ(thing.CallStatic<int32_t>("Count"), 42);
    EXPECT_EQ(thing.CallStatic<std::string>("Text"), "hello");
    // A null Java string arrives as an empty std::string, so this form of the call cannot tell the
    // two apart.
    EXPECT_EQ(thing.CallStatic<std::string>("NullText"), "");
    // The template argument decides which result kind the plugin is asked for: int32_t asks for
    // Int, while the plain call asks for Void.
    EXPECT_EQ(plugin->LastCall("Count").result, engine::JavaResult::Int);
}

TEST_F(JavaClassTest, AResultOfTheWrongKindIsAnError) {
    plugin->Answer(kClass, "Count", Value(int64_t{42}));
    plugin->Answer(kClass, "Flag", Value(int32_t{1}));
    plugin->Answer(kClass, "Nothing", Value("surprise"));
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    // Catches by hand because EXPECT_THROW would check only the type, and the kind is what sets a
    // bad result apart from other JavaErrors.
    const auto expectCastError = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const engine::JavaError& error) {
            EXPECT_EQ(error.Kind(), runtime::ErrorKind::InvalidCast);
        }
    };
    expectCastError([&] { thing.CallStatic<int32_t>("Count"); });
    expectCastError([&] { thing.CallStatic<bool>("Flag"); });
    // Asking for no result is strict too: a string answer is refused, not dropped.
    expectCastError([&] { thing.CallStatic("Nothing"); });
    expectCastError([&] { thing.CallStatic<std::string>("Flag"); });
}

TEST_F(JavaClassTest, AMissingMethodOrAPluginFailureIsAnErrorOfTheCall) {
    // Without this a method that has no answer simply succeeds, as "Do" does in other tests, and
    // "Absent" would not throw.
    plugin->RejectUnanswered(kClass);
    plugin->Fail(kClass, "Broken", "plugin exploded");
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    EXPECT_THROW(thing.CallStatic("Absent"), engine::JavaError);
    try {
        thing.CallStatic("Broken");
        FAIL() << "no error";
    } catch (const engine::JavaError& error) {
        EXPECT_EQ(error.Message(), "plugin exploded");
    }
}

TEST_F(JavaClassTest, ARefusedArgumentNeverReachesThePlugin) {
    plugin->AddClass(kClass);
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    // The double is the second argument, so the check has to look past the valid first one. The
    // type is ArgumentError, not JavaError.
    EXPECT_THROW(thing.CallStatic("Do", {Value("ok"), Value(0.5)}), runtime::ArgumentError);
    EXPECT_TRUE(plugin->CallsTo("Do").empty());
}

TEST_F(JavaClassTest, StaticFields) {
    plugin->SetStatic(kClass, "VERSION", Value("1.2"));
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    EXPECT_EQ(thing.GetStatic("VERSION"), Value("1.2"));
    EXPECT_THROW(thing.GetStatic("MISSING"), engine::JavaError);
}

TEST_F(JavaClassTest, AHandleTalksToTheHostInstalledNow) {
    plugin->AddClass(kClass);
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    thing.CallStatic("First");

    auto second = std::make_shared<RecordingPlugin>();
    second->AddClass(kClass);
    {
        engine::ScopedJavaHost replaced(second);
        thing.CallStatic("Second");
        thing.CallStatic("Third");
    }
    // Two calls ran under the second host but the class was opened there once, so the opened class
    // is reused while the host stays the same.
    EXPECT_EQ(second->OpenCount(kClass), 1);
    EXPECT_EQ(second->CallsTo("Second").size(), 1u);
    EXPECT_TRUE(plugin->CallsTo("Second").empty());

    // Back to the first host: the class there is opened again.
    thing.CallStatic("Fourth");
    EXPECT_EQ(plugin->CallsTo("Fourth").size(), 1u);
    // One open came from Open itself and one from "Fourth"; "First" reused the earlier one.
    // Returning to a former host does not revive what was opened there before.
    EXPECT_EQ(plugin->OpenCount(kClass), 2);
}

TEST_F(JavaClassTest, AClassMissingFromANewHostFailsTheCall) {
    plugin->AddClass(kClass);
    engine::JavaClass thing = engine::JavaClass::Open(kClass);
    // This plugin knows no classes. The handle was opened under the fixture's host, so the failure
    // can only show up at the call.
    engine::ScopedJavaHost replaced(std::make_shared<RecordingPlugin>());
    EXPECT_THROW(thing.CallStatic("Do"), engine::JavaError);
}

TEST(JavaClassEmpty, AnEmptyHandleRefusesCalls) {
    engine::JavaClass empty;
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_THROW(empty.CallStatic("Do"), runtime::InvalidOperationError);
}

}  // namespace
