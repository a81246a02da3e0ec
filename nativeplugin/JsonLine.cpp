// nativeplugin/JsonLine.cpp - escaping and field writing of JSON lines

#include "nativeplugin/JsonLine.h"

#include <cstdio>

namespace nativeplugin {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) { length = 2; minimum = 0x80; code = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; minimum = 0x800; code = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; code = lead & 0x07; }
    else return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// value as a quoted, escaped JSON string.
std::string JsonLine::Quote(std::string_view value) {
    std::string text = "\"";
    for (size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(value, i);
            if (length == 0) {
                text += "\xEF\xBF\xBD";  // U+FFFD for a stray byte
                ++i;
            } else {
                text.append(value.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    text += escape;
                } else {
                    text += static_cast<char>(c);
                }
        }
        ++i;
    }
    return text + "\"";
}

// The separator and "key":.
void JsonLine::Key(std::string_view key) {
    if (!body.empty()) body += ",";
    body += Quote(key);
    body += ":";
}

// "key":"value".
JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    body += Quote(value);
    return *this;
}

// "key":"value" or "key":null.
JsonLine& JsonLine::Add(std::string_view key, const std::optional<std::string>& value) {
    Key(key);
    body += value ? Quote(*value) : std::string("null");
    return *this;
}

// "key":true or false.
JsonLine& JsonLine::Add(std::string_view key, bool value) {
    Key(key);
    body += value ? "true" : "false";
    return *this;
}

// "key":42.
JsonLine& JsonLine::Add(std::string_view key, int64_t value) {
    Key(key);
    body += std::to_string(value);
    return *this;
}

// "key":{...}.
JsonLine& JsonLine::AddObject(std::string_view key, const std::vector<std::pair<std::string, std::string>>& entries) {
    Key(key);
    body += "{";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) body += ",";
        body += Quote(entries[i].first) + ":" + Quote(entries[i].second);
    }
    body += "}";
    return *this;
}

}  // namespace nativeplugin
