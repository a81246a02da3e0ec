// engine/java/JavaValues.h - the values that cross the Java bridge
//
// Calls into plugin classes and calls back into proxies carry positional arguments, each a
// runtime::Value of one of these kinds:
//   null          (a null reference: fits a string, string array or proxy parameter)
//   bool          Value(true)
//   int           a 32-bit Value(int32_t); enumerations travel as their integer value
//   long          a 64-bit Value(int64_t)
//   string        Value(std::string)
//   string array  BoxStringArray({...}): a runtime string[] array
//   proxy         BoxProxy(proxy): an object implementing a Java interface (JavaProxy.h)
// Any other kind (float, char, list, ...) is refused with runtime::ArgumentError before the
// call leaves the program. Failures of the bridge itself (no class, no method, no overload,
// a result of the wrong type) are JavaError.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Value.h"

namespace engine {

class JavaProxy;

// The kind of one argument or parameter.
enum class JavaType { Null, Bool, Int, Long, String, StringArray, Proxy };

// What a static call expects back.
enum class JavaResult { Void, Bool, Int, String };

// Positional arguments of a call.
using JavaArgs = std::vector<runtime::Value>;

// A failure of the bridge or of the plugin behind it; it reaches the caller of the operation.
class JavaError : public runtime::Error {
public:
    explicit JavaError(const std::string& message, runtime::ErrorKind kind = runtime::ErrorKind::Generic)
        : runtime::Error(message, kind) {}
};

// ---- Kinds -----------------------------------------------------------------------------------
// The Java kind of an argument; runtime::ArgumentError for a kind the bridge does not carry.
JavaType JavaTypeOf(const runtime::Value& argument);
// True when the argument may be passed for a parameter of that kind (null fits references).
bool FitsParameter(JavaType parameter, const runtime::Value& argument);
// True when every argument fits its parameter and the counts agree.
bool FitsParameters(const std::vector<JavaType>& parameters, const JavaArgs& arguments);
// Checks every argument's kind; runtime::ArgumentError naming the first one that is refused.
void CheckArguments(const JavaArgs& arguments);

// ---- Text for messages -------------------------------------------------------------------------
const char* JavaTypeName(JavaType type);                          // "string", "int", "string[]", ...
const char* JavaResultName(JavaResult result);                    // "void", "bool", "int", "string"
std::string DescribeParameters(const std::vector<JavaType>& parameters);  // "(string, int)"
std::string DescribeArguments(const JavaArgs& arguments);         // the kinds of the arguments, "(null, bool)"

// ---- Boxing ------------------------------------------------------------------------------------
runtime::Value BoxStringArray(const std::vector<std::string>& items);       // a string[] value
runtime::Value BoxProxy(const std::shared_ptr<JavaProxy>& proxy);          // null stays null
// The strings of a string[] value (null elements read as ""); nullopt for null.
std::optional<std::vector<std::string>> UnboxStringArray(const runtime::Value& value);
// The proxy of a proxy value; nullptr for null. runtime::InvalidCastError for other kinds.
std::shared_ptr<JavaProxy> UnboxProxy(const runtime::Value& value);
// The string of a string value; nullopt for null. runtime::InvalidCastError for other kinds.
std::optional<std::string> UnboxString(const runtime::Value& value);

}  // namespace engine
