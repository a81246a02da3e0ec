// Reading a settings asset with many members, the shape that used to take seconds.
//
// ParseDocument: AssetDocument::Parse of an asset whose "fields" object holds the given number
// of members (one integer each). ReadIntoDictionary: the same text parsed and applied to a
// registered type whose one field is a string-to-int dictionary holding those members, as
// Resources does for a settings asset. Milliseconds per read, one thread; run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/platform/AssetDocument.h"
#include "engine/platform/SettingsReader.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/TypeRegistry.h"

namespace benchsettings {

// A settings type with one large table.
class Table {
public:
    runtime::OrderedDictionary<std::string, int32_t> entries;
};

}  // namespace benchsettings

RUNTIME_TYPE(benchsettings::Table, "BenchSettings.Table") {
    type.Field("entries", &benchsettings::Table::entries);
}

namespace {

// {"type": ..., "fields": {...}} with `members` members, one per line, in the fields object
// or, when nested, in its "entries" object.
std::string SettingsText(int members, bool nested) {
    std::string text = "{\"type\": \"BenchSettings.Table\", \"fields\": {\n";
    if (nested) text += "\"entries\": {\n";
    for (int i = 0; i < members; ++i)
        text += (i > 0 ? ",\n\"member" : "\"member") + std::to_string(i) + "\": " + std::to_string(i);
    text += nested ? "}}}\n" : "}}\n";
    return text;
}

// Parsing alone.
void BM_ParseDocument(benchmark::State& state) {
    const std::string text = SettingsText(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        engine::AssetDocument document = engine::AssetDocument::Parse(text, "bench");
        benchmark::DoNotOptimize(document.Fields().Members().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Parsing and applying the fields to an instance.
void BM_ReadIntoDictionary(benchmark::State& state) {
    const std::string text = SettingsText(static_cast<int>(state.range(0)), true);
    const runtime::TypeInfo& type = *runtime::TypeRegistry::Instance().Find("BenchSettings.Table");
    for (auto _ : state) {
        benchsettings::Table table;
        engine::AssetDocument document = engine::AssetDocument::Parse(text, "bench");
        engine::SettingsReader::ApplyFields(document.Fields(), type, &table, "bench");
        benchmark::DoNotOptimize(table.entries.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadIntoDictionary)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
