// Registers the "texture" kind with Resources: Resources::Load<Texture2D>("Textures/snow")
// reads <resources>/Textures/snow.png (or .jpg). A missing file gives nothing; a file that
// does not decode is a runtime::FormatError naming the asset and the reason.
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/graphics/Texture2D.h"
#include "engine/platform/Resources.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

// The texture of a resource name, or nullptr when no file has that name.
std::shared_ptr<Texture2D> LoadTextureResource(const std::string& name) {
    std::optional<std::filesystem::path> file = Resources::FindFile(name, ".png");
    if (!file) file = Resources::FindFile(name, ".jpg");
    if (!file) return nullptr;
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) throw runtime::IOError("Cannot open texture \"" + name + "\"");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    if (!texture->LoadImage(bytes)) throw runtime::FormatError("Texture \"" + name + "\" is damaged: " + texture->LastError());
    const std::size_t slash = name.find_last_of('/');
    texture->SetName(slash == std::string::npos ? name : name.substr(slash + 1));
    return texture;
}

// Registration at static initialisation (kept by whole-archive linking).
const bool registered = [] {
    Resources::RegisterLoader<Texture2D>(LoadTextureResource);
    Resources::RegisterLoader<Texture>([](const std::string& name) -> std::shared_ptr<Texture> {
        return LoadTextureResource(name);
    });
    return true;
}();

}  // namespace

}  // namespace engine
