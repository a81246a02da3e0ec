// engine/platform/AssetDocument.cpp - data assets read through nlohmann's JSON parser
//
// The library checks the grammar and decodes strings and numbers; its event interface (SAX)
// builds the AssetValue tree here. Positions come from how far the library has read: the
// iterator it reads through records that, and a value starts at the first byte after the
// previous token that is not white space or a separator. Line and column are counted forward
// only, so reading stays linear in the size of the document.
#include "engine/platform/AssetDocument.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/Errors.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A byte iterator over the document that records the furthest byte handed to the library.
class ReadingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadingIterator(const char* at, const char** furthest) : at(at), furthest(furthest) {}

    // The next byte.
    reference operator*() const { return *at; }
    // Moving past a byte means the library has read it.
    ReadingIterator& operator++() {
        *furthest = ++at;
        return *this;
    }
    // The same, handing back the position before.
    ReadingIterator operator++(int) {
        ReadingIterator before = *this;
        ++*this;
        return before;
    }
    // Same position.
    bool operator==(const ReadingIterator& other) const { return at == other.at; }
    bool operator!=(const ReadingIterator& other) const { return at != other.at; }

private:
    const char* at;                // the next byte
    const char** furthest;         // shared with the parser's events
};

// Line and column (1-based) of byte offsets asked for in increasing order.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text(text) {}

    // Moves forward to the offset (an earlier one starts again from the top).
    void MoveTo(size_t offset) {
        if (offset < scanned) {
            scanned = 0;
            lineStart = 0;
            line = 1;
        }
        for (; scanned < offset && scanned < text.size(); ++scanned)
            if (text[scanned] == '\n') {
                ++line;
                lineStart = scanned + 1;
            }
    }
    int Line() const { return line; }                                         // of the offset
    int Column() const { return static_cast<int>(scanned - lineStart + 1); }  // of the offset

private:
    std::string_view text;
    size_t scanned = 0;            // offsets before this one are counted
    size_t lineStart = 0;          // offset of the current line's first byte
    int line = 1;
};

// Whether a byte can be part of a number token.
bool IsNumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Whether a byte may stand between two tokens.
bool IsBetweenTokens(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':'; }

