// runtime/Reflectable.h - lets a type's registration reach its non-public members
//
// A type registered with RUNTIME_TYPE (runtime/TypeRegistry.h) whose registration names private
// or protected fields or methods puts RUNTIME_REFLECTABLE(Type) inside its class body:
//
//     class Config {
//         RUNTIME_REFLECTABLE(Config);
//         float startPeingDelay = 0.5f;
//     };
//
// This header is small on purpose so that class headers can include it cheaply.
#pragma once

namespace runtime {

// Specialised by RUNTIME_TYPE for each registered type; holds the registration function.
template <typename T>
struct TypeRegistration;

}  // namespace runtime

// Befriends the registration of Type, so it can name Type's private members.
#define RUNTIME_REFLECTABLE(Type) friend struct ::runtime::TypeRegistration<Type>
