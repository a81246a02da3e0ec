// Fuzz target of the JSON reader and writer (clang's libFuzzer; built and run by scripts/fuzz.sh).
//
// Each input is read as the universal object type and as a few typed targets; reading may
// refuse with a runtime error but must never crash, hang or misuse memory. Whatever the reader
// makes of it is written and read back twice: the text must settle after the first round (floats
// that are not finite are skipped, since they are written as words that read back as null).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/storage/Json.h"
#include "runtime/TypeRegistry.h"

namespace fuzzing {

enum class Shade { Light = 0, Dark = 1 };

// A record with fields of the kinds the typed reader handles differently.
struct Sample {
    std::string name;
    int count = 0;
    float ratio = 0.0f;
    Shade shade = Shade::Light;
    std::vector<int> levels;
    runtime::Array<std::string> tags;
    runtime::OrderedDictionary<int, std::string> labels;
    runtime::DateTime when;
    runtime::Value anything;
    std::shared_ptr<Sample> child;
};

}  // namespace fuzzing

RUNTIME_TYPE(fuzzing::Shade, "fuzzing.Shade") {
    type.Enumerator("Light", fuzzing::Shade::Light).Enumerator("Dark", fuzzing::Shade::Dark);
}

RUNTIME_TYPE(fuzzing::Sample, "fuzzing.Sample") {
    using fuzzing::Sample;
    type.Field("name", &Sample::name);
    type.Field("count", &Sample::count);
    type.Field("ratio", &Sample::ratio);
    type.Field("shade", &Sample::shade);
    type.Field("levels", &Sample::levels);
    type.Field("tags", &Sample::tags);
    type.Field("labels", &Sample::labels);
    type.Field("when", &Sample::when);
    type.Field("anything", &Sample::anything);
    type.Field("child", &Sample::child);
}

namespace {

using MiniJSON::Json;
using runtime::TypeOf;
using runtime::Value;

// Reads as a type; a runtime error is an allowed answer and gives null.
Value ReadOrNull(std::string_view text, const runtime::TypeInfo* type) {
    try {
        return Json::Deserialize(text, type);
    } catch (const runtime::Error&) {
        return Value();
    }
}

// Writes, reads back as the same type and writes again until the text settles: after one
// round it must stay the same (the first round may still turn a float without fraction, or a
// negative zero, into the integer it reads back as).
void CheckRoundTrip(const Value& value, const runtime::TypeInfo* type) {
    if (value.IsNull()) return;
    const std::string first = Json::Serialize(value);
    if (first.find("NaN") != std::string::npos || first.find("Infinity") != std::string::npos) return;
    const std::string second = Json::Serialize(Json::Deserialize(first, type));
    const std::string third = Json::Serialize(Json::Deserialize(second, type));
    if (second != third) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const runtime::TypeInfo* type :
         {TypeOf<Value>(), TypeOf<fuzzing::Sample>(), TypeOf<std::vector<int>>(),
          TypeOf<runtime::OrderedDictionary<int, std::string>>(), TypeOf<runtime::Array<double>>(),
          TypeOf<fuzzing::Shade>(), TypeOf<runtime::Guid>()})
        CheckRoundTrip(ReadOrNull(text, type), type);
    return 0;
}
