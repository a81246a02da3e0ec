// framework/util/TransformExtension.h - one component of a transform's position, and its path name
//
// FullTransformName is the names from the root down, each after a "/" (/Body/Arm/Hand); an
// absent transform gives "". Main thread only.
#pragma once

#include <string>

#include "engine/core/Transform.h"

class TransformExtension final {
public:
    using Transform = engine::Transform;

    static void SetLocalPositionX(Transform* t, float value);
    static void SetLocalPositionY(Transform* t, float value);
    static void SetLocalPositionZ(Transform* t, float value);
    static void SetGlobalPositionX(Transform* t, float value);
    static void SetGlobalPositionY(Transform* t, float value);
    static void SetGlobalPositionZ(Transform* t, float value);
    static std::string FullTransformName(const Transform* t);   // "/Root/.../t"

private:
    TransformExtension() = delete;
};
