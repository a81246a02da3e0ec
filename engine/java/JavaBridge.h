// engine/java/JavaBridge.h - the one installed plugin host
//
// The program talks to the native plugin only through the bridge: JavaClass::Open asks the
// installed provider for a class by name. The application installs the desktop plugin host at
// start-up; tests install a recording fake for the time of a test (ScopedJavaHost). The
// installed pointer is the bridge's only state; every member is thread-safe.
#pragma once

#include <memory>

#include "engine/java/JavaClassProvider.h"

namespace engine {

class JavaBridge {
public:
    // Makes host the provider of every later call (nullptr uninstalls); returns the previous one.
    static std::shared_ptr<JavaClassProvider> Install(std::shared_ptr<JavaClassProvider> host);
    // Removes the installed host; calls fail with JavaError until another is installed.
    static void Uninstall();
    // The installed host, or nullptr.
    static std::shared_ptr<JavaClassProvider> Current();
};

// Installs a host for the lifetime of the object and then puts the previous one back.
class ScopedJavaHost {
public:
    explicit ScopedJavaHost(std::shared_ptr<JavaClassProvider> host);
    ~ScopedJavaHost();
    ScopedJavaHost(const ScopedJavaHost&) = delete;
    ScopedJavaHost& operator=(const ScopedJavaHost&) = delete;

private:
    std::shared_ptr<JavaClassProvider> previous;  // what was installed before
};

}  // namespace engine
