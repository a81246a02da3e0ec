// Overload resolution of calls into proxies.

#include <gtest/gtest.h>

#include <string>

#include "engine/java/JavaProxy.h"

namespace {

using engine::JavaType;
using runtime::Value;

// A proxy whose overloads write which one ran.
class Listener : public engine::JavaProxy {
public:
    // The handlers capture this and write to its ran member, so they are valid only while this
    // very object lives.
    Listener() : engine::JavaProxy("test.IListener") {
        AddOverload("OnEvent", {}, [this](const engine::JavaArgs&) { ran = "()"; });
        AddOverload("OnEvent", {JavaType::String}, [this](const engine::JavaArgs&) { ran = "(string)"; });
        AddOverload("OnEvent", {JavaType::Bool}, [this](const engine::JavaArgs&) { ran = "(bool)"; });
        AddOverload("OnEvent", {JavaType::Int}, [this](const engine::JavaArgs&) { ran = "(int)"; });
        AddOverload("OnEvent", {JavaType::String, JavaType::Int}, [this](const engine::JavaArgs&) { ran = "(string, int)"; });
        AddOverload("OnOther", {JavaType::Long}, [this](const engine::JavaArgs&) { ran = "other(long)"; });
    }
    std::string ran;
};

TEST(JavaProxy, PicksTheOverloadWhoseParametersMatch) {
    struct Case {
        std::string method;
        engine::JavaArgs args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"OnEvent", {}, "()"},
        {"OnEvent", {Value("x")}, "(string)"},
        {"OnEvent", {Value()}, "(string)"},  // null is only a string here
        {"OnEvent", {Value(false)}, "(bool)"},
        {"OnEvent", {Value(int32_t{4})}, "(int)"},
        {"OnEvent", {Value("x"), Value(int32_t{4})}, "(string, int)"},
        {"OnEvent", {Value(), Value(int32_t{4})}, "(string, int)"},
        {"OnOther", {Value(int64_t{4})}, "other(long)"},
    };
    // One listener serves the whole table, which is why ran is reset before each call.
    Listener listener;
    for (const Case& c : cases) {
        // Without the reset a call that ran nothing could pass on old text: the second and third
        // cases both expect "(string)".
        listener.ran.clear();
        listener.Invoke(c.method, c.args);
        EXPECT_EQ(listener.ran, c.expected) << c.method << engine::DescribeArguments(c.args);
    }
}

TEST(JavaProxy, RefusesACallNoOverloadTakes) {
    const std::vector<std::pair<std::string, engine::JavaArgs>> refused = {
        {"OnEvent", {Value(int64_t{4})}},                  // long where int is declared
        {"OnEvent", {Value(int32_t{4}), Value("x")}},      // parameters in the wrong order
        {"OnEvent", {Value(true), Value(true)}},           // no such parameter list
        {"OnOther", {}},                                   // method exists, list does not
        {"OnMissing", {}},                                 // no such method
    };
    Listener listener;
    for (const auto& [method, args] : refused) {
        // Accepts gives the same verdict as Invoke but as a plain false, so a caller can ask first
        // without catching anything.
        EXPECT_FALSE(listener.Accepts(method, args));
        try {
            listener.Invoke(method, args);
            ADD_FAILURE() << method << " was not refused";
        } catch (const engine::JavaError& error) {
            // The message must name interface and method joined by a dot, for example
            // "test.IListener.OnMissing", even when the method was never declared.
            EXPECT_NE(error.Message().find("test.IListener." + method), std::string::npos) << error.Message();
        }
        // Nothing resets ran in this loop, so a handler that ran for one entry would also fail the
        // entries after it.
        EXPECT_TRUE(listener.ran.empty());
    }
}

TEST(JavaProxy, RefusesAnArgumentOfAKindTheBridgeDoesNotCarry) {
    Listener listener;
    // A float has no Java kind here, so this is an ArgumentError about the value itself. The
    // JavaError in the test above means that the values were fine but no overload took them.
    EXPECT_THROW(listener.Invoke("OnEvent", {Value(1.0f)}), runtime::ArgumentError);
    EXPECT_TRUE(listener.ran.empty());
}

// Two reference overloads that a null argument fits equally.
class TwoReferences : public engine::JavaProxy {
public:
    // Both parameter types are references, so a null fits either one, while a non-null value fits
    // only its own.
    TwoReferences() : engine::JavaProxy("test.ITwo") {
        AddOverload("Take", {JavaType::String}, [this](const engine::JavaArgs&) { ran = "string"; });
        AddOverload("Take", {JavaType::StringArray}, [this](const engine::JavaArgs&) { ran = "string[]"; });
    }
    std::string ran;
};

TEST(JavaProxy, ANullThatFitsTwoOverloadsIsAmbiguous) {
    TwoReferences proxy;
    // The order of declaration does not break the tie: neither handler runs, and the caller gets
    // an error instead of the first match.
    EXPECT_THROW(proxy.Invoke("Take", {Value()}), engine::JavaError);
    EXPECT_TRUE(proxy.ran.empty());
    // The same proxy still resolves a real array after the failed call, since only one overload
    // takes it.
    proxy.Invoke("Take", {engine::BoxStringArray({"a"})});
    EXPECT_EQ(proxy.ran, "string[]");
}

class Duplicate : public engine::JavaProxy {
public:
    // The second AddOverload repeats both name and parameter list, so the constructor throws. The
    // same name with another list is fine, as Listener shows.
    Duplicate() : engine::JavaProxy("test.IDup") {
        AddOverload("Run", {JavaType::Int}, [](const engine::JavaArgs&) {});
        AddOverload("Run", {JavaType::Int}, [](const engine::JavaArgs&) {});
    }
};

TEST(JavaProxy, DeclaringTheSameOverloadTwiceIsAnError) {
    // The clash surfaces at construction, before any call could be made, so the temporary never
    // comes into being.
    EXPECT_THROW(Duplicate(), engine::JavaError);
}

TEST(JavaProxy, HandlerErrorsReachTheCaller) {
    class Throwing : public engine::JavaProxy {
    public:
        Throwing() : engine::JavaProxy("test.IThrow") {
            AddOverload("Run", {}, [](const engine::JavaArgs&) { throw runtime::InvalidOperationError("inside"); });
        }
    };
    Throwing proxy;
    // The handler's own exception type must come through. Wrapping it in a JavaError would make a
    // failure inside the handler look like a failed overload lookup.
    EXPECT_THROW(proxy.Invoke("Run", {}), runtime::InvalidOperationError);
}

}  // namespace
