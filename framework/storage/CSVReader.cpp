// framework/storage/CSVReader.cpp - splitting lines and tables, the JSON field form, and the
// atomic writers of the resources folder's tables
#include "framework/storage/CSVReader.h"

#include <algorithm>
#include <system_error>

#include "engine/platform/DataFile.h"
#include "engine/platform/Resources.h"
#include "framework/core/CustomDebug.h"
#include "framework/storage/ContentFile.h"
#include "runtime/Errors.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxTableBytes = 64u * 1024u * 1024u;   // larger tables are no tables of ours

// Every occurrence of `from` in text replaced by `to`, scanning left to right.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

// Whether `inner` is `outer` itself or lies below it (both already canonical).
bool IsInside(const fs::path& inner, const fs::path& outer) {
    auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

}  // namespace

// ---- Grid ------------------------------------------------------------------------------------

// The cell at [column, row].
const std::optional<std::string>& CSVReader::Grid::At(int column, int row) const {
    if (column < 0 || column >= columns || row < 0 || row >= rows) throw runtime::ArgumentOutOfRangeError();
    return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
}

// Fills the cell at [column, row].
void CSVReader::Grid::Set(int column, int row, std::string text) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) throw runtime::ArgumentOutOfRangeError();
    cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = std::move(text);
}

// ---- Reading ---------------------------------------------------------------------------------

// Rows of fields in a grid one column and one row larger than the table.
CSVReader::Grid CSVReader::SplitCsvGrid(const std::string& csvText) {
    const std::vector<std::string> lines = SplitCsvGridByRows(csvText);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    size_t width = 0;
    for (const std::string& line : lines) {
        rows.push_back(SplitCsvLine(line));
        width = std::max(width, rows.back().size());
    }
    Grid grid(static_cast<int>(width) + 1, static_cast<int>(rows.size()) + 1);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) grid.Set(static_cast<int>(x), static_cast<int>(y), std::move(rows[y][x]));
    return grid;
}

// The text split at every line feed, without the comment lines.
std::vector<std::string> CSVReader::SplitCsvGridByRows(const std::string& csvText) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (true) {
        const size_t end = csvText.find('\n', start);
        std::string line = csvText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find(COMMENT_KEY) == std::string::npos) rows.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return rows;
}

// A comma ends a field unless a double quote stands before it; the last character always
// belongs to the last field, so a trailing comma stays in it.
std::vector<std::string> CSVReader::SplitCsvLine(const std::string& line) {
    const std::string text = ReplaceAll(line, "\"\"", "\"");
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i + 1 == text.size()) {
            fields.push_back(ReplaceAll(text.substr(start), "\",\"", ","));
            break;
        }
        if (text[i] == ',' && (i == 0 || text[i - 1] != '"')) {
            fields.push_back(ReplaceAll(text.substr(start, i - start), "\",\"", ","));
            start = i + 1;
        }
    }
    return fields;
}

// Logs each row whose first cell holds text, every cell followed by ", ".
void CSVReader::DebugOutputGrid(const Grid& grid) {
    for (int y = 0; y < grid.Rows(); ++y) {
        const std::optional<std::string>& first = grid.At(0, y);
        if (!first || first->empty()) continue;
        std::string text;
        for (int x = 0; x < grid.Columns(); ++x) {
            if (const std::optional<std::string>& cell = grid.At(x, y)) text += *cell;
            text += ", ";
        }
        CustomDebug::Log(text);
    }
}

// ---- JSON in a field -------------------------------------------------------------------------

// Doubles the quotes first, so the quotes around each comma stay single.
std::string CSVReader::GetJsonStringWithCsvFormat(const std::string& json) {
    return ReplaceAll(ReplaceAll(json, "\"", "\"\""), ",", "\",\"");
}

// ---- Writing ---------------------------------------------------------------------------------

// One line per entry, replacing whatever the file held.
void CSVReader::SaveCSV(const runtime::OrderedDictionary<std::string, std::string>& keysData, const std::string& path) {
    const fs::path file = ResolveResourcesFile(path);
    std::string bytes;
    for (const auto& [key, value] : keysData) bytes += key + "," + value + "\n";
    ContentFile::Replace(file, bytes);
}

// The old contents plus one line, written as a whole new file.
void CSVReader::SaveLineToCSV(const std::string& key, const std::string& value, const std::string& fileName) {
    const fs::path file = ResolveResourcesFile(TEXTS_FOLDER + fileName + ".csv");
    std::string bytes;
    std::string error;
    const engine::DataFile::ReadStatus status = engine::DataFile::Read(file, kMaxTableBytes, bytes, error);
    if (status != engine::DataFile::ReadStatus::Read && status != engine::DataFile::ReadStatus::Missing)
        throw runtime::IOError("Cannot add to the table " + file.string() + ": " + error);
    bytes += key + "," + value + "\n";
    ContentFile::Replace(file, bytes);
}

// "Assets/Resources/<name>" to <resources folder>/<name>, checked to stay inside.
fs::path CSVReader::ResolveResourcesFile(const std::string& projectPath) {
    if (projectPath.rfind(RESOURCES_PROJECT_FOLDER, 0) != 0)
        throw runtime::ArgumentError("Refused table path \"" + projectPath + "\": it is not in " + RESOURCES_PROJECT_FOLDER);
    const std::string name = projectPath.substr(RESOURCES_PROJECT_FOLDER.size());
    std::string reason;
    if (!engine::Resources::IsValidName(name, &reason))
        throw runtime::ArgumentError("Refused table path \"" + projectPath + "\": " + reason);
    const fs::path folder = engine::Resources::Folder();
    const fs::path file = folder / name;
    // A link among the folders on the way may point elsewhere: compare the real places.
    std::error_code error;
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    const fs::path realParent = error ? fs::path() : fs::weakly_canonical(file.parent_path(), error);
    if (error || !IsInside(realParent, realFolder))
        throw runtime::ArgumentError("Refused table path \"" + projectPath + "\": it leads out of the resources folder");
    return file;
}
