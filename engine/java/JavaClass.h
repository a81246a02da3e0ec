// engine/java/JavaClass.h - a handle to one plugin class, opened by name
//
// Open asks the installed host for the class; a missing host or class is a JavaError of that
// call. Static calls carry boxed arguments (JavaValues.h) and expect no result or a bool, int
// or string one; a missing method or a result of another type is a JavaError of the call.
//
// A handle belongs to the host that opened it. If that host is replaced (tests install a new
// fake per test), the next call opens the class again by name from the host installed now, so
// a cached handle never talks to a host that is gone. Copies share one state; calls may come
// from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/java/JavaClassProvider.h"
#include "engine/java/JavaValues.h"

namespace engine {

class JavaClass {
public:
    JavaClass() = default;                                  // an empty handle
    // Opens the class called name now; JavaError when no host is installed or it has no such class.
    static JavaClass Open(const std::string& name);

    bool IsOpen() const { return state != nullptr; }        // false for an empty handle
    const std::string& Name() const;                        // the class's full name

    // A static call with no result.
    void CallStatic(const std::string& method, const JavaArgs& arguments = {}) const;
    // A static call whose result is R: bool, int32_t or std::string (a null string reads "").
    template <typename R>
    R CallStatic(const std::string& method, const JavaArgs& arguments = {}) const;
    // The value of a static field (any of the kinds in JavaValues.h).
    runtime::Value GetStatic(const std::string& field) const;

    // The underlying call: checks the arguments, calls, and checks the result's kind.
    runtime::Value Call(const std::string& method, JavaResult result, const JavaArgs& arguments) const;

private:
    struct State {
        std::string name;                               // the class's full name
        std::mutex mutex;                               // guards the two below
        std::weak_ptr<JavaClassProvider> origin;        // the host the endpoint came from
        std::shared_ptr<JavaClassEndpoint> endpoint;    // the open class
    };

    // The class as the currently installed host answers it, reopened when the host changed.
    std::shared_ptr<JavaClassEndpoint> Endpoint() const;
    // The state, or InvalidOperationError for an empty handle.
    State& Checked() const;

    std::shared_ptr<State> state;
};

template <typename R>
R JavaClass::CallStatic(const std::string& method, const JavaArgs& arguments) const {
    if constexpr (std::is_same_v<R, bool>) {
        return Call(method, JavaResult::Bool, arguments).As<bool>();
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return Call(method, JavaResult::Int, arguments).As<int32_t>();
    } else if constexpr (std::is_same_v<R, std::string>) {
        runtime::Value result = Call(method, JavaResult::String, arguments);
        return result.IsNull() ? std::string() : result.As<std::string>();
    } else {
        static_assert(!sizeof(R), "Java static calls return bool, int32_t or std::string");
    }
}

}  // namespace engine
