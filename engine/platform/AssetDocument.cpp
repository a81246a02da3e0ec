// engine/platform/AssetDocument.cpp - recursive-descent JSON parser with positions
#include "engine/platform/AssetDocument.h"

#include <charconv>

#include "runtime/Errors.h"

namespace engine {

// Parses one document; every failure is a FormatError at the current position.
class AssetParser {
public:
    AssetParser(std::string_view text, const std::string& source) : text(text), source(source) {}

    // The whole text must be one value surrounded by white space.
    AssetValue ParseDocument() {
        SkipSpace();
        AssetValue value = ParseValue(0);
        SkipSpace();
        if (at < text.size()) Fail("unexpected text after the document");
        return value;
    }

private:
    static constexpr int kMaxDepth = 256;  // deeper nesting is refused instead of overflowing the stack

    std::string_view text;
    const std::string& source;
    size_t at = 0;
    int line = 1;
    size_t lineStart = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw runtime::FormatError(source + ":" + std::to_string(line) + ":" +
                                   std::to_string(at - lineStart + 1) + ": " + what);
    }

    char Peek() const { return at < text.size() ? text[at] : '\0'; }

    void SkipSpace() {
        while (at < text.size()) {
            char c = text[at];
            if (c == '\n') {
                ++line;
                lineStart = at + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++at;
        }
    }

    void Expect(std::string_view word) {
        if (text.substr(at, word.size()) != word) Fail("expected '" + std::string(word) + "'");
        at += word.size();
    }

    AssetValue ParseValue(int depth) {
        if (depth > kMaxDepth) Fail("the document is nested too deeply");
        AssetValue value;
        value.line = line;
        value.column = static_cast<int>(at - lineStart + 1);
        char c = Peek();
        if (c == '{') ParseObject(value, depth);
        else if (c == '[') ParseArray(value, depth);
        else if (c == '"') {
            value.kind = AssetValue::Kind::String;
            value.text = ParseString();
        } else if (c == 't') {
            Expect("true");
            value.kind = AssetValue::Kind::Bool;
            value.boolean = true;
        } else if (c == 'f') {
            Expect("false");
            value.kind = AssetValue::Kind::Bool;
        } else if (c == 'n') {
            Expect("null");
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            ParseNumber(value);
        } else {
            Fail(at < text.size() ? "unexpected character '" + std::string(1, c) + "'" : "unexpected end of text");
        }
        return value;
    }

    void ParseObject(AssetValue& value, int depth) {
        value.kind = AssetValue::Kind::Object;
        ++at;
        SkipSpace();
        if (Peek() == '}') {
            ++at;
            return;
        }
        while (true) {
            if (Peek() != '"') Fail("expected a member name in quotes");
            std::string key = ParseString();
            if (value.Find(key) != nullptr) Fail("duplicate member \"" + key + "\"");
            SkipSpace();
            Expect(":");
            SkipSpace();
            value.members.emplace_back(std::move(key), ParseValue(depth + 1));
            SkipSpace();
            if (Peek() == ',') {
                ++at;
                SkipSpace();
                continue;
            }
            Expect("}");
            return;
        }
    }

    void ParseArray(AssetValue& value, int depth) {
        value.kind = AssetValue::Kind::Array;
        ++at;
        SkipSpace();
        if (Peek() == ']') {
            ++at;
            return;
        }
        while (true) {
            value.items.push_back(ParseValue(depth + 1));
            SkipSpace();
            if (Peek() == ',') {
                ++at;
                SkipSpace();
                continue;
            }
            Expect("]");
            return;
        }
    }

    // Four hex digits of a \u escape.
    uint32_t ParseHex4() {
        uint32_t code = 0;
        if (at + 4 > text.size()) Fail("incomplete \\u escape");
        auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + at + 4, code, 16);
        if (ec != std::errc() || ptr != text.data() + at + 4) Fail("bad \\u escape");
        at += 4;
        return code;
    }

    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string ParseString() {
        ++at;  // the opening quote
        std::string out;
        while (true) {
            if (at >= text.size()) Fail("unterminated string");
            char c = text[at];
            if (c == '"') {
                ++at;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                ++at;
                continue;
            }
            ++at;
            char escape = Peek();
            ++at;
            switch (escape) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = ParseHex4();
                    if (code >= 0xD800 && code < 0xDC00) {
                        if (text.substr(at, 2) != "\\u") Fail("lone surrogate in \\u escape");
                        at += 2;
                        uint32_t low = ParseHex4();
                        if (low < 0xDC00 || low >= 0xE000) Fail("lone surrogate in \\u escape");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        Fail("lone surrogate in \\u escape");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: Fail("unknown escape in a string");
            }
        }
    }

    // JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    void ParseNumber(AssetValue& value) {
        const size_t start = at;
        auto digits = [&] {
            size_t first = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at > first;
        };
        if (Peek() == '-') ++at;
        if (Peek() == '0') ++at;
        else if (!digits()) Fail("bad number");
        if (Peek() == '.') {
            ++at;
            if (!digits()) Fail("bad number: digits expected after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at;
            if (Peek() == '+' || Peek() == '-') ++at;
            if (!digits()) Fail("bad number: digits expected in the exponent");
        }
        value.kind = AssetValue::Kind::Number;
        value.text = std::string(text.substr(start, at - start));
        // from_chars ignores the locale; a value beyond double's range is refused.
        auto [ptr, ec] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), value.number);
        if (ec != std::errc() || ptr != value.text.data() + value.text.size()) Fail("number out of range");
    }
};

// A readable name of the kind for error messages.
const char* AssetValue::KindName() const {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "a value";
}

// No '.', 'e' or 'E' in the number's text.
bool AssetValue::IsIntegral() const {
    return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
}

// Linear search: asset objects are small.
const AssetValue* AssetValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

// Any JSON document.
AssetValue AssetDocument::ParseJson(std::string_view text, const std::string& source) {
    return AssetParser(text, source).ParseDocument();
}

// The settings shape on top of JSON.
AssetDocument AssetDocument::Parse(std::string_view text, const std::string& source) {
    AssetValue root = ParseJson(text, source);
    if (root.GetKind() != AssetValue::Kind::Object)
        throw runtime::FormatError(source + ": a settings asset must be a JSON object");
    const AssetValue* type = root.Find("type");
    if (type == nullptr || type->GetKind() != AssetValue::Kind::String || type->Text().empty())
        throw runtime::FormatError(source + ": a settings asset needs a \"type\" naming its type");
    AssetDocument document;
    document.typeName = type->Text();
    document.source = source;
    if (const AssetValue* fields = root.Find("fields")) {
        if (fields->GetKind() != AssetValue::Kind::Object)
            throw runtime::FormatError(source + ":" + std::to_string(fields->Line()) + ": \"fields\" must be an object");
        document.fields = *fields;
    } else {
        document.fields = AssetDocument::ParseJson("{}", source);
    }
    for (const auto& [name, value] : root.Members())
        if (name != "type" && name != "fields")
            throw runtime::FormatError(source + ":" + std::to_string(value.Line()) + ": unknown member \"" + name + "\"");
    return document;
}

}  // namespace engine
