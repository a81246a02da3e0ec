// engine/java/JavaBridge.cpp - the installed host pointer

#include "engine/java/JavaBridge.h"

#include <mutex>

namespace engine {

namespace {

std::mutex hostMutex;                          // guards installedHost
std::shared_ptr<JavaClassProvider> installedHost;  // the one provider of the program

}  // namespace

// Makes host the provider of every later call.
std::shared_ptr<JavaClassProvider> JavaBridge::Install(std::shared_ptr<JavaClassProvider> host) {
    std::lock_guard<std::mutex> lock(hostMutex);
    std::swap(installedHost, host);
    return host;
}

// Removes the installed host.
void JavaBridge::Uninstall() {
    std::shared_ptr<JavaClassProvider> previous = Install(nullptr);
    previous.reset();  // released outside the lock
}

// The installed host, or nullptr.
std::shared_ptr<JavaClassProvider> JavaBridge::Current() {
    std::lock_guard<std::mutex> lock(hostMutex);
    return installedHost;
}

// Installs host and remembers what was installed before.
ScopedJavaHost::ScopedJavaHost(std::shared_ptr<JavaClassProvider> host)
    : previous(JavaBridge::Install(std::move(host))) {}

// Puts the previous host back.
ScopedJavaHost::~ScopedJavaHost() {
    JavaBridge::Install(std::move(previous));
}

}  // namespace engine
