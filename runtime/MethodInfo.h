// runtime/MethodInfo.h - a registered method, invoked with boxed arguments
//
// Arguments convert to the parameter types as a field write does (numbers convert, other
// kinds must match); a wrong argument count is an ArgumentError. A method returning nothing
// returns a null Value. An instance method needs a target (a boxed Instance or an ObjectRef).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class TypeInfo;

class MethodInfo {
public:
    using TypeResolver = const TypeInfo* (*)();
    using Invoker = std::function<Value(void* object, const std::vector<Value>& arguments)>;

    MethodInfo(std::string name, const TypeInfo* declaringType, bool isStatic,
               TypeResolver returnType, std::vector<TypeResolver> parameterTypes, Invoker invoker)
        : name(std::move(name)), declaringType(declaringType), isStatic(isStatic),
          returnType(returnType), parameterTypes(std::move(parameterTypes)), invoker(std::move(invoker)) {}

    const std::string& Name() const { return name; }
    const TypeInfo* DeclaringType() const { return declaringType; }
    bool IsStatic() const { return isStatic; }
    bool IsPublic() const { return isPublic; }
    const TypeInfo* ReturnType() const;                                // nullptr for no result
    std::vector<const TypeInfo*> ParameterTypes() const;
    int ParameterCount() const { return static_cast<int>(parameterTypes.size()); }

    // Calls the method on the target (ignored when static) with boxed arguments.
    Value Invoke(const Value& target, const std::vector<Value>& arguments = {}) const;

    void SetPublic(bool value) { isPublic = value; }                   // registration only

private:
    std::string name;
    const TypeInfo* declaringType;
    bool isStatic;
    bool isPublic = true;
    TypeResolver returnType;                     // nullptr for void
    std::vector<TypeResolver> parameterTypes;
    Invoker invoker;
};

}  // namespace runtime
