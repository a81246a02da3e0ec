// framework/core/SimpleTypeName.cpp - demangling and namespace stripping
#include "framework/core/SimpleTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace InternalSingleton {

namespace {

// The readable form of a mangled name (the mangled name itself if it cannot be demangled).
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

}  // namespace

// Drops everything up to the last "::" that is not inside template arguments or parentheses.
std::string SimpleTypeName(const std::type_info& type) {
    const std::string full = Demangle(type.name());
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace InternalSingleton
