// engine/java/JavaProxy.h - an object of ours that implements a Java interface
//
// The plugin holds a proxy like any Java object of that interface and calls its methods by
// name with positional arguments (JavaValues.h). A derived class declares, in its constructor,
// one overload per parameter list it answers; Invoke picks the overload whose parameter types
// match the call, exactly as the Java side would, and refuses a call that no overload takes.
// Null arguments fit reference parameters (string, string[], proxy); a call that two overloads
// would take equally is refused as ambiguous.
//
// Overloads are fixed once the constructor has run, so Invoke may be called from any thread
// (plugin callbacks arrive on the plugin's own thread). What a handler touches is its business.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/java/JavaValues.h"

namespace engine {

class JavaProxy {
public:
    using Handler = std::function<void(const JavaArgs& arguments)>;

    virtual ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // The Java interface it implements ("com.zucore.ZuActivity.IZuCoreCallback").
    const std::string& InterfaceName() const { return interfaceName; }
    // Calls the overload of method that takes these arguments. JavaError when none (or more
    // than one) does; errors of the handler pass through.
    void Invoke(const std::string& method, const JavaArgs& arguments) const;
    // True when some overload of method takes these arguments.
    bool Accepts(const std::string& method, const JavaArgs& arguments) const;
    // The parameter lists of method's overloads, in declaration order.
    std::vector<std::vector<JavaType>> Overloads(const std::string& method) const;

protected:
    explicit JavaProxy(std::string interfaceName);
    // Declares an overload; a second overload of the same name and parameters is a JavaError.
    void AddOverload(const std::string& method, std::vector<JavaType> parameters, Handler handler);

private:
    struct Overload {
        std::string method;                // the Java method name
        std::vector<JavaType> parameters;  // its parameter kinds in order
        Handler handler;                   // what runs when it is picked
    };

    // The one overload that takes the call, or nullptr; sets ambiguous when two would.
    const Overload* Resolve(const std::string& method, const JavaArgs& arguments, bool& ambiguous) const;

    std::string interfaceName;             // the Java interface
    std::vector<Overload> overloads;       // in declaration order; fixed after construction
};

}  // namespace engine