// The library's message without its exception tag and its own position.
std::string LibraryMessage(const nlohmann::detail::exception& error) {
    std::string message = error.what();
    if (!message.empty() && message.front() == '[') {
        const size_t tagEnd = message.find("] ");
        if (tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
    }
    if (message.rfind("parse error", 0) == 0) {
        const size_t colon = message.find(": ");
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    return message;
}

}  // namespace

// Builds the tree from the library's events; every failure is a FormatError at a position.
class AssetParser {
public:
    AssetParser(std::string_view text, const std::string& source)
        : text(text), source(source), furthest(text.data()), lines(text) {}

    // The whole text must be one value surrounded by white space.
    AssetValue ParseDocument() {
        ReadingIterator first(text.data(), &furthest);
        ReadingIterator last(text.data() + text.size(), &furthest);
        Json::sax_parse(first, last, this, nlohmann::detail::input_format_t::json, true, false);
        return std::move(root);
    }

    // ---- The library's events ----------------------------------------------------------------
    // Scalars become values at the start of their token.
    bool null() { return Add(StartValue(AssetValue::Kind::Null)); }
    bool boolean(bool value) {
        AssetValue item = StartValue(AssetValue::Kind::Bool);
        item.boolean = value;
        return Add(std::move(item));
    }
    // Numbers of every kind are kept as their source text (see Number).
    bool number_integer(Json::number_integer_t) { return Number(); }
    bool number_unsigned(Json::number_unsigned_t) { return Number(); }
    bool number_float(Json::number_float_t, const std::string&) { return Number(); }
    // The decoded text of a string value.
    bool string(std::string& value) {
        AssetValue item = StartValue(AssetValue::Kind::String);
        item.text = std::move(value);
        return Add(std::move(item));
    }
    // Never raised for JSON text.
    bool binary(Json::binary_t&) { return true; }
    // Objects and arrays open a container and close it again.
    bool start_object(size_t) { return Open(AssetValue::Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(AssetValue::Kind::Array); }
    bool end_array() { return Close(); }
    // The name of the next member; names that come twice are refused when the object closes.
    bool key(std::string& name) {
        tokenEnd = Read();
        pendingKey = std::move(name);
        return true;
    }
    // The library's refusal, at the byte it stopped on (its position counts from 1).
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& error) {
        FailAt(position > 0 ? position - 1 : 0, LibraryMessage(error));
    }

private:
    static constexpr size_t kMaxDepth = 256;  // deeper nesting is refused, as no asset needs it

    // Refuses a member name that comes twice, at the later one's value; pairs are compared in
    // small objects, larger ones go through a hash set of the names, sized once.
    void CheckUniqueNames(const AssetValue& object) {
        const auto& members = object.members;
        constexpr size_t kCompareAll = 16;
        const auto fail = [&](size_t at) {
            FailAtValue(members[at].second, "duplicate member \"" + members[at].first + "\"");
        };
        if (members.size() <= kCompareAll) {
            for (size_t later = 1; later < members.size(); ++later)
                for (size_t earlier = 0; earlier < later; ++earlier)
                    if (members[earlier].first == members[later].first) fail(later);
            return;
        }
        std::unordered_set<std::string_view> names;
        names.reserve(members.size());
        for (size_t at = 0; at < members.size(); ++at)
            if (!names.insert(members[at].first).second) fail(at);
    }

    // Bytes handed to the library so far.
    size_t Read() const { return static_cast<size_t>(furthest - text.data()); }

    // The first byte after the previous token that is not white space or a separator.
    size_t TokenStart() const {
        size_t at = tokenEnd;
        while (at < text.size() && IsBetweenTokens(text[at])) ++at;
        return at;
    }

    // A value of the kind, placed at the start of the token just read (which ends at Read()).
    AssetValue StartValue(AssetValue::Kind kind) {
        const size_t start = TokenStart();
        tokenEnd = Read();
        AssetValue value;
        value.kind = kind;
        lines.MoveTo(start);
        value.line = lines.Line();
        value.column = lines.Column();
        return value;
    }

    // The library reads one byte past a number, so the token is the run of number bytes.
    bool Number() {
        const size_t start = TokenStart();
        size_t end = start;
        while (end < Read() && IsNumberByte(text[end])) ++end;
        AssetValue value = StartValue(AssetValue::Kind::Number);
        tokenEnd = end;
        value.text = std::string(text.substr(start, end - start));
        // from_chars ignores the locale; a value beyond double's range is refused.
        auto [ptr, ec] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), value.number);
        if (ec != std::errc() || ptr != value.text.data() + value.text.size() || !std::isfinite(value.number))
            FailAt(start, "number out of range");
        return Add(std::move(value));
    }

    // Puts a finished value into the open object or array, or makes it the document.
    bool Add(AssetValue value) {
        if (open.empty()) {
            root = std::move(value);
            return true;
        }
        AssetValue& parent = *open.back();
        if (parent.kind == AssetValue::Kind::Object) parent.members.emplace_back(std::move(pendingKey), std::move(value));
        else parent.items.push_back(std::move(value));
        return true;
    }

    // Adds an empty object or array and fills it from the next events on.
    bool Open(AssetValue::Kind kind) {
        if (open.size() >= kMaxDepth) FailAt(TokenStart(), "the document is nested too deeply");
        Add(StartValue(kind));
        AssetValue* added = &root;
        if (!open.empty()) {
            AssetValue& parent = *open.back();
            added = parent.kind == AssetValue::Kind::Object ? &parent.members.back().second : &parent.items.back();
        }
        open.push_back(added);
        return true;
    }

    // The object or array is complete.
    bool Close() {
        tokenEnd = Read();
        if (open.back()->kind == AssetValue::Kind::Object) CheckUniqueNames(*open.back());
        open.pop_back();
        return true;
    }

    // The error at a value's position.
    [[noreturn]] void FailAtValue(const AssetValue& value, const std::string& what) const {
        throw runtime::FormatError(source + ":" + std::to_string(value.line) + ":" + std::to_string(value.column) +
                                   ": " + what);
    }
    // The error at a byte offset: "<source>:<line>:<column>: <what>".
    [[noreturn]] void FailAt(size_t offset, const std::string& what) {
        lines.MoveTo(offset);
        throw runtime::FormatError(source + ":" + std::to_string(lines.Line()) + ":" + std::to_string(lines.Column()) +
                                   ": " + what);
    }

    std::string_view text;
    const std::string& source;
    const char* furthest;              // one past the last byte the library read
    size_t tokenEnd = 0;               // offset after the previous token
    LineCounter lines;                 // positions of values and errors
    std::vector<AssetValue*> open;     // objects and arrays being filled, outermost first
    std::string pendingKey;            // the member name of the next value in an object
    AssetValue root;                   // the document
};

// ---- AssetValue ----------------------------------------------------------------------------------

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

// Linear search: it looks up the few named members of a document's top.
const AssetValue* AssetValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

// ---- AssetDocument -------------------------------------------------------------------------------

// Any JSON document.
AssetValue AssetDocument::ParseJson(std::string_view text, const std::string& source) {
    return AssetParser(text, source).ParseDocument();
}

// The settings shape on top of JSON; the fields move out of the parsed tree.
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
    document.fields.kind = AssetValue::Kind::Object;
    for (auto& [name, value] : root.members) {
        if (name != "fields") continue;
        if (value.GetKind() != AssetValue::Kind::Object)
            throw runtime::FormatError(source + ":" + std::to_string(value.Line()) + ": \"fields\" must be an object");
        document.fields = std::move(value);
    }
    for (const auto& [name, value] : root.Members())
        if (name != "type" && name != "fields")
            throw runtime::FormatError(source + ":" + std::to_string(value.Line()) + ": unknown member \"" + name + "\"");
    return document;
}

}  // namespace engine
