// runtime/AttributeInfo.h - an attribute put on a registered field or type
//
// Most attributes are a name and a few boxed constructor arguments ("Range"(0, 0.999),
// "SerializeField", "Tooltip"("...")). An attribute may instead carry an object of its own
// class (for example one that holds a type); Get<T>() returns it when it is a T.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class AttributeInfo {
public:
    explicit AttributeInfo(std::string name, std::vector<Value> arguments = {})
        : name(std::move(name)), arguments(std::move(arguments)) {}

    // An attribute carrying an object of its own class.
    template <typename T>
    static AttributeInfo WithObject(std::string name, T object) {
        AttributeInfo attribute(std::move(name));
        attribute.object = std::make_shared<const T>(std::move(object));
        attribute.objectType = std::type_index(typeid(T));
        return attribute;
    }

    const std::string& Name() const { return name; }                   // "Range", "SerializeField"
    const std::vector<Value>& Arguments() const { return arguments; }  // constructor arguments

    // The attribute's object when it is a T, else nullptr.
    template <typename T>
    const T* Get() const {
        if (!object || objectType != std::type_index(typeid(T))) return nullptr;
        return static_cast<const T*>(object.get());
    }

private:
    std::string name;
    std::vector<Value> arguments;
    std::shared_ptr<const void> object;                   // the attribute object, if any
    std::type_index objectType = std::type_index(typeid(void));
};

// The first attribute of that name in a list, or nullptr.
inline const AttributeInfo* FindAttribute(const std::vector<AttributeInfo>& attributes,
                                          std::string_view name) {
    for (const AttributeInfo& attribute : attributes)
        if (attribute.Name() == name) return &attribute;
    return nullptr;
}

}  // namespace runtime
