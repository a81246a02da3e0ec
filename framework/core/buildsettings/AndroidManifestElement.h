// framework/core/buildsettings/AndroidManifestElement.h - one Android manifest entry of a module
//
// The entry's text is a composite format ("{0}", "{1}" ...) filled in by SetValues, typically
// with application keys. A key made of digits only is written as \uXXXX escapes, so that the
// Android build reads it as a string and not as a number. Serializable and registered with the
// runtime type registry; inert at run time on a device.
#pragma once

#include <string>
#include <vector>

#include "runtime/Reflectable.h"

// The manifest node an entry belongs under.
enum class AndroidManifestParent { Manifest = 0, Application = 1, MainActivity = 2 };

class AndroidManifestElement {
    RUNTIME_REFLECTABLE(AndroidManifestElement);

public:
    static inline const std::string UNICODE_FORMAT = "\\u{0:X4}";   // one escaped byte

    AndroidManifestParent parent = AndroidManifestParent::Manifest; // the node it goes under
    std::string contentFormat;                                       // the text with {0}, {1} ...

    // Fills the format with the values in order; digits-only values are first replaced, in
    // the vector itself, by their escapes. No values: logs "Values is null", changes nothing.
    // A format naming more values than given is a runtime::FormatError; the content stays.
    void SetValues(std::vector<std::string>& values);
    // The filled-in text, or the format itself before SetValues.
    std::string Content() const;

    // True when every character is a decimal digit (also for "").
    static bool IsDigitsOnly(const std::string& value);
    // \uXXXX for each non-zero byte of the value's UTF-16 little-endian form, in order.
    static std::string ConvertToUnicode(const std::string& value);

private:
    std::string content;                                             // the filled-in text
};
