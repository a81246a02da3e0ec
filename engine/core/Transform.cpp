// engine/core/Transform.cpp - local and world pose with cached matrices
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

// ---- Construction -----------------------------------------------------------------------------

Transform::~Transform() = default;

// A detached copy of the local pose.
Transform::Transform(const Transform& other)
    : Component(other), localPosition(other.localPosition), localRotation(other.localRotation),
      localScale(other.localScale) {}

// Copy through the copy constructor.
std::unique_ptr<Component> Transform::Clone() const { return std::unique_ptr<Component>(new Transform(*this)); }

// Takes over another transform's local pose.
void Transform::CopyPoseFrom(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
    // The other transform's cached matrices are not taken, since they depend on its own parent.
    // The rotation needs no normalizing because the setters store it normalized.
    MarkDirty();
}

// ---- Caches -----------------------------------------------------------------------------------

// Invalidates this transform and every clean descendant (a dirty one's subtree is dirty already).
void Transform::MarkDirty() {
    // Both flags are set before the hook runs, so an OnPoseChanged override that reads this world
    // pose gets recomputed values, not the stale cache.
    dirty = true;
    inverseDirty = true;
    OnPoseChanged();
    SceneObject* object = Owner();
    if (object == nullptr) return;
    for (const auto& child : object->children) {
        Transform* childTransform = child->transform();
        // Skipping dirty children is sound because Recompute cleans parents first, so a clean
        // transform has no dirty ancestor. Moving a root 100 times between reads therefore walks
        // its subtree once; later calls only check the direct children. Skipped children get no
        // OnPoseChanged call.
        if (!childTransform->dirty) childTransform->MarkDirty();
    }
}

// Brings the world matrix and rotation up to date, parents first.
void Transform::Recompute() const {
    // Testing the own flag is enough: MarkDirty pushes an ancestor's change down, so no walk up
    // the chain is needed here.
    if (!dirty) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    const Transform* parent = Parent();
    if (parent != nullptr) {
        parent->Recompute();
        // The parent's matrix stands on the left, so the local pose is applied first. With a
        // parent at x = 5 and scale 2, a local x of 1 becomes 5 + 2 * 1 = 7.
        localToWorld = parent->localToWorld * local;
        // Normalizing at each level keeps rounding errors from building up down a deep hierarchy.
        worldRotation = (parent->worldRotation * localRotation).Normalized();
    } else {
        localToWorld = local;
        worldRotation = localRotation;
    }
    dirty = false;
    // The inverse is only marked stale here; WorldToLocalMatrix computes it when somebody asks, so
    // transforms that never need it don't pay for it.
    inverseDirty = true;
}

// Cached local-to-world matrix.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    Recompute();
    return localToWorld;
}

// Cached world-to-local matrix.
const Matrix4x4& Transform::WorldToLocalMatrix() const {
    // This must come before the inverseDirty test, since it refreshes the matrix being inverted
    // and may set that flag.
    Recompute();
    if (inverseDirty) {
        worldToLocal = localToWorld.Inverse();
        inverseDirty = false;
    }
    return worldToLocal;
}

// ---- Local pose -------------------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation = value.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale = value;
    MarkDirty();
}

// Writes both values before a single MarkDirty, so the subtree is invalidated and OnPoseChanged
// runs once instead of twice.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localPosition = position;
    localRotation = rotation.Normalized();
    MarkDirty();
}

// ---- World pose -------------------------------------------------------------------------------

// World position through the parent's inverse.
void Transform::SetPosition(const Vector3& value) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

// Cached world rotation.
Quaternion Transform::Rotation() const {
    Recompute();
    return worldRotation;
}

// World rotation relative to the parent's.
void Transform::SetRotation(const Quaternion& value) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so local is inverse(parent) * world. Under a parent turned
    // 30 degrees about y, a requested 90 degrees about y is stored as 60.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    // Both conversions read only the parent, so setting the position cannot disturb the rotation.
    SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                Quaternion::Inverse(parent->Rotation()) * rotation);
}

// The matrix's axes seen in the world rotation's frame: their own components are the scale.
Vector3 Transform::LossyScale() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    const Quaternion inverse = Quaternion::Inverse(Rotation());
    // Projecting onto the rotated axis keeps the sign that a column's length would lose: an
    // unrotated root with local scale x = -2 yields -2, not 2.
    const Vector3 x = inverse * m.GetColumn(0).XYZ();
    const Vector3 y = inverse * m.GetColumn(1).XYZ();
    const Vector3 z = inverse * m.GetColumn(2).XYZ();
    return {x.x, y.y, z.z};
}

// ---- Conversions ------------------------------------------------------------------------------

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
// Uses the rotation alone, so scale in the hierarchy does not change the vector's length.
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return WorldToLocalMatrix().MultiplyVector(v); }

// ---- Motion -----------------------------------------------------------------------------------

// Forward onto the target; nothing when the target is where we are.
void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 forward = worldTarget - Position();
    // The limit applies to the squared distance, so targets closer than about 1e-6 units are
    // ignored; they give no usable direction.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.Position(), worldUp); }

// Self moves along the own (rotated, unscaled) axes.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // The step is in world units even for Self: an object scaled by 3 still moves 1 unit for a
    // delta of length 1. SetPosition then converts the result into the parent's space.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the own axes and needs no parent; multiplying on the
    // left, as below, turns about the world axes.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation * turn);
    else SetRotation(turn * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation * turn);
    else SetRotation(turn * Rotation());
}

// Orbits a world point.
void Transform::RotateAround(const Vector3& worldPoint, const Vector3& worldAxis, float angleDegrees) {
    const Quaternion turn = Quaternion::AngleAxis(angleDegrees, worldAxis);
    // The offset from the pivot is turned and added back: around the origin, (1, 0, 0) turned 180
    // degrees about y lands at (-1, 0, 0). Both arguments are computed from the old pose before
    // anything is stored.
    SetPositionAndRotation(worldPoint + turn * (Position() - worldPoint), turn * Rotation());
}

// ---- Hierarchy --------------------------------------------------------------------------------

Transform* Transform::Parent() const {
    const SceneObject* object = Owner();
    // A transform without an owner counts as a root, so its local pose is its world pose.
    return (object && object->Parent()) ? object->Parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The owner does the relinking; a null newParent is passed on as null, which makes this a
    // root.
    Owner()->SetParent(newParent ? newParent->Owner() : nullptr, worldPositionStays);
}

Transform* Transform::Root() const { return Owner()->Root()->transform(); }
int Transform::ChildCount() const { return Owner()->ChildCount(); }
Transform* Transform::GetChild(int index) const { return Owner()->GetChild(index)->transform(); }

Transform* Transform::Find(const std::string& path) const {
    SceneObject* found = Owner()->FindChild(path);
    return found ? found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return Owner()->SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { Owner()->SetSiblingIndex(index); }
// 1 << 30 is merely an index beyond any realistic child count; SceneObject::SetSiblingIndex has to
// turn it into the last place.
void Transform::SetAsLastSibling() { Owner()->SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The null test comes first because the ancestor's owner is read right after it; a null
    // ancestor gives false.
    return ancestor != nullptr && Owner()->IsChildOf(ancestor->Owner());
}

}  // namespace engine
