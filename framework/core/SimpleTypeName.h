// framework/core/SimpleTypeName.h - the simple name of a C++ type, without its namespace
//
// Singletons name their objects and settings assets after their type: "ns::Inner::Scheduler"
// gives "Scheduler". Template arguments are kept ("Pool<int>"). Read from the compiler's type
// information, so it needs no registration.
#pragma once

#include <string>
#include <typeinfo>

namespace InternalSingleton {

// The demangled name of a type with every enclosing namespace or class removed.
std::string SimpleTypeName(const std::type_info& type);

// The same for T.
template <typename T>
const std::string& SimpleTypeName() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

}  // namespace InternalSingleton
