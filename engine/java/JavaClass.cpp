// engine/java/JavaClass.cpp - opening plugin classes and calling their static methods

#include "engine/java/JavaClass.h"

#include "engine/java/JavaBridge.h"
#include "runtime/TypeInfo.h"

namespace engine {

namespace {

// The installed host, or a JavaError naming the class that was wanted.
std::shared_ptr<JavaClassProvider> RequireHost(const std::string& className) {
    std::shared_ptr<JavaClassProvider> host = JavaBridge::Current();
    if (!host) throw JavaError("No Java plugin host is installed to open class " + className);
    return host;
}

// The class from host, or a JavaError.
std::shared_ptr<JavaClassEndpoint> RequireClass(JavaClassProvider& host, const std::string& className) {
    std::shared_ptr<JavaClassEndpoint> endpoint = host.FindClass(className);
    if (!endpoint) throw JavaError("Java class not found: " + className);
    return endpoint;
}

// True when the result has the kind the call expects (a null string is a string).
bool ResultFits(JavaResult expected, const runtime::Value& result) {
    switch (expected) {
        case JavaResult::Void: return result.IsNull();
        case JavaResult::Bool: return result.Kind() == runtime::ValueKind::Bool;
        case JavaResult::Int: return result.Kind() == runtime::ValueKind::Int32;
        case JavaResult::String: return result.IsNull() || result.Kind() == runtime::ValueKind::String;
    }
    return false;
}

// The kind of a result as the message shows it.
std::string ResultKindName(const runtime::Value& result) {
    try {
        return JavaTypeName(JavaTypeOf(result));
    } catch (const runtime::ArgumentError&) {
        return result.Type() != nullptr ? result.Type()->FullName() : "an unknown kind";
    }
}

}  // namespace

// Opens the class called name now.
JavaClass JavaClass::Open(const std::string& name) {
    std::shared_ptr<JavaClassProvider> host = RequireHost(name);
    JavaClass handle;
    handle.state = std::make_shared<State>();
    handle.state->name = name;
    handle.state->endpoint = RequireClass(*host, name);
    handle.state->origin = host;
    return handle;
}

// The class's full name.
const std::string& JavaClass::Name() const {
    return Checked().name;
}

// The state of an open handle.
JavaClass::State& JavaClass::Checked() const {
    if (!state) throw runtime::InvalidOperationError("The Java class handle is empty");
    return *state;
}

// The class as the installed host answers it.
std::shared_ptr<JavaClassEndpoint> JavaClass::Endpoint() const {
    State& current = Checked();
    std::shared_ptr<JavaClassProvider> host = RequireHost(current.name);
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.origin.lock() != host) {
        current.endpoint = RequireClass(*host, current.name);
        current.origin = host;
    }
    return current.endpoint;
}

// A static call with no result.
void JavaClass::CallStatic(const std::string& method, const JavaArgs& arguments) const {
    Call(method, JavaResult::Void, arguments);
}

// The value of a static field.
runtime::Value JavaClass::GetStatic(const std::string& field) const {
    runtime::Value value = Endpoint()->GetStatic(field);
    JavaTypeOf(value);  // a field of a kind the bridge does not carry is refused
    return value;
}

// Checks the arguments, calls, and checks the result's kind.
runtime::Value JavaClass::Call(const std::string& method, JavaResult result, const JavaArgs& arguments) const {
    CheckArguments(arguments);
    std::shared_ptr<JavaClassEndpoint> endpoint = Endpoint();
    runtime::Value answer = endpoint->CallStatic(method, result, arguments);
    if (!ResultFits(result, answer)) {
        throw JavaError("Java method " + Name() + "." + method + " returned " + ResultKindName(answer) +
                            " where " + JavaResultName(result) + " was expected",
                        runtime::ErrorKind::InvalidCast);
    }
    return answer;
}

}  // namespace engine
