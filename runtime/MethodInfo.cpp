// runtime/MethodInfo.cpp - invoking registered methods with boxed arguments
#include "runtime/MethodInfo.h"

#include "runtime/TypeInfo.h"

namespace runtime {

// A void method has a null resolver, so it is tested before the call.
const TypeInfo* MethodInfo::ReturnType() const { return returnType ? returnType() : nullptr; }

std::vector<const TypeInfo*> MethodInfo::ParameterTypes() const {
    std::vector<const TypeInfo*> types;
    types.reserve(parameterTypes.size());
    // Unlike the return type, every parameter needs a non-null resolver.
    for (TypeResolver resolve : parameterTypes) types.push_back(resolve());
    return types;
}

Value MethodInfo::Invoke(const Value& target, const std::vector<Value>& arguments) const {
    if (isStatic) return invoker(nullptr, arguments);
    // The declaring type turns the boxed target into the raw object pointer; arguments reach the
    // invoker unconverted and uncounted.
    return invoker(declaringType->ObjectOf(target), arguments);
}

}  // namespace runtime
