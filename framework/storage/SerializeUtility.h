// framework/storage/SerializeUtility.h - which marked fields of an object differ from a template
//
// Objects are boxed instances of registered types (runtime::Value). Fields are found up the
// base-type chain, most derived first; fields marked not serialized are left out. Attributes
// are named as they were registered (for example "SerializeField"). Values are compared by
// their JSON text (MiniJSON::Json).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/storage/SerializedField.h"
#include "runtime/TypeRegistry.h"

namespace Serialization {

class SerializeUtility final {
public:
    // The first field called name on the type or one of its bases, or nullptr.
    static const runtime::FieldInfo* GetDeepField(const runtime::TypeInfo* type, std::string_view name,
                                                  runtime::Members flags);
    // The fields of the type, then of each base, leaving out those marked not serialized.
    static std::vector<const runtime::FieldInfo*> GetDeepFields(const runtime::TypeInfo* type, runtime::Members flags);
    // Name -> current value of every instance field (public or not) carrying the attribute;
    // no attribute gives an empty dictionary.
    static runtime::OrderedDictionary<std::string, runtime::Value> FindFields(
        const runtime::Value& object, const std::optional<std::string>& attribute);
    // The marked fields whose JSON text differs between instance and original, logged as
    // "name : value".
    static std::vector<SerializedField> DiffFields(const runtime::Value& original, const runtime::Value& instance,
                                                   const std::optional<std::string>& attribute);

private:
    SerializeUtility() = delete;
};

}  // namespace Serialization
