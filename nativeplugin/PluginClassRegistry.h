// nativeplugin/PluginClassRegistry.h - the desktop plugin classes a host opens
//
// Each class lives in one .cpp of this folder and registers a factory under its full Java name
// with one line at global scope:
//
//     NATIVEPLUGIN_CLASS(AppsflyerManagerClass);   // the class has a static kClassName
//
// Programs link whole archives, so the registrar is kept. Every host makes one instance of
// every registered class when it starts. The list is filled before main and only read after.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class PluginClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<PluginClass>(const PluginContext& context)>;
    struct Entry {
        std::string name;   // the full Java class name
        Factory factory;    // makes the class for one host
    };

    // Adds a class; a second class of the same name is a runtime::DuplicateKeyError.
    static void Add(std::string name, Factory factory);
    // Every registered class, in registration order.
    static const std::vector<Entry>& Entries();

private:
    static std::vector<Entry>& MutableEntries();
};

// Registers a class from a static initialiser.
struct PluginClassRegistrar {
    PluginClassRegistrar(std::string name, PluginClassRegistry::Factory factory) {
        PluginClassRegistry::Add(std::move(name), std::move(factory));
    }
};

}  // namespace nativeplugin

// Registers ClassType (a PluginClass with a constructor taking a PluginContext and a static
// kClassName) with every host. Use at global scope in the class's own .cpp.
#define NATIVEPLUGIN_CLASS(ClassType)                                                           \
    static const ::nativeplugin::PluginClassRegistrar nativepluginRegistrar##ClassType(        \
        ClassType::kClassName, [](const ::nativeplugin::PluginContext& context) {               \
            return std::make_shared<ClassType>(context);                                        \
        })
