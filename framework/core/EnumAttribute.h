// framework/core/EnumAttribute.h - a string field chosen from a list of texts
//
// The list comes from one of:
//   - a list of strings, copied;
//   - a list of values, each in its text form;
//   - a registered type's public constants, in declaration order, each in its text form;
//   - a public static method of a registered type, called without arguments, whose result is a
//     list or array: one entry per element, its text form, or no text (nullopt) for a null one.
// With a type, ListForEnum() reads the source again on every call, so it follows changes. A
// method that is missing, or whose result is null, gives an empty list (and logs through
// CustomDebug); a result that is not a list or array is a runtime::InvalidCastError.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/FieldAttributes.h"
#include "runtime/Value.h"

class EnumAttribute : public PropertyAttribute {
public:
    static inline const std::string NAME = "EnumAttribute";
    using Entry = std::optional<std::string>;             // no text where the source held null

    EnumAttribute() = default;
    explicit EnumAttribute(const runtime::TypeInfo* sourceClassConstFields);
    EnumAttribute(const runtime::TypeInfo* sourceClassList, std::string sourceMethodList);
    explicit EnumAttribute(const std::vector<runtime::Value>& list);
    explicit EnumAttribute(const std::vector<std::string>& list);

    // The choices, read again from the type first when there is one.
    const std::vector<Entry>& ListForEnum() const;

private:
    void FillFromConstants() const;
    void FillFromMethod() const;

    mutable std::vector<Entry> listForEnum;               // the choices
    const runtime::TypeInfo* listSourceClass = nullptr;   // where they come from, if a type
    std::string listSourceMethod;                         // its static method, or "" for constants
};
