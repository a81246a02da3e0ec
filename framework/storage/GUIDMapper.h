// framework/storage/GUIDMapper.h - the map from asset GUIDs to project paths
//
// The map is the JSON file "guids" in the root of the read-only data folder: one object whose
// keys are GUIDs and whose values are project paths ("Assets/Resources/Sprites/star.png",
// "Assets/StreamingAssets/intro.mp4"). tools/guids writes it from the side files that keep each
// shipped asset's GUID. It is read once per process: at start-up through RuntimeInitialize, or
// by the first lookup. A missing or unreadable file is logged as an error
// ("GUIDMapper.Error can't find file : <path>"), and so is a file that is not such a map
// ("GUIDMapper.Error can't read map : <path> (<why>)"); the map then stays empty and every
// lookup fails as for an unknown GUID. Main thread only.
#pragma once

#include <string>

#include "runtime/OrderedDictionary.h"

class GUIDMapper final {
public:
    static inline const std::string MAP_FILE_NAME = "guids";     // in the read-only data folder

    static void RuntimeInitialize();                              // start-up hook: parses once
    static void Parse();                                          // reads the map unless read already
    // The project path of a GUID; "" (and a log entry) when the map lacks it.
    static std::string GUIDToAssetPath(const std::string& guid);
    static int Count();                                           // entries read (parses first)
    // Forgets the map, so the next lookup reads the file again (a new process, in tests).
    static void Reset();

private:
    GUIDMapper() = delete;

    static inline runtime::OrderedDictionary<std::string, std::string> guidMap;  // GUID -> path
    static inline bool isParse = false;                                          // the file was read
};
