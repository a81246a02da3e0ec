// nativeplugin/PluginClass.h - the base of every desktop plugin class
//
// A class declares its static methods in its constructor, each with its name, result kind and
// parameter kinds, as the Java class would; a call is answered by the method whose name, result
// and parameters match, otherwise it fails with engine::JavaError as the bridge on a phone
// would. Calls run on the caller's thread, one at a time per class (the class lock), so the
// bodies may use the class's members freely; callbacks go through Context().CallBack.
// Register a class with the host with NATIVEPLUGIN_CLASS (PluginClassRegistry.h).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/JavaClassProvider.h"
#include "nativeplugin/PluginContext.h"

namespace nativeplugin {

class PluginClass : public engine::JavaClassEndpoint {
public:
    using Body = std::function<runtime::Value(const engine::JavaArgs& arguments)>;

    PluginClass(std::string name, PluginContext context);
    const std::string& Name() const override { return name; }
    runtime::Value CallStatic(const std::string& method, engine::JavaResult result,
                              const engine::JavaArgs& arguments) override;
    runtime::Value GetStatic(const std::string& field) override;

protected:
    // Declares a static method (in the constructor only).
    void AddMethod(const std::string& method, engine::JavaResult result,
                   std::vector<engine::JavaType> parameters, Body body);
    // Declares a static field with a constant value (in the constructor only).
    void AddField(const std::string& field, runtime::Value value);
    const PluginContext& Context() const { return context; }

private:
    struct Method {
        std::string name;                          // the Java method name
        engine::JavaResult result;                 // its declared result
        std::vector<engine::JavaType> parameters;  // its parameter kinds
        Body body;                                 // what it does
    };
    struct Field {
        std::string name;                          // the Java field name
        runtime::Value value;                      // its value
    };

    std::string name;                              // the full Java class name
    PluginContext context;                         // data folder and plugin thread
    std::vector<Method> methods;                   // fixed after construction
    std::vector<Field> fields;                     // fixed after construction
    std::mutex callMutex;                          // one call at a time
};

}  // namespace nativeplugin
