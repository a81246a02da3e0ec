// framework/storage/AssetKinds.h - how an asset link loads, makes and copies each kind of asset
//
// A link knows its asset by project path; the path's extension (".png") picks the kind. A
// kind loads a resource by name through the engine's resource loader (main thread), makes the
// asset from the bytes of its file once an asynchronous read has finished (main thread; only
// the read runs on a worker), and copies a loaded asset for GetInstance. Textures (".png",
// ".jpg", ".jpeg") are built in; a module registers its own kinds at static initialisation or
// start-up. Extensions are compared without regard to case. Registration and lookups are
// thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class AssetKinds final {
public:
    // One kind of asset.
    struct Kind {
        // The engine's resource load of a name ("Sprites/star"); nullptr when absent.
        std::function<std::shared_ptr<engine::Object>(const std::string& resourcePath)> load;
        // The asset made from its file's bytes, named `name`; nullptr when they do not decode.
        std::function<std::shared_ptr<engine::Object>(const std::vector<std::uint8_t>& bytes, const std::string& name)> make;
        // A new, independent copy of a loaded asset of this kind.
        std::function<std::shared_ptr<engine::Object>(const engine::Object& asset)> clone;
    };

    // Registers (or replaces) the kind of files with this extension (with its full stop).
    static void Register(const std::string& extension, Kind kind);
    // The kind of a project path by its extension, or nullptr.
    static std::shared_ptr<const Kind> ForPath(const std::string& path);
    // The extension of a project path as a kind names it (".png"), "" when it has none.
    static std::string ExtensionOf(const std::string& path);

private:
    AssetKinds() = delete;
};
