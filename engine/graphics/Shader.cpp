// Shader: the registry of named kernels and the table of property ids.
//
// Both tables are function-local statics so that registrations from static initialisers in
// other translation units always find them constructed.
#include "engine/graphics/Shader.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// Property names and their ids; ids are indices into `names`.
struct PropertyIds {
    std::mutex lock;                                // ids may be asked for from any thread
    std::unordered_map<std::string, int> byName;    // name -> id
    std::deque<std::string> names;                  // id -> name (stable references)
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

// Registered shaders by name; they live for the whole run.
std::map<std::string, std::unique_ptr<Shader>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>> shaders;
    return shaders;
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

// Keeps the description and resolves the declared property names once.
Shader::Shader(const std::string& name, ShaderDesc value) : Object(name) { Redefine(std::move(value)); }

// Replaces the description; materials made before keep their values.
void Shader::Redefine(ShaderDesc value) {
    desc = std::move(value);
    propertyIds.clear();
    for (const ShaderProperty& property : desc.properties) propertyIds.push_back(PropertyToID(property.name));
}

// Registry shaders are never destroyed; a shader made by hand just reads as dead.
void Shader::DestroyNow() { MarkDead(); }

// ---- Lookup --------------------------------------------------------------------------------

// The shader registered under `name`.
Shader* Shader::Find(const std::string& name) {
    auto& shaders = Registry();
    auto found = shaders.find(name);
    return found != shaders.end() && found->second->IsAlive() ? found->second.get() : nullptr;
}

// A second registration under the same name redefines the existing shader, so pointers stay valid.
Shader* Shader::Register(const std::string& name, ShaderDesc desc) {
    auto& shaders = Registry();
    auto found = shaders.find(name);
    if (found != shaders.end()) {
        found->second->Redefine(std::move(desc));
        return found->second.get();
    }
    auto shader = std::make_unique<Shader>(name, std::move(desc));
    Shader* raw = shader.get();
    shaders.emplace(name, std::move(shader));
    return raw;
}

// Ids are handed out in order of first use and never change.
int Shader::PropertyToID(const std::string& name) {
    PropertyIds& ids = Ids();
    std::lock_guard<std::mutex> guard(ids.lock);
    auto found = ids.byName.find(name);
    if (found != ids.byName.end()) return found->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.push_back(name);
    ids.byName.emplace(name, id);
    return id;
}

// The name behind an id.
const std::string& Shader::PropertyName(int id) {
    static const std::string unknown;
    PropertyIds& ids = Ids();
    std::lock_guard<std::mutex> guard(ids.lock);
    if (id < 0 || id >= static_cast<int>(ids.names.size())) return unknown;
    return ids.names[static_cast<std::size_t>(id)];
}

// ---- Passes and properties -----------------------------------------------------------------

// Pass `index`, or nullptr.
const ShaderPass* Shader::Pass(int index) const {
    if (index < 0 || index >= PassCount()) return nullptr;
    return &desc.passes[static_cast<std::size_t>(index)];
}

// Whether the shader lists the property.
bool Shader::DeclaresProperty(int id) const {
    for (int declared : propertyIds)
        if (declared == id) return true;
    return false;
}

}  // namespace engine
