// framework/storage/AssetKinds.cpp - the kind table and the built-in texture kind
#include "framework/storage/AssetKinds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/graphics/Texture2D.h"
#include "engine/platform/Resources.h"

namespace {

// Registered kinds by lower-case extension.
struct KindTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AssetKinds::Kind>> kinds;
};

KindTable& Table() {
    static KindTable* table = new KindTable();   // never destroyed: late lookups stay safe
    return *table;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A texture read through the engine's texture resources.
std::shared_ptr<engine::Object> LoadTexture(const std::string& resourcePath) {
    return engine::Resources::Load<engine::Texture2D>(resourcePath);
}

// A texture decoded from PNG or JPEG bytes; nullptr when they are no image.
std::shared_ptr<engine::Object> MakeTexture(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
    if (!texture->LoadImage(bytes)) return nullptr;
    texture->SetName(name);
    return texture;
}

// A texture with the same pixels, sampling and name plus "(Clone)".
std::shared_ptr<engine::Object> CloneTexture(const engine::Object& asset) {
    const auto& original = dynamic_cast<const engine::Texture2D&>(asset);
    auto copy = std::make_shared<engine::Texture2D>(original.Width(), original.Height(), original.Format(),
                                                    original.HasMipChain(), original.IsLinear());
    copy->SetPixels32(original.GetPixels32());
    copy->Apply(false);
    copy->SetWrapMode(original.WrapMode());
    copy->SetFilterMode(original.GetFilterMode());
    copy->SetName(original.Name() + "(Clone)");
    return copy;
}

// The built-in kinds, at static initialisation (kept by whole-archive linking).
const bool registered = [] {
    const AssetKinds::Kind texture{LoadTexture, MakeTexture, CloneTexture};
    for (const char* extension : {".png", ".jpg", ".jpeg"}) AssetKinds::Register(extension, texture);
    return true;
}();

}  // namespace

// Replaces the kind of an extension.
void AssetKinds::Register(const std::string& extension, Kind kind) {
    KindTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.kinds[LowerCase(extension)] = std::make_shared<const Kind>(std::move(kind));
}

// The kind registered for the path's extension.
std::shared_ptr<const AssetKinds::Kind> AssetKinds::ForPath(const std::string& path) {
    const std::string extension = LowerCase(ExtensionOf(path));
    if (extension.empty()) return nullptr;
    KindTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.kinds.find(extension);
    return found != table.kinds.end() ? found->second : nullptr;
}

// From the last full stop of the last component on.
std::string AssetKinds::ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot);
}
