// engine/java/JavaValues.cpp - kinds, matching and boxing of bridge values

#include "engine/java/JavaValues.h"

#include "engine/java/JavaProxy.h"
#include "runtime/TypeRegistry.h"

namespace engine {

namespace {

// True when a value is a runtime array whose elements are all strings or nulls.
bool IsStringArray(const runtime::Value& value) {
    if (value.Kind() != runtime::ValueKind::Array) return false;
    const runtime::ValueArray& array = value.As<runtime::ValueArray>();
    const runtime::TypeInfo* element = array.ElementType();
    if (element != nullptr && element != runtime::TypeOf<std::string>()) return false;
    for (const runtime::Value& item : array)
        if (!item.IsNull() && item.Kind() != runtime::ValueKind::String) return false;
    return true;
}

// True when a value is a boxed JavaProxy.
bool IsProxy(const runtime::Value& value) {
    if (value.Kind() != runtime::ValueKind::Instance) return false;
    const runtime::TypeInfo* proxyType = runtime::TypeOf<JavaProxy>();
    const runtime::TypeInfo* type = value.As<runtime::Instance>().type;
    return type != nullptr && proxyType->IsAssignableFrom(type);
}

// The name of a Value kind the bridge refuses, for the error message.
std::string RefusedKindName(const runtime::Value& value) {
    const runtime::TypeInfo* type = value.Type();
    return type != nullptr ? type->FullName() : std::string("an unknown kind");
}

}  // namespace

// ---- Kinds -------------------------------------------------------------------------------------

// The Java kind of an argument.
JavaType JavaTypeOf(const runtime::Value& argument) {
    switch (argument.Kind()) {
        case runtime::ValueKind::Null: return JavaType::Null;
        case runtime::ValueKind::Bool: return JavaType::Bool;
        case runtime::ValueKind::Int32: return JavaType::Int;
        case runtime::ValueKind::Int64: return JavaType::Long;
        case runtime::ValueKind::String: return JavaType::String;
        default: break;
    }
    if (IsStringArray(argument)) return JavaType::StringArray;
    if (IsProxy(argument)) return JavaType::Proxy;
    throw runtime::ArgumentError("The Java bridge carries string, bool, int, long, string[], proxy or null, not " +
                                 RefusedKindName(argument));
}

// True when the argument may be passed for a parameter of that kind.
bool FitsParameter(JavaType parameter, const runtime::Value& argument) {
    const JavaType kind = JavaTypeOf(argument);
    if (kind == JavaType::Null)
        return parameter == JavaType::String || parameter == JavaType::StringArray || parameter == JavaType::Proxy;
    return kind == parameter;
}

// True when every argument fits its parameter and the counts agree.
bool FitsParameters(const std::vector<JavaType>& parameters, const JavaArgs& arguments) {
    if (parameters.size() != arguments.size()) return false;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (!FitsParameter(parameters[i], arguments[i])) return false;
    return true;
}

// Checks every argument's kind.
void CheckArguments(const JavaArgs& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        try {
            JavaTypeOf(arguments[i]);
        } catch (const runtime::ArgumentError& error) {
            throw runtime::ArgumentError("Argument " + std::to_string(i) + ": " + error.Message());
        }
    }
}

// ---- Text for messages -------------------------------------------------------------------------

// The Java spelling of a kind.
const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Null: return "null";
        case JavaType::Bool: return "bool";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::String: return "string";
        case JavaType::StringArray: return "string[]";
        case JavaType::Proxy: return "proxy";
    }
    return "?";
}

// The Java spelling of a result kind.
const char* JavaResultName(JavaResult result) {
    switch (result) {
        case JavaResult::Void: return "void";
        case JavaResult::Bool: return "bool";
        case JavaResult::Int: return "int";
        case JavaResult::String: return "string";
    }
    return "?";
}

// "(string, int)".
std::string DescribeParameters(const std::vector<JavaType>& parameters) {
    std::string text = "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += JavaTypeName(parameters[i]);
    }
    return text + ")";
}

// The kinds of the arguments; a refused kind shows by its type name.
std::string DescribeArguments(const JavaArgs& arguments) {
    std::string text = "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        try {
            text += JavaTypeName(JavaTypeOf(arguments[i]));
        } catch (const runtime::ArgumentError&) {
            text += RefusedKindName(arguments[i]);
        }
    }
    return text + ")";
}

// ---- Boxing ------------------------------------------------------------------------------------

// A string[] value.
runtime::Value BoxStringArray(const std::vector<std::string>& items) {
    std::vector<runtime::Value> values(items.begin(), items.end());
    return runtime::Value::NewArray(runtime::TypeOf<runtime::Array<std::string>>(), std::move(values));
}

// A proxy value; the Value shares ownership of the proxy.
runtime::Value BoxProxy(const std::shared_ptr<JavaProxy>& proxy) {
    if (!proxy) return runtime::Value();
    return runtime::Value(runtime::Instance{std::shared_ptr<void>(proxy, proxy.get()), runtime::TypeOf<JavaProxy>()});
}

// The strings of a string[] value.
std::optional<std::vector<std::string>> UnboxStringArray(const runtime::Value& value) {
    if (value.IsNull()) return std::nullopt;
    if (!IsStringArray(value)) throw runtime::InvalidCastError("Not a string[] value");
    std::vector<std::string> items;
    for (const runtime::Value& item : value.As<runtime::ValueArray>())
        items.push_back(item.IsNull() ? std::string() : item.As<std::string>());
    return items;
}

// The proxy of a proxy value.
std::shared_ptr<JavaProxy> UnboxProxy(const runtime::Value& value) {
    if (value.IsNull()) return nullptr;
    if (!IsProxy(value)) throw runtime::InvalidCastError("Not a Java proxy value");
    const runtime::Instance& instance = value.As<runtime::Instance>();
    return std::shared_ptr<JavaProxy>(instance.object, static_cast<JavaProxy*>(instance.object.get()));
}

// The string of a string value.
std::optional<std::string> UnboxString(const runtime::Value& value) {
    if (value.IsNull()) return std::nullopt;
    return value.As<std::string>();
}

}  // namespace engine
