// framework/storage/GUIDMapper.cpp - reading the "guids" map once, and lookups
#include "framework/storage/GUIDMapper.h"

#include <chrono>

#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/FileLoader.h"
#include "framework/core/CustomDebug.h"
#include "framework/storage/Json.h"
#include "framework/storage/PathUtils.h"
#include "runtime/NumberFormat.h"

namespace {

using GuidMap = runtime::OrderedDictionary<std::string, std::string>;

constexpr size_t kMaxMapBytes = 64u * 1024u * 1024u;   // far above any real map

// The map file's text, or false when it cannot be had. An address inside the application
// package goes through the platform's loader; a plain path is read directly.
bool ReadMapText(const std::string& path, std::string& text) {
    if (path.find(PathUtils::WWW_FILE_PREFIX) != std::string::npos) {
        const std::shared_ptr<engine::LoadRequest> request = engine::FileLoader::LoadAsync(path);
        request->Wait();   // polls every millisecond on this thread
        if (!request->Succeeded()) return false;
        text = request->Text();
        return true;
    }
    std::string error;
    return engine::DataFile::Read(path, kMaxMapBytes, text, error) == engine::DataFile::ReadStatus::Read;
}

}  // namespace

// Run by the application before the first scene loads.
void GUIDMapper::RuntimeInitialize() {
    if (!isParse) Parse();
}

// Reads the map; a text that is not a map of strings leaves it empty, like a missing file.
void GUIDMapper::Parse() {
    if (isParse) return;
    const std::string path =
        PathUtils::AppendPathComponent(engine::DataFolders::ReadOnlyDataFolder().string(), MAP_FILE_NAME);
    const auto started = std::chrono::steady_clock::now();
    std::string text;
    if (!ReadMapText(path, text)) {
        CustomDebug::LogError("GUIDMapper.Error can't find file : " + path);
        isParse = true;
        return;
    }
    try {
        const runtime::Value map = MiniJSON::Json::Deserialize(text, runtime::TypeOf<GuidMap>());
        if (map.IsNull()) throw runtime::FormatError("it is not a JSON object");
        guidMap = runtime::Unbox<GuidMap>(map);
    } catch (const runtime::Error& error) {
        guidMap.Clear();
        CustomDebug::LogError("GUIDMapper.Error can't read map : " + path + " (" + error.what() + ")");
        isParse = true;
        return;
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CustomDebug::Log("GUIDMapper.Parse by : " + runtime::ToString(elapsed, "f10") + " milliseconds for " +
                     std::to_string(guidMap.Count()));
    isParse = true;
}

// The mapped path, parsing first when needed.
std::string GUIDMapper::GUIDToAssetPath(const std::string& guid) {
    Parse();
    if (const std::string* path = guidMap.Find(guid)) return *path;
    CustomDebug::Log("GUIDMapper.Log can't find path for Guid : " + guid);
    return std::string();
}

// The number of entries.
int GUIDMapper::Count() {
    Parse();
    return guidMap.Count();
}

// Back to the state at program start.
void GUIDMapper::Reset() {
    guidMap.Clear();
    isParse = false;
}
