// nativeplugin/PluginClassRegistry.cpp - the list of registered plugin classes

#include "nativeplugin/PluginClassRegistry.h"

#include "runtime/Errors.h"

namespace nativeplugin {

// The list, made on first use so registrars in any file may fill it.
std::vector<PluginClassRegistry::Entry>& PluginClassRegistry::MutableEntries() {
    static std::vector<Entry> entries;
    return entries;
}

// Adds a class.
void PluginClassRegistry::Add(std::string name, Factory factory) {
    for (const Entry& entry : MutableEntries())
        if (entry.name == name) throw runtime::DuplicateKeyError("Plugin class registered twice: " + name);
    MutableEntries().push_back(Entry{std::move(name), std::move(factory)});
}

// Every registered class.
const std::vector<PluginClassRegistry::Entry>& PluginClassRegistry::Entries() {
    return MutableEntries();
}

}  // namespace nativeplugin
