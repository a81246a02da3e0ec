// framework/util/TransformExtension.cpp - position components and path names
#include "framework/util/TransformExtension.h"

#include "framework/util/ObjectExtension.h"

using engine::Transform;
using engine::Vector3;

// Local x replaced.
void TransformExtension::SetLocalPositionX(Transform* t, float value) {
    const Vector3 p = t->LocalPosition();
    t->SetLocalPosition({value, p.y, p.z});
}

// Local y replaced.
void TransformExtension::SetLocalPositionY(Transform* t, float value) {
    const Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, value, p.z});
}

// Local z replaced.
void TransformExtension::SetLocalPositionZ(Transform* t, float value) {
    const Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, p.y, value});
}

// World x replaced.
void TransformExtension::SetGlobalPositionX(Transform* t, float value) {
    const Vector3 p = t->Position();
    t->SetPosition({value, p.y, p.z});
}

// World y replaced.
void TransformExtension::SetGlobalPositionY(Transform* t, float value) {
    const Vector3 p = t->Position();
    t->SetPosition({p.x, value, p.z});
}

// World z replaced.
void TransformExtension::SetGlobalPositionZ(Transform* t, float value) {
    const Vector3 p = t->Position();
    t->SetPosition({p.x, p.y, value});
}

// The names from t up to the root, written root first.
std::string TransformExtension::FullTransformName(const Transform* t) {
    if (ObjectExtension::IsNull(t)) return "";
    std::string name;
    for (const Transform* at = t; at != nullptr; at = at->Parent()) name.insert(0, "/" + at->Name());
    return name;
}
