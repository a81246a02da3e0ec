// nativeplugin/PluginClass.cpp - method tables of desktop plugin classes

#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

PluginClass::PluginClass(std::string name, PluginContext context)
    : name(std::move(name)), context(std::move(context)) {}

// Declares a static method.
void PluginClass::AddMethod(const std::string& method, engine::JavaResult result,
                            std::vector<engine::JavaType> parameters, Body body) {
    methods.push_back(Method{method, result, std::move(parameters), std::move(body)});
}

// Declares a static field.
void PluginClass::AddField(const std::string& field, runtime::Value value) {
    fields.push_back(Field{field, std::move(value)});
}

// Runs the method whose name, result and parameters match the call.
runtime::Value PluginClass::CallStatic(const std::string& method, engine::JavaResult result,
                                       const engine::JavaArgs& arguments) {
    engine::CheckArguments(arguments);
    for (const Method& candidate : methods) {
        if (candidate.name != method || candidate.result != result ||
            !engine::FitsParameters(candidate.parameters, arguments))
            continue;
        std::lock_guard<std::mutex> lock(callMutex);
        return candidate.body(arguments);
    }
    throw engine::JavaError("Java method not found: " + std::string(engine::JavaResultName(result)) + " " + name +
                            "." + method + engine::DescribeArguments(arguments));
}

// The value of a static field.
runtime::Value PluginClass::GetStatic(const std::string& field) {
    for (const Field& candidate : fields)
        if (candidate.name == field) return candidate.value;
    throw engine::JavaError("Java field not found: " + name + "." + field);
}

}  // namespace nativeplugin
