// framework/storage/CSVReader.h - comma-separated tables (localisation keys and values) with
// their own quoting rule, read into grids and written back as key/value rows
//
// Quoting: a double quote inside a field is written doubled, and a comma inside a field is
// written as double quote, comma, double quote. GetJsonStringWithCsvFormat prepares a JSON text
// for one field this way; SplitCsvLine undoes it. Lines holding "[@comment]" anywhere are
// dropped. Reading never fails on odd text: unbalanced quotes only keep commas in fields.
//
// Writing: SaveCSV and SaveLineToCSV take project paths ("Assets/Resources/Texts/x.csv") of
// files in the resources folder (engine::Resources::Folder()); any other path, and any path
// that would leave that folder ("..", links to elsewhere), is refused with an ArgumentError.
// Every write replaces the file atomically (ContentFile.h), so a crash leaves the old or the
// new file, never a torn one. A file that cannot be written
// (missing folder, no permission) is a runtime::IOError naming it; the old file stays intact.
// Lines are UTF-8, each ended by "\n". Neither writer escapes keys or values.
//
// All members are static. Reading may be called from any thread; writers are for content
// tools and are not meant to race each other on one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/OrderedDictionary.h"

class CSVReader final {
public:
    // A table indexed [column, row]; a cell with nothing in it is empty (std::nullopt).
    class Grid {
    public:
        Grid(int columns, int rows)
            : columns(columns), rows(rows), cells(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

        int Columns() const { return columns; }                                  // widest row + 1
        int Rows() const { return rows; }                                        // lines + 1
        const std::optional<std::string>& At(int column, int row) const;         // ArgumentOutOfRangeError outside
        void Set(int column, int row, std::string text);                         // ArgumentOutOfRangeError outside

    private:
        int columns;                                       // column count
        int rows;                                          // row count
        std::vector<std::optional<std::string>> cells;     // row by row
    };

    static inline const std::string DEFAULT_CSV_PATH = "Assets/Resources/Texts/Localisation/KeysData.csv";
    static inline const std::string TEXTS_FOLDER = "Assets/Resources/Texts/";   // SaveLineToCSV's folder
    static inline const std::string RESOURCES_PROJECT_FOLDER = "Assets/Resources/";

    // ---- Reading -----------------------------------------------------------------------------
    static Grid SplitCsvGrid(const std::string& csvText);                         // fields of every row
    static std::vector<std::string> SplitCsvGridByRows(const std::string& csvText);  // non-comment lines
    static std::vector<std::string> SplitCsvLine(const std::string& line);        // fields of one line
    static void DebugOutputGrid(const Grid& grid);                                // one log entry per row

    // ---- JSON in a field ---------------------------------------------------------------------
    static std::string GetJsonStringWithCsvFormat(const std::string& json);       // quotes doubled, commas quoted

    // ---- Writing -----------------------------------------------------------------------------
    // Replaces the file with one "key,value" line per entry, in the dictionary's order.
    static void SaveCSV(const runtime::OrderedDictionary<std::string, std::string>& keysData,
                        const std::string& path = DEFAULT_CSV_PATH);
    // Adds the line "key,value" to Assets/Resources/Texts/<fileName>.csv, creating the file.
    static void SaveLineToCSV(const std::string& key, const std::string& value, const std::string& fileName);
    // The file a project path names inside the resources folder; ArgumentError when it is
    // not a path below "Assets/Resources/" or would lead out of the resources folder.
    static std::filesystem::path ResolveResourcesFile(const std::string& projectPath);

private:
    CSVReader() = delete;

    static inline const std::string COMMENT_KEY = "[@comment]";
};
