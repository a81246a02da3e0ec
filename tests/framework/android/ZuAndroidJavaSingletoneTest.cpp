// Static calls on the plugin class of a facade type: naming, caching and errors.

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "support/RecordingPlugin.h"

// Facade types of these tests; each test uses its own, since a type's handle lives for the
// whole program.
namespace Modules::Testing {
// The types are empty because only their names matter: the name gives the plugin class, and the
// type itself selects the handle.
class ZuNamedFacade {};
class ZuCachedFacade {};
class ZuOtherFacade {};
class ZuRegisteredEarly {};
class ZuRegisteredLate {};
class ZuResultFacade {};
class ZuMissingFacade {};
class ZuMethodFacade {};
class ZuArgumentsFacade {};
}  // namespace Modules::Testing

namespace {

using namespace Modules::Testing;
using runtime::Value;
using testsupport::RecordingPlugin;

// The plugin is new for each test while the handles of the facade types are not. A type shared by
// two tests would keep the handle opened on the earlier test's plugin.
class ZuAndroidJavaSingletoneTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    // Built from the plugin, so it must be declared after it.
    engine::ScopedJavaHost host{plugin};
};

TEST_F(ZuAndroidJavaSingletoneTest, TheClassIsNamedAfterTheTypeWithoutItsNamespace) {
    plugin->AddClass("com.zucore.ZuNamedFacade.ZuNamedFacade");
    // The name is empty until the first call works it out, so this holds only while nothing else
    // in the program has used ZuNamedFacade.
    EXPECT_EQ(ZuAndroidJavaSingletone<ZuNamedFacade>::ClassName(), "");
    ZuAndroidJavaSingletone<ZuNamedFacade>::CallStatic("ZuNamedFacadeRun");
    EXPECT_EQ(ZuAndroidJavaSingletone<ZuNamedFacade>::ClassName(), "ZuNamedFacade");
    // The short name appears twice in the full one, as package part and as class: "com.zucore." +
    // "ZuNamedFacade" + "." + "ZuNamedFacade".
    EXPECT_EQ(plugin->LastCall("ZuNamedFacadeRun").className, "com.zucore.ZuNamedFacade.ZuNamedFacade");
}

// The second call on each type reuses the handle from the first, so two calls make one open. Using
// two types shows that the handles are kept apart.
TEST_F(ZuAndroidJavaSingletoneTest, EachTypeOpensItsClassOnce) {
    plugin->AddClass("com.zucore.ZuCachedFacade.ZuCachedFacade");
    plugin->AddClass("com.zucore.ZuOtherFacade.ZuOtherFacade");
    ZuAndroidJavaSingletone<ZuCachedFacade>::CallStatic("A");
    ZuAndroidJavaSingletone<ZuCachedFacade>::CallStatic("B");
    ZuAndroidJavaSingletone<ZuOtherFacade>::CallStatic("C");
    ZuAndroidJavaSingletone<ZuOtherFacade>::CallStatic("D");
    EXPECT_EQ(plugin->OpenCount("com.zucore.ZuCachedFacade.ZuCachedFacade"), 1);
    EXPECT_EQ(plugin->OpenCount("com.zucore.ZuOtherFacade.ZuOtherFacade"), 1);
    EXPECT_EQ(plugin->LastCall("B").className, "com.zucore.ZuCachedFacade.ZuCachedFacade");
    EXPECT_EQ(plugin->LastCall("D").className, "com.zucore.ZuOtherFacade.ZuOtherFacade");
}

TEST_F(ZuAndroidJavaSingletoneTest, ANameRegisteredBeforeTheFirstCallIsUsed) {
    plugin->AddClass("com.zucore.ZuNetworkReachability.ZuNetworkReachability");
    // Takes the place of the name derived from the type. The plugin has no class called
    // ZuRegisteredEarly here, so a call that ignored the registration would fail with JavaError.
    ZuAndroidJavaSingletone<ZuRegisteredEarly>::RegisterClassName("ZuNetworkReachability");
    ZuAndroidJavaSingletone<ZuRegisteredEarly>::CallStatic("ZuNetworkReachabilityStart");
    EXPECT_EQ(plugin->LastCall("ZuNetworkReachabilityStart").className,
              "com.zucore.ZuNetworkReachability.ZuNetworkReachability");
}

