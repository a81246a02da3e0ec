// engine/platform/Resources.h - content loaded by name
//
// Names are relative asset paths without extension ("Config", "Drawings/star"), resolved under
// the resources folder <read-only data folder>/Resources. Names that are empty, absolute, hold
// "." or ".." components, backslashes or NUL are refused.
//
// Kinds of content come from loaders registered by C++ type (a module registers its own: the
// graphics module registers textures read from PNG files). Templates are scene-object trees
// registered by name as builder functions. Settings assets are JSON documents
// (<name>.json, see AssetDocument.h) whose fields are applied through the runtime type
// registry (SettingsReader.h); Load<T> falls back to them for any registered T without a loader.
// A missing asset gives nothing and logs an error; a damaged one is a runtime::FormatError.
// Registration and loading may happen on any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "runtime/TypeRegistry.h"
#include "runtime/Value.h"

namespace engine {

class SceneObject;

// A scene-object tree registered by name; Instantiate builds a new copy each time.
class SceneTemplate {
public:
    using Builder = std::function<SceneObject*()>;
    SceneTemplate(std::string name, Builder builder) : name(std::move(name)), builder(std::move(builder)) {}

    const std::string& Name() const { return name; }
    SceneObject* Instantiate() const { return builder(); }   // a new tree in the active scene

private:
    std::string name;
    Builder builder;
};

class Resources {
public:
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& name)>;  // nullptr when absent

    // ---- Registration -------------------------------------------------------------------
    template <typename T>
    static void RegisterLoader(Loader<T> loader);                       // replaces T's loader
    static void RegisterTemplate(const std::string& name, SceneTemplate::Builder builder);

    // ---- Loading ------------------------------------------------------------------------
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name);            // nullptr (and a log) when absent
    template <typename T>
    static std::shared_ptr<T> LoadSettings(const std::string& name);    // a new T with the asset's fields
    static runtime::Value LoadSettings(const std::string& name, const runtime::TypeInfo& type);  // boxed, or null

    // ---- Files --------------------------------------------------------------------------
    static std::filesystem::path Folder();                              // <read-only data folder>/Resources
    static bool IsValidName(const std::string& name, std::string* reason = nullptr);
    // The file of an asset ("<Folder>/<name><extension>") when the name is valid and it exists;
    // a refused name is logged.
    static std::optional<std::filesystem::path> FindFile(const std::string& name, const std::string& extension);

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string& name)>;
    static void RegisterAnyLoader(std::type_index kind, AnyLoader loader);
    static bool FindAnyLoader(std::type_index kind, AnyLoader& loader);
    static void ReportMissing(const std::string& name, const std::string& kind);
    static void ReportRefused(const std::string& name, const std::string& reason);
    // Reads and checks the asset's document and applies it to object (of exactly `type`).
    static bool ReadSettingsInto(const std::string& name, const runtime::TypeInfo& type, void* object);
};

// ---- Templates ---------------------------------------------------------------------------

template <typename T>
void Resources::RegisterLoader(Loader<T> loader) {
    RegisterAnyLoader(std::type_index(typeid(T)), [loader = std::move(loader)](const std::string& name) {
        return std::static_pointer_cast<void>(loader(name));
    });
}

template <typename T>
std::shared_ptr<T> Resources::Load(const std::string& name) {
    AnyLoader loader;
    if (std::string reason; !IsValidName(name, &reason)) {
        ReportRefused(name, reason);
        return nullptr;
    }
    if (FindAnyLoader(std::type_index(typeid(T)), loader)) {
        std::shared_ptr<T> asset = std::static_pointer_cast<T>(loader(name));
        if (!asset) ReportMissing(name, typeid(T).name());
        return asset;
    }
    if constexpr (std::is_default_constructible_v<T>) {
        if (runtime::FindTypeOf<T>() != nullptr) return LoadSettings<T>(name);
    }
    ReportMissing(name, typeid(T).name());
    return nullptr;
}

template <typename T>
std::shared_ptr<T> Resources::LoadSettings(const std::string& name) {
    const runtime::TypeInfo* type = runtime::TypeOf<T>();
    auto asset = std::make_shared<T>();
    if (!ReadSettingsInto(name, *type, asset.get())) return nullptr;
    return asset;
}

}  // namespace engine
