// framework/core/buildsettings/AndroidManifestElement.cpp - filling manifest entries, key escapes
#include "framework/core/buildsettings/AndroidManifestElement.h"

#include <cstdint>

#include "framework/core/CustomDebug.h"
#include "runtime/Culture.h"
#include "runtime/Format.h"
#include "runtime/TypeRegistry.h"

namespace {

// The UTF-16 code units of UTF-8 text; a malformed sequence counts as U+FFFD.
std::vector<char16_t> Utf16Units(const std::string& text) {
    std::vector<char16_t> units;
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The high bits of the first byte give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0
        // and is malformed.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        // Checking the length against the end of the text here keeps the loop below from reading
        // past it.
        bool valid = length > 0 && at + static_cast<size_t>(length) <= text.size();
        for (int i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            units.push_back(0xFFFD);
            // Only one byte is skipped, so the next one is tried as a new start. A text ending in
            // the cut-off pair E2 82 therefore gives two U+FFFD units.
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        at += static_cast<size_t>(length);
    }
    return units;
}

}  // namespace

// Escapes digits-only values in place, then fills the format.
void AndroidManifestElement::SetValues(std::vector<std::string>& values) {
    if (values.empty()) {
        CustomDebug::Log("Values is null");
        return;
    }
    // This happens before formatting, so the escapes remain in the caller's vector even when the
    // format then fails.
    for (std::string& value : values)
        if (IsDigitsOnly(value)) value = ConvertToUnicode(value);
    std::vector<runtime::FormatArg> arguments(values.begin(), values.end());
    // Built from contentFormat, not from the previous content, so the entry can be filled again
    // with other values.
    content = runtime::FormatList(runtime::Culture::Current(), contentFormat, arguments);
}

// The filled-in text once there is one.
std::string AndroidManifestElement::Content() const { return content.empty() ? contentFormat : content; }

// Only ASCII 0 to 9 count as digits.
bool AndroidManifestElement::IsDigitsOnly(const std::string& value) {
    for (char c : value)
        if (c < '0' || c > '9') return false;
    return true;
}

// Low byte first, as the little-endian form stores it; zero bytes are left out.
std::string AndroidManifestElement::ConvertToUnicode(const std::string& value) {
    std::string escaped;
    for (char16_t unit : Utf16Units(value)) {
        for (int byte : {unit & 0xFF, unit >> 8})
            if (byte != 0) escaped += runtime::Format(UNICODE_FORMAT, byte);
    }
    return escaped;
}

RUNTIME_TYPE(AndroidManifestParent, "AndroidManifestParent") {
    type.Enumerator("Manifest", AndroidManifestParent::Manifest)
        .Enumerator("Application", AndroidManifestParent::Application)
        .Enumerator("MainActivity", AndroidManifestParent::MainActivity);
}

RUNTIME_TYPE(AndroidManifestElement, "AndroidManifestElement") {
    type.Field("parent", &AndroidManifestElement::parent);
    type.Field("contentFormat", &AndroidManifestElement::contentFormat);
    // Not serialized because SetValues derives it; a freshly loaded entry returns its format from
    // Content() until then.
    type.Field("content", &AndroidManifestElement::content).Private().NonSerialized();
    type.Constant("UNICODE_FORMAT", AndroidManifestElement::UNICODE_FORMAT);
    type.Property("Content", &AndroidManifestElement::Content);
    type.Method("IsDigitsOnly", &AndroidManifestElement::IsDigitsOnly);
    type.Method("ConvertToUnicode", &AndroidManifestElement::ConvertToUnicode);
}
