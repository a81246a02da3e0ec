// The reader against a public JSON conformance suite (tests/data/json/JSONTestSuite), with the
// reference library nlohmann-json as the oracle. Files named y_ must be accepted, n_ refused,
// i_ either. Read as the universal object type, every y_ file must give the oracle's value
// with its numbers turned as the reader's number table turns them; where the lenient reader
// answers otherwise by design (it accepts much that strict JSON refuses), the file and the
// rule are listed in BY_DESIGN below, and the list must stay exact. Every file is also read
// into typed targets and written back, so that the suite runs under the sanitizers as a
// safety check. The test prints a one-line tally and the by-design cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "JsonFixtures.h"
#include "framework/storage/Json.h"

namespace {

using MiniJSON::Json;
using runtime::TypeOf;
using runtime::Value;
using runtime::ValueKind;

// ---- The oracle --------------------------------------------------------------------------------

// Builds the value the reader should give from the reference library's events: objects as
// dictionaries from string to object, arrays as object arrays, numbers by the number table.
class OracleBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<Value> result;

    bool null() override { return Add(Value()); }
    bool boolean(bool value) override { return Add(Value(value)); }
    bool number_integer(number_integer_t value) override { return Add(Whole(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > uint64_t(std::numeric_limits<int64_t>::max())) return Add(Value(int32_t{0}));  // beyond 64 bits
        return Add(Whole(static_cast<int64_t>(value)));
    }
    // Words with ".", "e" or "E" are 32-bit floats; digits only beyond 64 bits do not parse.
    bool number_float(number_float_t, const string_t& text) override {
        if (text.find_first_of(".eE") == std::string::npos) return Add(Value(int32_t{0}));
        errno = 0;
        float value = std::strtof(text.c_str(), nullptr);
        if (errno == ERANGE && std::isinf(value)) value = 0.0f;  // too large: does not parse
        return Add(Value(value));
    }
    bool string(string_t& value) override { return Add(Value(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        stack.push_back({true, Value::NewDictionary(runtime::TypeOf<runtime::OrderedDictionary<std::string, Value>>()), {}, {}});
        return true;
    }
    bool key(string_t& value) override {
        stack.back().key = value;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        stack.push_back({false, Value(), {}, {}});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Open {
        bool isObject;
        Value dictionary;           // objects
        std::vector<Value> items;   // arrays
        std::string key;            // the key of the entry being read
    };

    static Value Whole(int64_t value) {
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
            return Value(static_cast<int32_t>(value));
        return Value(value);
    }
    bool Add(Value value) {
        if (stack.empty()) {
            result = std::move(value);
        } else if (stack.back().isObject) {
            stack.back().dictionary.As<runtime::ValueDictionary>().Items().Set(Value(stack.back().key), std::move(value));
        } else {
            stack.back().items.push_back(std::move(value));
        }
        return true;
    }
    bool Close() {
        Open done = std::move(stack.back());
        stack.pop_back();
        runtime::TypeRegistry& registry = runtime::TypeRegistry::Instance();
        return Add(done.isObject ? done.dictionary
                                 : Value::NewArray(registry.ArrayOf(registry.ObjectType()), std::move(done.items)));
    }

    std::vector<Open> stack;
};

// The oracle's value, or nothing when it refuses the text.
std::optional<Value> OracleRead(const std::string& text) {
    OracleBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return builder.result;
}

// ---- Comparison --------------------------------------------------------------------------------

// Same kind and value, collections element by element and entries in the same order.
bool Same(const Value& a, const Value& b) {
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Array: {
            const auto& x = a.As<runtime::ValueArray>().Items();
            const auto& y = b.As<runtime::ValueArray>().Items();
            return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), Same);
        }
        case ValueKind::List: {
            const auto& x = a.As<runtime::ValueList>().Items();
            const auto& y = b.As<runtime::ValueList>().Items();
            return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), Same);
        }
        case ValueKind::Dictionary: {
            const auto& x = a.As<runtime::ValueDictionary>().Items();
            const auto& y = b.As<runtime::ValueDictionary>().Items();
            if (x.Count() != y.Count()) return false;
            for (int i = 0; i < x.Count(); ++i)
                if (!(x.At(i).first == y.At(i).first) || !Same(x.At(i).second, y.At(i).second)) return false;
            return true;
        }
        default: return a == b;
    }
}

// Same as what was written: numbers by value (a float with no fraction is written as digits
// and reads back as an integer).
bool SameWritten(const Value& a, const Value& b) {
    if (a.IsNumeric() && b.IsNumeric()) return a.ToDouble() == b.ToDouble();
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case ValueKind::Array: {
            const auto& x = a.As<runtime::ValueArray>().Items();
            const auto& y = b.As<runtime::ValueArray>().Items();
            return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), SameWritten);
        }
        case ValueKind::Dictionary: {
            const auto& x = a.As<runtime::ValueDictionary>().Items();
            const auto& y = b.As<runtime::ValueDictionary>().Items();
            if (x.Count() != y.Count()) return false;
            for (int i = 0; i < x.Count(); ++i)
                if (!(x.At(i).first == y.At(i).first) || !SameWritten(x.At(i).second, y.At(i).second)) return false;
            return true;
        }
        default: return a == b;
    }
}

