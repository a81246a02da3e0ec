// engine/platform/SettingsReader.h - applies a settings document to an instance through the registry
//
// Field values are converted to each field's registered type: numbers to the exact numeric type
// (integers must be written without a fraction and fit), strings to strings and enumerations
// (by name, or by number), arrays to lists and arrays, objects to registered classes and
// structures (field by field, recursively) and to dictionaries, anything to the universal object
// type. A member the type does not have is warned about and ignored; a value that does not fit
// its field is a runtime::FormatError naming the asset, the field path and the line.
#pragma once

#include <string>

#include "engine/platform/AssetDocument.h"
#include "runtime/TypeInfo.h"
#include "runtime/Value.h"

namespace engine {

class SettingsReader {
public:
    // Sets the fields named in `fields` (an Object value) on `object`, an instance of `type`.
    static void ApplyFields(const AssetValue& fields, const runtime::TypeInfo& type, void* object,
                            const std::string& assetName);
    // Converts one value to `type`; `fieldPath` names it in errors ("progressForStar[2]").
    static runtime::Value Convert(const AssetValue& value, const runtime::TypeInfo& type,
                                  const std::string& assetName, const std::string& fieldPath);
};

}  // namespace engine
