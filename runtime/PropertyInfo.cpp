// runtime/PropertyInfo.cpp - reading and writing registered properties
#include "runtime/PropertyInfo.h"

#include "runtime/TypeInfo.h"

namespace runtime {

Value PropertyInfo::GetValue(const Value& target) const {
    if (!getter) throw InvalidOperationError("Property get method not found.");
    // A static property ignores `target`: ObjectOf is not called and the getter receives a null
    // object.
    return getter(isStatic ? nullptr : declaringType->ObjectOf(target));
}

void PropertyInfo::SetValue(const Value& target, const Value& value) const {
    // Tested before `target` is resolved; calling an empty std::function would throw
    // std::bad_function_call instead of this error.
    if (!setter) throw InvalidOperationError("Property set method not found.");
    setter(isStatic ? nullptr : declaringType->ObjectOf(target), value);
}

}  // namespace runtime
