// runtime/FieldInfo.cpp - reading and writing registered fields through boxed targets
#include "runtime/FieldInfo.h"

#include "runtime/TypeInfo.h"

namespace runtime {

// Reads and writes a registered field through its getter and setter, turning the target Value into
// a raw object pointer with the declaring type's ObjectOf, or passing null when the field is
// static.
const TypeInfo* FieldInfo::FieldType() const { return fieldType ? fieldType() : nullptr; }

Value FieldInfo::GetValue(const Value& target) const {
    if (isStatic) return getter(nullptr);
    return getter(declaringType->ObjectOf(target));
}

void FieldInfo::SetValue(const Value& target, const Value& value) const {
    if (isStatic) SetValueAt(nullptr, value);
    else SetValueAt(declaringType->ObjectOf(target), value);
}

void FieldInfo::SetValueAt(void* object, const Value& value) const {
    if (!setter) {
        // Constants are tested first, since they have no setter either and would otherwise be
        // reported as read-only.
        if (isLiteral) throw InvalidOperationError("Cannot set a constant field.");
        throw InvalidOperationError("Field '" + name + "' is read-only.");
    }
    setter(object, value);
}

}  // namespace runtime
