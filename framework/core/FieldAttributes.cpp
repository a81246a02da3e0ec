// framework/core/FieldAttributes.cpp - the default resource type and the engine object type
#include "framework/core/FieldAttributes.h"

#include "engine/core/Object.h"

// The engine's base object, as the registry knows it (the type of any linkable resource).
RUNTIME_TYPE(engine::Object, "engine.Object") {}

// Without a type, any engine object may be linked.
ResourceLinkAttribute::ResourceLinkAttribute() : resourceType(runtime::FindTypeOf<engine::Object>()) {}
