// framework/core/EnumAttribute.cpp - the choices from texts, values, constants or a method
#include "framework/core/EnumAttribute.h"

#include "framework/core/CustomDebug.h"
#include "runtime/Errors.h"
#include "runtime/FieldInfo.h"
#include "runtime/MethodInfo.h"
#include "runtime/TypeInfo.h"

// ---- Construction ----------------------------------------------------------------------------

// The constants of a type.
EnumAttribute::EnumAttribute(const runtime::TypeInfo* sourceClassConstFields) : listSourceClass(sourceClassConstFields) {
    if (listSourceClass != nullptr) FillFromConstants();
}

// The result of a type's static method.
EnumAttribute::EnumAttribute(const runtime::TypeInfo* sourceClassList, std::string sourceMethodList)
    : listSourceClass(sourceClassList), listSourceMethod(std::move(sourceMethodList)) {
    if (listSourceClass != nullptr && !listSourceMethod.empty()) FillFromMethod();
}

// The text form of each value.
EnumAttribute::EnumAttribute(const std::vector<runtime::Value>& list) {
    for (const runtime::Value& value : list) listForEnum.emplace_back(value.ToString());
}

// The texts as given.
EnumAttribute::EnumAttribute(const std::vector<std::string>& list) : listForEnum(list.begin(), list.end()) {}

// ---- Reading ---------------------------------------------------------------------------------

// A type source is read again on every call.
const std::vector<EnumAttribute::Entry>& EnumAttribute::ListForEnum() const {
    if (listSourceClass != nullptr) {
        if (!listSourceMethod.empty()) {
            FillFromMethod();
        } else {
            FillFromConstants();
        }
    }
    return listForEnum;
}

// Public constants of the type itself, in declaration order.
void EnumAttribute::FillFromConstants() const {
    listForEnum.clear();
    for (const runtime::FieldInfo* constant : listSourceClass->Constants())
        if (constant->IsPublic()) listForEnum.emplace_back(constant->GetValue().ToString());
}

// One entry per element of the method's result.
void EnumAttribute::FillFromMethod() const {
    listForEnum.clear();
    const runtime::MethodInfo* method = listSourceClass->FindMethod(listSourceMethod, runtime::Members::Static | runtime::Members::Public);
    if (method == nullptr) {
        CustomDebug::LogError("EnumAttribute: no public static method " + listSourceMethod + " on " + listSourceClass->FullName());
        return;
    }
    const runtime::Value result = method->Invoke(runtime::Value());
    if (result.IsNull()) return;
    auto add = [this](const runtime::Value& element) {
        if (element.IsNull()) {
            listForEnum.emplace_back(std::nullopt);
        } else {
            listForEnum.emplace_back(element.ToString());
        }
    };
    if (result.Is<runtime::ValueArray>()) {
        for (const runtime::Value& element : result.As<runtime::ValueArray>()) add(element);
    } else if (result.Is<runtime::ValueList>()) {
        for (const runtime::Value& element : result.As<runtime::ValueList>().Items()) add(element);
    } else {
        throw runtime::InvalidCastError();
    }
}
