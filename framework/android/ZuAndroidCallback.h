// framework/android/ZuAndroidCallback.h - the delegate behind a callback proxy, and its delay
//
// A proxy forwards every plugin call to its ZuAndroidCallback, which runs the delegate either
// at once on the calling thread (a delay that is negative or not a number) or later on the main
// thread: a one-shot Scheduler task on the "AndroidCallbacksDummy" object that runs once `time`
// seconds of unscaled time have passed (0: at the scheduler's next update). Every proxy the
// framework makes uses -1, so its callbacks run on the plugin's thread.
//
// The delegate may take any of the parameter lists of ZuAndroidJavaCallback (made of
// std::string, bool and int); an argument list that does not fit it raises runtime::ArgumentError
// on the calling thread, also when the call is deferred. An empty delegate drops every call.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Delegate.h"
#include "runtime/Errors.h"
#include "runtime/Value.h"

class ZuAndroidCallback {
public:
    // A delegate of any supported parameter list, kept with what it needs to be called with
    // boxed arguments. Copies share the delegate.
    class Delegate {
    public:
        Delegate() = default;                                   // empty
        template <class... Args>
        Delegate(runtime::Action<Args...> action);              // an empty action gives an empty delegate

        bool IsEmpty() const { return body == nullptr; }
        // runtime::ArgumentError when the arguments do not fit the parameters (count or kind).
        void CheckArguments(const std::vector<runtime::Value>& args) const;
        // Checks, unboxes and runs the delegate; an empty delegate does nothing.
        void Invoke(const std::vector<runtime::Value>& args) const;
        // The stored action when it has exactly these parameters, else nullptr.
        template <class... Args>
        const runtime::Action<Args...>* As() const;

    private:
        struct Body {
            virtual ~Body() = default;
            virtual void Check(const std::vector<runtime::Value>& args) const = 0;
            virtual void Invoke(const std::vector<runtime::Value>& args) const = 0;
        };
        template <class... Args>
        struct TypedBody;

        std::shared_ptr<const Body> body;                       // null when empty
    };

    // Stores the delegate and the delay in seconds.
    void Setup(Delegate callback, float t);
    // Runs the delegate with args, now or through the scheduler (see above).
    void DynamicInvoke(std::vector<runtime::Value> args) const;
    const Delegate& ProxyCallback() const { return proxyCallback; }  // the stored delegate
    float Time() const { return time; }                                // the delay

private:
    Delegate proxyCallback;    // the callback to run
    float time = -1.0f;        // delay in seconds; negative: at once on the calling thread
};

// ---------------------------------------------------------------------------------------------
// Boxed arguments of callback delegates

namespace ZuAndroidCallbackDetail {

// The kind name of a parameter type for messages.
template <class T>
const char* ParameterName() {
    if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else return "int";
}

// Whether a boxed argument fits a parameter of type T (a null fits a string).
template <class T>
bool Fits(const runtime::Value& value) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, int>,
                  "callback parameters are std::string, bool or int");
    if constexpr (std::is_same_v<T, std::string>) return value.IsNull() || value.Kind() == runtime::ValueKind::String;
    else if constexpr (std::is_same_v<T, bool>) return value.Kind() == runtime::ValueKind::Bool;
    else return value.Kind() == runtime::ValueKind::Int32;
}

// The argument as T (a null string reads as "").
template <class T>
T Unbox(const runtime::Value& value) {
    if constexpr (std::is_same_v<T, std::string>) return value.IsNull() ? std::string() : value.As<std::string>();
    else return value.As<T>();
}

// The text of one argument's kind for messages.
std::string ArgumentKindName(const runtime::Value& value);

}  // namespace ZuAndroidCallbackDetail

template <class... Args>
struct ZuAndroidCallback::Delegate::TypedBody : ZuAndroidCallback::Delegate::Body {
    explicit TypedBody(runtime::Action<Args...> action) : action(std::move(action)) {}

    void Check(const std::vector<runtime::Value>& args) const override {
        if (args.size() != sizeof...(Args))
            throw runtime::ArgumentError("Parameter count mismatch: the callback takes " +
                                         std::to_string(sizeof...(Args)) + " arguments, the call gave " +
                                         std::to_string(args.size()));
        size_t index = 0;
        (CheckOne<Args>(args, index++), ...);
    }
    void Invoke(const std::vector<runtime::Value>& args) const override {
        Check(args);
        InvokeUnboxed(args, std::index_sequence_for<Args...>{});
    }
    template <class T>
    static void CheckOne(const std::vector<runtime::Value>& args, size_t index) {
        if (!ZuAndroidCallbackDetail::Fits<T>(args[index]))
            throw runtime::ArgumentError("Argument " + std::to_string(index) + " of type " +
                                         ZuAndroidCallbackDetail::ArgumentKindName(args[index]) +
                                         " cannot be converted to " + ZuAndroidCallbackDetail::ParameterName<T>());
    }
    template <size_t... I>
    void InvokeUnboxed(const std::vector<runtime::Value>& args, std::index_sequence<I...>) const {
        action(ZuAndroidCallbackDetail::Unbox<Args>(args[I])...);
    }

    runtime::Action<Args...> action;   // the delegate
};

template <class... Args>
ZuAndroidCallback::Delegate::Delegate(runtime::Action<Args...> action) {
    if (action) body = std::make_shared<const TypedBody<Args...>>(std::move(action));
}

template <class... Args>
const runtime::Action<Args...>* ZuAndroidCallback::Delegate::As() const {
    const auto* typed = dynamic_cast<const TypedBody<Args...>*>(body.get());
    return typed != nullptr ? &typed->action : nullptr;
}
