// engine/math/VectorTypes.cpp - the vectors registered with the runtime type registry, so that
// readers and writers of fields (the JSON facility, serialized cells) see their components.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "runtime/TypeRegistry.h"

RUNTIME_TYPE(engine::Vector2, "Vector2") {
    using engine::Vector2;
    type.Struct();
    type.Field("x", &Vector2::x);
    type.Field("y", &Vector2::y);
}

RUNTIME_TYPE(engine::Vector3, "Vector3") {
    using engine::Vector3;
    type.Struct();
    type.Field("x", &Vector3::x);
    type.Field("y", &Vector3::y);
    type.Field("z", &Vector3::z);
}
