// engine/math/Color32.cpp - the four-byte colour in the runtime type registry
//
// Settings assets write a Color32 as an object of its four bytes: {"r":255,"g":0,"b":0,"a":255}.
#include "engine/math/Color32.h"

#include "runtime/TypeRegistry.h"

RUNTIME_TYPE(engine::Color32, "engine.Color32") {
    type.Field("r", &engine::Color32::r);
    type.Field("g", &engine::Color32::g);
    type.Field("b", &engine::Color32::b);
    type.Field("a", &engine::Color32::a);
}
