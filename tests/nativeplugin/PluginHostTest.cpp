// The desktop plugin host: classes by name, method matching, and callbacks on its own thread.

#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/platform/Log.h"
#include "nativeplugin/AppsflyerManagerClass.h"
#include "nativeplugin/CallbackThread.h"
#include "nativeplugin/PluginClassRegistry.h"
#include "nativeplugin/PluginHost.h"
#include "NativePluginTestSupport.h"

namespace {

using engine::JavaResult;
using engine::JavaType;
using runtime::Value;

// A class of this test program: echoes a text back to a proxy, later, and adds numbers.
class EchoClass : public nativeplugin::PluginClass {
public:
    static constexpr const char* kClassName = "com.snowpaint.test.Echo";

    // The method table is filled in the constructor. A call has to match an entry by name, result
    // type and parameter types, as the refused calls below show.
    explicit EchoClass(const nativeplugin::PluginContext& context) : PluginClass(kClassName, context) {
        AddMethod("Echo", JavaResult::Void, {JavaType::String, JavaType::Proxy}, [this](const engine::JavaArgs& a) {
            // The answer is handed to the context instead of calling the proxy here, so Echo
            // returns before the callback runs. The text is passed on as it came, null included.
            Context().CallBack(engine::UnboxProxy(a[1]), {a[0]});
            return Value();
        });
        AddMethod("Add", JavaResult::Int, {JavaType::Int, JavaType::Int}, [](const engine::JavaArgs& a) {
            return Value(a[0].As<int32_t>() + a[1].As<int32_t>());
        });
        // The lambda needs its explicit return type, since a body that only throws would be
        // deduced as void.
        AddMethod("Fail", JavaResult::Void, {}, [](const engine::JavaArgs&) -> Value {
            throw engine::JavaError("failed inside the plugin");
        });
        AddField("NAME", Value("echo"));
    }
};

// Registers the class under kClassName before any test runs, so each PluginHost created here can
// find it.
NATIVEPLUGIN_CLASS(EchoClass);

class PluginHostTest : public ::testing::Test {
protected:
    // The order of these members matters: the host needs the folder's path, and the installed
    // scope needs the host. Destruction runs the other way, so the folder is removed last.
    plugintest::TempFolder folder;
    std::shared_ptr<nativeplugin::PluginHost> host = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost installed{host};
};

TEST_F(PluginHostTest, OpensEveryRegisteredClassAndNoOther) {
    EXPECT_NE(host->FindClass(nativeplugin::AppsflyerManagerClass::kClassName), nullptr);
    EXPECT_NE(host->FindClass(EchoClass::kClassName), nullptr);
    // The host answers an unknown name with null, while JavaClass::Open turns the same miss into a
    // JavaError.
    EXPECT_EQ(host->FindClass("com.zucore.Missing.Missing"), nullptr);
    EXPECT_THROW(engine::JavaClass::Open("com.zucore.Missing.Missing"), engine::JavaError);
}

TEST_F(PluginHostTest, CallsAreSynchronousAndMatchNameResultAndParameters) {
    engine::JavaClass echo = engine::JavaClass::Open(EchoClass::kClassName);
    EXPECT_EQ(echo.CallStatic<int32_t>("Add", {Value(int32_t{2}), Value(int32_t{3})}), 5);
    EXPECT_EQ(echo.GetStatic("NAME"), Value("echo"));

    // Each call differs from a valid one in a single respect. There is no numeric widening or
    // narrowing, and asking for the wrong result type is refused just like a wrong argument.
    const std::vector<std::function<void()>> refused = {
        [&] { echo.CallStatic("Absent"); },                                           // no such method
        [&] { echo.CallStatic<int32_t>("Add", {Value(int32_t{2})}); },                // too few arguments
        [&] { echo.CallStatic<int32_t>("Add", {Value(int64_t{2}), Value(int32_t{3})}); },  // long for int
        [&] { echo.CallStatic("Add", {Value(int32_t{2}), Value(int32_t{3})}); },      // void for an int method
        [&] { echo.CallStatic<bool>("Add", {Value(int32_t{2}), Value(int32_t{3})}); },  // bool for an int method
        [&] { echo.GetStatic("MISSING"); },
    };
    for (const auto& call : refused) EXPECT_THROW(call(), engine::JavaError);
}

TEST_F(PluginHostTest, AFailureInsideThePluginReachesTheCaller) {
    engine::JavaClass echo = engine::JavaClass::Open(EchoClass::kClassName);
    EXPECT_THROW(echo.CallStatic("Fail"), engine::JavaError);
    // The exception must leave the class usable, so a normal call follows the failed one.
    EXPECT_EQ(echo.CallStatic<int32_t>("Add", {Value(int32_t{1}), Value(int32_t{1})}), 2);  // still usable
}

TEST_F(PluginHostTest, CallbacksRunOnThePluginThreadInOrder) {
    engine::JavaClass echo = engine::JavaClass::Open(EchoClass::kClassName);
    auto proxy = std::make_shared<plugintest::RecordingProxy>();
    echo.CallStatic("Echo", {Value("one"), engine::BoxProxy(proxy)});
    // A null text still matches the String parameter and arrives as a null, which the proxy
    // records as "<null>".
    echo.CallStatic("Echo", {Value(), engine::BoxProxy(proxy)});
    echo.CallStatic("Echo", {Value("three"), engine::BoxProxy(proxy)});
    // Without threads, the callbacks are queued for the main thread and need a drain. Waiting on
    // the proxy first would only time out.
    if (SNOWPAINT_NO_THREADS) {
        // Without threads the callbacks wait for the next frame's start, never run inside the call.
        EXPECT_TRUE(proxy->Messages().empty());
        engine::MainThreadQueue::Drain();
    }
    // The assertion stops the test here if a callback is missing, before the order and threads are
    // compared.
    ASSERT_TRUE(proxy->WaitFor(3));
    EXPECT_EQ(proxy->Messages(), (std::vector<std::string>{"one", "<null>", "three"}));
    for (std::thread::id thread : proxy->Threads()) {
        // ThreadId names the thread that runs callbacks: the host's own one, or the calling thread
        // in a build without threads.
        EXPECT_EQ(thread, host->ThreadId());
        if (!SNOWPAINT_NO_THREADS) {
            EXPECT_NE(thread, std::this_thread::get_id());
        }
    }
}

TEST_F(PluginHostTest, ACallbackThatNoOverloadTakesIsLoggedAndTheNextStillRuns) {
    engine::ScopedLogCapture log;
    engine::JavaClass echo = engine::JavaClass::Open(EchoClass::kClassName);
    // A proxy without a (string) overload: the plugin's call is refused on the plugin thread.
    class Silent : public engine::JavaProxy {
    public:
        Silent() : engine::JavaProxy("com.zucore.ZuActivity.IZuCoreCallback") {}
    };
    // The call itself succeeds, because the overload is looked up only when the callback runs. The
    // refusal therefore ends up in the log and does not reach this caller.
    echo.CallStatic("Echo", {Value("lost"), engine::BoxProxy(std::make_shared<Silent>())});
    auto proxy = std::make_shared<plugintest::RecordingProxy>();
    // Queued behind the refused callback, so its arrival proves that the failure did not end the
    // plugin thread.
    echo.CallStatic("Echo", {Value("kept"), engine::BoxProxy(proxy)});
    if (SNOWPAINT_NO_THREADS) host->WaitIdle();  // runs the queued callbacks here
    ASSERT_TRUE(proxy->WaitFor(1));
    host->WaitIdle();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No overload takes the call"));
    EXPECT_EQ(proxy->Messages(), std::vector<std::string>{"kept"});
}

TEST_F(PluginHostTest, EveryHostHasItsOwnClassesAndThread) {
    plugintest::TempFolder otherFolder;
    // This host is never installed, so it is asked directly and the fixture's host stays the
    // current one.
    nativeplugin::PluginHost other(otherFolder.Path());
    EXPECT_NE(other.FindClass(EchoClass::kClassName), host->FindClass(EchoClass::kClassName));
    if (!SNOWPAINT_NO_THREADS) {  // else both are the main thread
        EXPECT_NE(other.ThreadId(), host->ThreadId());
    }
}

TEST(PluginClassRegistry, AClassNameRegisteredTwiceIsRefused) {
    // NATIVEPLUGIN_CLASS has already taken this name. The duplicate is refused by key, so the null
    // factory is never called.
    EXPECT_THROW(nativeplugin::PluginClassRegistry::Add(EchoClass::kClassName, nullptr), runtime::DuplicateKeyError);
}

TEST(CallbackThread, WorkPostedAfterStopIsDropped) {
    nativeplugin::CallbackThread thread;
    // Atomic because the posted work may run on the callback thread while the test reads the count
    // here.
    std::atomic<int> ran{0};
    thread.Post([&] { ++ran; });
    // The first item has to finish before Stop, so that the final count of 1 can only mean that
    // the second was dropped.
    thread.WaitIdle();
    thread.Stop();
    thread.Post([&] { ++ran; });
    // Waiting after Stop must return at once rather than hang on work that will never run.
    thread.WaitIdle();
    EXPECT_EQ(ran, 1);
}

}  // namespace
