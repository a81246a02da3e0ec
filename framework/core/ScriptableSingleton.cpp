// framework/core/ScriptableSingleton.cpp - finding a singleton's settings asset
#include "framework/core/ScriptableSingleton.h"

#include <fstream>
#include <iterator>

#include "engine/platform/AssetDocument.h"
#include "engine/platform/Resources.h"
#include "runtime/Errors.h"

namespace InternalSingleton {

namespace {

// The registered type that the asset's document declares (nullptr when unknown).
const runtime::TypeInfo* DeclaredType(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw runtime::IOError("Settings asset: cannot read " + file.string());
    engine::AssetDocument document = engine::AssetDocument::Parse(text, file.string());
    return runtime::TypeRegistry::Instance().Find(document.TypeName());
}

}  // namespace

// A missing asset is normal for settings (defaults are used), so it is looked for before
// loading, which would report it as an error.
runtime::Value LoadSettingsAsset(const std::string& name, const runtime::TypeInfo& wanted) {
    std::optional<std::filesystem::path> file = engine::Resources::FindFile(name, ".json");
    if (!file) return runtime::Value();
    const runtime::TypeInfo* declared = DeclaredType(*file);
    if (declared == nullptr || !wanted.IsAssignableFrom(declared)) return runtime::Value();
    return engine::Resources::LoadSettings(name, *declared);
}

}  // namespace InternalSingleton
