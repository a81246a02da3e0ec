// engine/platform/Resources.cpp - loader registry, templates, settings assets, name checks
#include "engine/platform/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/platform/AssetDocument.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsReader.h"
#include "runtime/Errors.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Registered loaders and templates.
struct ResourceState {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::map<std::string, std::shared_ptr<SceneTemplate>> templates;
};

ResourceState& State() {
    static ResourceState* state = new ResourceState();
    return *state;
}

// Templates are one more kind: their loader looks the name up among the registered builders.
std::shared_ptr<void> LoadTemplate(const std::string& name) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.templates.find(name);
    return found != state.templates.end() ? found->second : nullptr;
}

}  // namespace

// Replaces the loader of a kind.
void Resources::RegisterAnyLoader(std::type_index kind, AnyLoader loader) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaders[kind] = std::move(loader);
}

// The loader of a kind, if any (templates always have one).
bool Resources::FindAnyLoader(std::type_index kind, AnyLoader& loader) {
    if (kind == std::type_index(typeid(SceneTemplate))) {
        loader = LoadTemplate;
        return true;
    }
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.loaders.find(kind);
    if (found == state.loaders.end()) return false;
    loader = found->second;
    return true;
}

// Registers (or replaces) a template builder under a name.
void Resources::RegisterTemplate(const std::string& name, SceneTemplate::Builder builder) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.templates[name] = std::make_shared<SceneTemplate>(name, std::move(builder));
}

// Logs an asset that is not there.
void Resources::ReportMissing(const std::string& name, const std::string& kind) {
    Log::Error("Resources: no asset \"" + name + "\" of kind " + kind);
}

// Logs a refused name.
void Resources::ReportRefused(const std::string& name, const std::string& reason) {
    Log::Error("Resources: refused asset name \"" + name + "\": " + reason);
}

// The resources folder inside the read-only data folder.
fs::path Resources::Folder() { return DataFolders::ReadOnlyDataFolder() / "Resources"; }

// Relative, forward slashes, no empty, "." or ".." components.
bool Resources::IsValidName(const std::string& name, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name.find('\0') != std::string::npos) return refuse("the name holds a NUL character");
    if (name.find('\\') != std::string::npos) return refuse("use '/' between folders");
    if (name.front() == '/') return refuse("absolute names are not allowed");
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view part(name.data() + start, end - start);
        if (part.empty()) return refuse("the name has an empty folder component");
        if (part == "." || part == "..") return refuse("'.' and '..' are not allowed");
        start = end + 1;
    }
    return true;
}

// The asset's file when the name is acceptable and the file exists.
std::optional<fs::path> Resources::FindFile(const std::string& name, const std::string& extension) {
    std::string reason;
    if (!IsValidName(name, &reason)) {
        ReportRefused(name, reason);
        return std::nullopt;
    }
    fs::path file = Folder() / (name + extension);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

// A new instance of the type with the asset's fields, boxed; null when the asset is absent.
runtime::Value Resources::LoadSettings(const std::string& name, const runtime::TypeInfo& type) {
    runtime::Value instance = type.CreateInstance();
    if (!ReadSettingsInto(name, type, type.ObjectOf(instance))) return runtime::Value();
    return instance;
}

// Reads <name>.json, checks that it describes `type` and applies its fields.
bool Resources::ReadSettingsInto(const std::string& name, const runtime::TypeInfo& type, void* object) {
    std::optional<fs::path> file = FindFile(name, ".json");
    if (!file) {
        if (IsValidName(name)) ReportMissing(name, "settings " + type.FullName());
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw runtime::IOError("Settings asset \"" + name + "\": cannot read " + file->string());
    AssetDocument document = AssetDocument::Parse(text, file->string());
    if (document.TypeName() != type.FullName())
        throw runtime::FormatError("Settings asset \"" + name + "\" (" + file->string() + ") holds a " +
                                   document.TypeName() + ", not a " + type.FullName());
    SettingsReader::ApplyFields(document.Fields(), type, object, name);
    return true;
}

}  // namespace engine
