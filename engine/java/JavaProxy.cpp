// engine/java/JavaProxy.cpp - overload tables and resolution of calls into proxies

#include "engine/java/JavaProxy.h"

#include "runtime/TypeRegistry.h"

// Registered so that a proxy can travel inside a runtime::Value.
RUNTIME_TYPE(engine::JavaProxy, "engine.JavaProxy") {}

namespace engine {

JavaProxy::JavaProxy(std::string interfaceName) : interfaceName(std::move(interfaceName)) {}

JavaProxy::~JavaProxy() = default;

// Declares an overload.
void JavaProxy::AddOverload(const std::string& method, std::vector<JavaType> parameters, Handler handler) {
    for (const Overload& existing : overloads)
        if (existing.method == method && existing.parameters == parameters)
            throw JavaError(interfaceName + "." + method + DescribeParameters(parameters) + " is declared twice");
    overloads.push_back(Overload{method, std::move(parameters), std::move(handler)});
}

// The one overload that takes the call.
const JavaProxy::Overload* JavaProxy::Resolve(const std::string& method, const JavaArgs& arguments,
                                              bool& ambiguous) const {
    const Overload* found = nullptr;
    ambiguous = false;
    for (const Overload& overload : overloads) {
        if (overload.method != method || !FitsParameters(overload.parameters, arguments)) continue;
        if (found != nullptr) ambiguous = true;
        found = &overload;
    }
    return ambiguous ? nullptr : found;
}

// Calls the overload of method that takes these arguments.
void JavaProxy::Invoke(const std::string& method, const JavaArgs& arguments) const {
    CheckArguments(arguments);
    bool ambiguous = false;
    const Overload* overload = Resolve(method, arguments, ambiguous);
    if (overload == nullptr) {
        const std::string call = interfaceName + "." + method + DescribeArguments(arguments);
        throw JavaError(ambiguous ? "Ambiguous call of " + call : "No overload takes the call " + call);
    }
    overload->handler(arguments);
}

// True when some overload of method takes these arguments.
bool JavaProxy::Accepts(const std::string& method, const JavaArgs& arguments) const {
    CheckArguments(arguments);
    bool ambiguous = false;
    return Resolve(method, arguments, ambiguous) != nullptr;
}

// The parameter lists of method's overloads.
std::vector<std::vector<JavaType>> JavaProxy::Overloads(const std::string& method) const {
    std::vector<std::vector<JavaType>> lists;
    for (const Overload& overload : overloads)
        if (overload.method == method) lists.push_back(overload.parameters);
    return lists;
}

}  // namespace engine
