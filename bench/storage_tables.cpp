// Content tables at start-up sizes: a localisation table of 5 000 key/value rows (every tenth
// value a JSON text in the table's field form) split into a grid, and a GUID map of 10 000
// assets read by GUIDMapper. Bytes per second of input, one thread.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/DataFolders.h"
#include "framework/storage/CSVReader.h"
#include "framework/storage/GUIDMapper.h"

namespace {

// A localisation-style table.
std::string MakeTable(int rows) {
    std::string text = "[@comment] key,value\n";
    for (int i = 0; i < rows; ++i) {
        // Rows 0, 10, 20 and so on carry JSON, 500 of 5000. Row 10 starts from
        // {"x":10,"name":"entry 10"}, whose commas and quotes would clash with the table's own
        // separators, hence the conversion to field form.
        const std::string value = i % 10 == 0 ? CSVReader::GetJsonStringWithCsvFormat(
                                                    "{\"x\":" + std::to_string(i) + ",\"name\":\"entry " +
                                                    std::to_string(i) + "\"}")
                                              : "Text of entry number " + std::to_string(i);
        text += "key_" + std::to_string(i) + "," + value + "\n";
    }
    return text;
}

void SplitCsvGrid(benchmark::State& state) {
    const std::string table = MakeTable(5000);
    for (auto _ : state) {
        CSVReader::Grid grid = CSVReader::SplitCsvGrid(table);
        benchmark::DoNotOptimize(grid);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(SplitCsvGrid)->Unit(benchmark::kMillisecond);

void ParseGuidMap(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "snowpaint-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters inside folder itself, so the string afterwards holds
    // the real path.
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string map = "{";
    for (int i = 0; i < 10000; ++i) {
        char guid[33];
        // The product is unsigned and wraps at 32 bits; the odd factor keeps the 10000 keys
        // distinct. For i = 1 the key is 24 zeros followed by 9e3779b1: 32 digits, plus the
        // terminator that makes 33.
        std::snprintf(guid, sizeof guid, "%032x", i * 2654435761u);
        map += std::string(i ? ",\n  \"" : "\n  \"") + guid + "\": \"Assets/Resources/Sprites/sprite_" +
               std::to_string(i) + ".png\"";
    }
    map += "\n}\n";
    // The temporary stream closes at the end of this statement, so the map is on disk before the
    // first Parse.
    std::ofstream(std::filesystem::path(folder) / "guids") << map;
    engine::DataFolders::SetReadOnlyDataFolder(folder);
    for (auto _ : state) {
        GUIDMapper::Reset();
        GUIDMapper::Parse();
        benchmark::DoNotOptimize(GUIDMapper::Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(map.size()));
    // The mapper and the data folder are process-wide state, so both are put back before the
    // folder disappears.
    GUIDMapper::Reset();
    engine::DataFolders::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(ParseGuidMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
