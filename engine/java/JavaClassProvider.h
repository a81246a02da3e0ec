// engine/java/JavaClassProvider.h - what a plugin host implements to answer the bridge
//
// A provider opens plugin classes by their full Java name; each class answers static calls
// and static field reads. The desktop plugin (nativeplugin/) and the tests' recording fake are
// providers; one of them is installed in the JavaBridge at a time. A class may be called from
// any thread and must guard its own state.
#pragma once

#include <memory>
#include <string>

#include "engine/java/JavaValues.h"

namespace engine {

// One plugin class.
class JavaClassEndpoint {
public:
    virtual ~JavaClassEndpoint() = default;
    // Its full Java name ("com.zucore.ZuActivity.ZuActivity").
    virtual const std::string& Name() const = 0;
    // Runs the static method; a null Value for Void. JavaError when no method of that name,
    // parameter kinds and result exists; failures inside the plugin are errors too.
    virtual runtime::Value CallStatic(const std::string& method, JavaResult result, const JavaArgs& arguments) = 0;
    // The value of a static field; JavaError when there is none.
    virtual runtime::Value GetStatic(const std::string& field) = 0;
};

// The registry of plugin classes of one host.
class JavaClassProvider {
public:
    virtual ~JavaClassProvider() = default;
    // The class called name, or nullptr when the host has none.
    virtual std::shared_ptr<JavaClassEndpoint> FindClass(const std::string& name) = 0;
};

}  // namespace engine
