// framework/util/BaseExtension.h - version texts and the values of an enumeration
//
// ToVersion parses "major.minor[.build[.revision]]" as runtime::Version does and raises its
// errors for other text. GetEnumValues lists an enumeration registered with the runtime type
// registry (RUNTIME_TYPE with its Enumerator entries), one value per declared name, in
// ascending numeric order; an unregistered enumeration is runtime::NotSupportedError.
#pragma once

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/TypeRegistry.h"
#include "runtime/Version.h"

class BaseExtension final {
public:
    static runtime::Version ToVersion(std::string_view v);   // errors of runtime::Version::Parse
    template <class T> requires std::is_enum_v<T>
    static std::vector<T> GetEnumValues();                   // ascending by numeric value

private:
    BaseExtension() = delete;
};

// ---- Template definitions ------------------------------------------------------------------------

template <class T> requires std::is_enum_v<T>
std::vector<T> BaseExtension::GetEnumValues() {
    std::vector<T> values;
    for (const auto& entry : runtime::TypeOf<T>()->EnumEntries()) values.push_back(static_cast<T>(entry.second));
    std::stable_sort(values.begin(), values.end(), [](T a, T b) {
        return static_cast<std::underlying_type_t<T>>(a) < static_cast<std::underlying_type_t<T>>(b);
    });
    return values;
}
