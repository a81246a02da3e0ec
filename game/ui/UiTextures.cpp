// game/ui/UiTextures.cpp - lookup, caching and 9-slice borders of the interface textures
#include "game/ui/UiTextures.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Ref.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"

namespace Snowpaint {

namespace {

namespace fs = std::filesystem;

// One looked-up texture: the object (or none) and its border.
struct CachedTexture {
    engine::Ref<engine::Texture2D> texture;     // the texture (absent when missing)
    engine::Vector4 border;                     // left, bottom, right, top in texels
    bool looked = false;                        // lookup done (found or not)
};

std::map<std::string, CachedTexture>& Cache() {
    static auto* cache = new std::map<std::string, CachedTexture>();
    return *cache;
}

// Letters, digits, '_' and '-' only: names never reach outside the texture folders.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The border of file `fileName` in a nine_slice.txt, converted to left, bottom, right, top.
engine::Vector4 ReadBorder(const fs::path& table, const std::string& fileName) {
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string file;
        float left = 0, top = 0, right = 0, bottom = 0;
        if (!(fields >> file >> left >> top >> right >> bottom)) continue;
        if (file == fileName) return {left, bottom, right, top};
    }
    return {};
}

// Reads the texture from the shipped interface folder; fills entry.
void Lookup(const std::string& name, CachedTexture& entry) {
    entry.looked = true;
    const fs::path folder = engine::DataFolders::ReadOnlyDataFolder() / "textures";
    const fs::path file = folder / (name + ".png");
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        engine::Log::Warning("UiTextures: no interface texture \"" + name + "\" (looked in " + folder.string() + ")");
        return;
    }
    entry.texture = engine::Texture2D::LoadFromFile(file.string(), false);
    entry.border = ReadBorder(folder / "nine_slice.txt", name + ".png");
}

}  // namespace

// ---- Lookups -----------------------------------------------------------------------------------

// Cached after the first lookup; a texture destroyed meanwhile is read again.
engine::Texture2D* UiTextures::Texture(const std::string& name) {
    if (!IsPlainName(name)) {
        engine::Log::Error("UiTextures: refused texture name \"" + name + "\"");
        return nullptr;
    }
    CachedTexture& entry = Cache()[name];
    const bool lost = entry.looked && entry.texture.RawPointer() != nullptr && entry.texture.Get() == nullptr;
    if (!entry.looked || lost) {
        entry = CachedTexture{};
        try {
            Lookup(name, entry);
        } catch (const runtime::Error& error) {
            engine::Log::Error("UiTextures: cannot read texture \"" + name + "\": " + error.what());
            entry.texture.Reset();
        }
    }
    return entry.texture.Get();
}

// The texture with its border.
engine::Sprite UiTextures::Sprite(const std::string& name) {
    engine::Texture2D* texture = Texture(name);
    if (texture == nullptr) return {};
    return engine::Sprite::Of(texture, Cache()[name].border);
}

// Forgets what was read.
void UiTextures::Clear() {
    Cache().clear();
}

}  // namespace Snowpaint
