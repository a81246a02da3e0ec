// framework/android/ZuAndroidCallback.cpp - running a proxy's delegate now or on the main thread

#include "framework/android/ZuAndroidCallback.h"

#include <cmath>

#include "framework/android/ZuAndroidJavaCallback.h"
#include "runtime/TypeInfo.h"

namespace ZuAndroidCallbackDetail {

// The kind of a boxed argument as messages show it.
std::string ArgumentKindName(const runtime::Value& value) {
    switch (value.Kind()) {
        case runtime::ValueKind::Null: return "null";
        case runtime::ValueKind::String: return "string";
        case runtime::ValueKind::Bool: return "bool";
        case runtime::ValueKind::Int32: return "int";
        default: break;
    }
    return value.Type() != nullptr ? value.Type()->FullName() : std::string("an unknown kind");
}

}  // namespace ZuAndroidCallbackDetail

// Checks the arguments against the delegate's parameters.
void ZuAndroidCallback::Delegate::CheckArguments(const std::vector<runtime::Value>& args) const {
    if (body) body->Check(args);
}

// Checks, unboxes and runs the delegate.
void ZuAndroidCallback::Delegate::Invoke(const std::vector<runtime::Value>& args) const {
    if (body) body->Invoke(args);
}

// Stores the delegate and the delay.
void ZuAndroidCallback::Setup(Delegate callback, float t) {
    proxyCallback = std::move(callback);
    time = t;
}

// Runs the delegate now (negative or NaN delay) or hands it to the scheduler.
void ZuAndroidCallback::DynamicInvoke(std::vector<runtime::Value> args) const {
    if (proxyCallback.IsEmpty()) return;
    if (!(time >= 0.0f)) {
        proxyCallback.Invoke(args);
        return;
    }
    proxyCallback.CheckArguments(args);  // a misfit fails here, on the calling thread
    Delegate callback = proxyCallback;
    runtime::Action<> task([callback, args = std::move(args)] { callback.Invoke(args); });
    ZuAndroidJavaCallback::CallOnMainThread(task, time);
}