TEST_F(ZuAndroidJavaSingletoneTest, ANameRegisteredAfterTheFirstCallChangesNothing) {
    plugin->AddClass("com.zucore.ZuRegisteredLate.ZuRegisteredLate");
    // The plugin knows this class too, so a switch to the new name would succeed and show up in
    // the last call and in the open count.
    plugin->AddClass("com.zucore.Elsewhere.Elsewhere");
    ZuAndroidJavaSingletone<ZuRegisteredLate>::CallStatic("First");
    ZuAndroidJavaSingletone<ZuRegisteredLate>::RegisterClassName("Elsewhere");
    ZuAndroidJavaSingletone<ZuRegisteredLate>::CallStatic("Second");
    EXPECT_EQ(plugin->LastCall("Second").className, "com.zucore.ZuRegisteredLate.ZuRegisteredLate");
    EXPECT_EQ(plugin->OpenCount("com.zucore.Elsewhere.Elsewhere"), 0);
}

// The template argument of CallStatic chooses how the answer is unpacked, so it has to match the
// kind of value the Java method returns.
TEST_F(ZuAndroidJavaSingletoneTest, ResultsOfEachKind) {
    const std::string name = "com.zucore.ZuResultFacade.ZuResultFacade";
    plugin->Answer(name, "ZuResultFacadeIsReady", Value(true));
    plugin->Answer(name, "ZuResultFacadeCount", Value(int32_t{-5}));
    plugin->Answer(name, "ZuResultFacadeText", Value("{\"id\":1}"));
    EXPECT_TRUE(ZuAndroidJavaSingletone<ZuResultFacade>::CallStatic<bool>("ZuResultFacadeIsReady"));
    EXPECT_EQ(ZuAndroidJavaSingletone<ZuResultFacade>::CallStatic<int32_t>("ZuResultFacadeCount"), -5);
    EXPECT_EQ(ZuAndroidJavaSingletone<ZuResultFacade>::CallStatic<std::string>("ZuResultFacadeText"), "{\"id\":1}");
}

// A failed open is not remembered. The first call throws, and the same call works once the class
// exists, without any reset in between.
TEST_F(ZuAndroidJavaSingletoneTest, AMissingClassIsAnErrorOfTheCallThatNeedsIt) {
    EXPECT_THROW(ZuAndroidJavaSingletone<ZuMissingFacade>::CallStatic("Run"), engine::JavaError);
    // Once the plugin has the class, the next call opens it.
    plugin->AddClass("com.zucore.ZuMissingFacade.ZuMissingFacade");
    ZuAndroidJavaSingletone<ZuMissingFacade>::CallStatic("Run");
    // One entry, not two: the call that threw never reached the plugin's method.
    EXPECT_EQ(plugin->CallsTo("Run").size(), 1u);
}

TEST_F(ZuAndroidJavaSingletoneTest, AMissingMethodIsAnErrorOfItsCall) {
    const std::string name = "com.zucore.ZuMethodFacade.ZuMethodFacade";
    // From here on, a method of this class without a prepared answer is an error. "Known" gets a
    // null answer, which is enough for a call that returns nothing.
    plugin->RejectUnanswered(name);
    plugin->Answer(name, "Known", Value());
    EXPECT_THROW(ZuAndroidJavaSingletone<ZuMethodFacade>::CallStatic("Unknown"), engine::JavaError);
    // An unknown method fails only its own call; the handle remains usable for the next one.
    ZuAndroidJavaSingletone<ZuMethodFacade>::CallStatic("Known");
    EXPECT_EQ(plugin->CallsTo("Known").size(), 1u);
}

// The list mixes kinds and ends in null. The empty string inside the array and the null at the end
// must both arrive instead of being dropped, hence five arguments and three array elements.
TEST_F(ZuAndroidJavaSingletoneTest, ArgumentsArriveInOrder) {
    plugin->AddClass("com.zucore.ZuArgumentsFacade.ZuArgumentsFacade");
    ZuAndroidJavaSingletone<ZuArgumentsFacade>::CallStatic(
        "Go", {Value("title"), Value(false), Value(int32_t{2}), engine::BoxStringArray({"a", "", "c"}), Value()});
    RecordingPlugin::Call call = plugin->LastCall("Go");
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.StringAt(0), "title");
    EXPECT_FALSE(call.BoolAt(1));
    EXPECT_EQ(call.IntAt(2), 2);
    EXPECT_EQ(call.StringArrayAt(3), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_TRUE(call.IsNullAt(4));
}

}  // namespace