// ---- The rules the lenient reader follows where strict JSON differs ---------------------------

const char* const TRAILING = "text after the first value is ignored";
const char* const COMMAS = "commas are skipped wherever they stand; items need no comma between them";
const char* const NUMBERS = "a number is a word from '-' or a digit to the next break, read by the number table "
                            "(0 when it does not parse, also beyond the float range)";
const char* const STRINGS = "a string runs to the next unescaped quote or the end: raw control characters are kept, "
                            "unknown escapes give nothing, a \\u without four hex digits gives nothing";
const char* const KEYS = "keys are read as values and converted to the key type: number keys become text";
const char* const UTF8 = "bytes that are not UTF-8 and lone surrogate escapes become U+FFFD";
const char* const BOM = "the byte order mark is not white space";
const char* const SPACE = "any Unicode white space separates tokens";

struct Rule {
    const char* file;
    const char* rule;
};

// Filled from the runs of this suite: every file where the reader and the oracle disagree.
const std::vector<Rule> BY_DESIGN = {
#include "JsonConformanceRules.inc"
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Our answer: the value, or nothing when the reader refused (null for non-null text, or an error).
struct Answer {
    std::optional<Value> value;
    std::string error;
};

Answer OurRead(const std::string& text) {
    Answer answer;
    try {
        answer.value = Json::Deserialize(text, TypeOf<Value>());
    } catch (const runtime::Error& error) {
        answer.error = error.Message();
    }
    return answer;
}

TEST(JsonConformanceTest, SuiteAgreesWithTheReferenceLibraryExceptByDesign) {
    const std::filesystem::path folder =
        std::filesystem::path(SNOWPAINT_SOURCE_DIR) / "tests/data/json/JSONTestSuite/test_parsing";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 300u);

    std::map<std::string, const char*> rules;
    for (const Rule& rule : BY_DESIGN) rules[rule.file] = rule.rule;
    int agree = 0, byDesign = 0, differ = 0, strictFiles = 0, strictAgree = 0;
    std::vector<std::string> byDesignLines, differLines;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const std::string text = ReadFile(path);
        const std::optional<Value> oracle = OracleRead(text);
        const Answer ours = OurRead(text);
        // Null from a text that is not "null" is the lenient reader's refusal.
        const bool oursRefused = !ours.value || (ours.value->IsNull() && !(oracle && oracle->IsNull()));
        const bool same = oracle ? (!oursRefused && Same(*oracle, *ours.value)) : oursRefused;
        const char kind = name[0];
        auto rule = rules.find(name);
        if (same) {
            ++agree;
            EXPECT_EQ(rule, rules.end()) << name << " agrees now: remove it from the by-design list";
        } else if (rule != rules.end()) {
            ++byDesign;
            byDesignLines.push_back(name + " (" + (oracle ? "oracle accepts" : "oracle refuses") + ", reader " +
                                    (oursRefused ? "refuses" : "accepts") + "): " + rule->second);
        } else {
            ++differ;
            differLines.push_back(name + " (" + (oracle ? "oracle accepts" : "oracle refuses") + ", reader " +
                                  (oursRefused ? "refuses" : "accepts") + (ours.error.empty() ? "" : ": " + ours.error) + ")");
        }
        if (kind == 'y') {
            ++strictFiles;
            if (same) ++strictAgree;
            EXPECT_TRUE(same || rule != rules.end()) << name;
        }

        // The writer's round trip of whatever the reader made of it.
        if (ours.value && !ours.value->IsNull()) {
            const std::string written = Json::Serialize(*ours.value);
            EXPECT_TRUE(SameWritten(Json::Deserialize(written, TypeOf<Value>()), *ours.value)) << name << ": " << written;
        }
        // Typed targets: errors are allowed, nothing else.
        for (const runtime::TypeInfo* type : {TypeOf<JsonFixtures::Record>(), TypeOf<std::vector<int>>(),
                                              TypeOf<runtime::OrderedDictionary<int, std::string>>(),
                                              TypeOf<runtime::Array<std::string>>(), TypeOf<double>()}) {
            try {
                Json::Deserialize(text, type);
            } catch (const runtime::Error&) {
            }
        }
    }
    std::cout << "JSON conformance: " << files.size() << " files, agree " << agree << ", differ by design "
              << byDesign << ", differ " << differ << " (y_ files: " << strictAgree << " of " << strictFiles
              << " agree)\n";
    for (const std::string& line : byDesignLines) std::cout << "  by design: " << line << "\n";
    for (const std::string& line : differLines) std::cout << "  DIFFER: " << line << "\n";
    EXPECT_EQ(differ, 0);
}

}  // namespace
