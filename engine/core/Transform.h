// engine/core/Transform.h - position, rotation and scale of a scene object in its hierarchy
//
// Every scene object has exactly one transform, its component 0. The local pose is relative to
// the parent object's transform; world values are derived. The local-to-world matrix (and its
// inverse and the world rotation) are cached and recomputed only after the pose of this
// transform or of an ancestor changed, since renderers read them every frame.
// Parent and children are those of the owning SceneObject; the methods here forward to it.
//
// Subclassing: a rectangle transform for UI derives from this (CopyableComponent<X, Transform>)
// and is given to a scene object with SceneObject::CreateWith<X> or AddComponent<X>.
// Conventions of the math types: left-handed, y up, z forward; Euler angles in degrees.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Which frame Translate and Rotate measure in.
enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- Local pose ------------------------------------------------------------------------
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value);
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // ---- World pose ------------------------------------------------------------------------
    Vector3 Position() const { return LocalToWorldMatrix().GetPosition(); }
    void SetPosition(const Vector3& value);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale read from the matrix (exact without skew, an approximation with it).
    Vector3 LossyScale() const;

    // ---- Matrices (cached) -----------------------------------------------------------------
    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    // ---- Conversions -----------------------------------------------------------------------
    Vector3 TransformPoint(const Vector3& localPoint) const;          // local -> world point
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;   // world -> local point
    Vector3 TransformDirection(const Vector3& localDirection) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;        // rotation and scale
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    // ---- Axes ------------------------------------------------------------------------------
    Vector3 Forward() const { return Rotation() * Vector3::forward(); }  // world +z of this
    Vector3 Up() const { return Rotation() * Vector3::up(); }            // world +y of this
    Vector3 Right() const { return Rotation() * Vector3::right(); }      // world +x of this

    // ---- Motion ----------------------------------------------------------------------------
    // Turns so that Forward() points at worldTarget, with Up() as close to worldUp as possible.
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
    // Moves by delta, measured in this transform's axes (Self) or the world's.
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    // Rotates by Euler angles (degrees), about this transform's axes (Self) or the world's.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    // Rotates by angle degrees about axis, in this transform's axes (Self) or the world's.
    void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
    // Rotates about a world point and world axis (position and rotation both change).
    void RotateAround(const Vector3& worldPoint, const Vector3& worldAxis, float angleDegrees);

    // ---- Hierarchy (forwards to the owner) -------------------------------------------------
    Transform* Parent() const;                                       // null for a root
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;                           // IndexOutOfRangeError
    Transform* Find(const std::string& path) const;                 // '/'-path of child names
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;                // self or below

    // ---- Copying ---------------------------------------------------------------------------
    std::unique_ptr<Component> Clone() const override;

protected:
    Transform(const Transform& other);
    // Called when the cached world pose is invalidated: after a change of the own local pose
    // (every time), and after an ancestor's change when the cache had been read since the last
    // invalidation. For cache invalidation in subclasses, not for counting changes.
    virtual void OnPoseChanged() {}
    // Called after the owner moved to another parent (or became a root).
    virtual void OnParentChanged() {}
    // Takes the local pose of another transform (used when the transform is replaced).
    void CopyPoseFrom(const Transform& other);

private:
    friend class SceneObject;
    void MarkDirty();                                  // this and the subtree's caches
    void Recompute() const;                            // fills the caches

    Vector3 localPosition = Vector3::zero();
    Quaternion localRotation = Quaternion::identity();
    Vector3 localScale = Vector3::one();

    mutable Matrix4x4 localToWorld = Matrix4x4::identity();   // cache
    mutable Matrix4x4 worldToLocal = Matrix4x4::identity();   // cache, computed on demand
    mutable Quaternion worldRotation = Quaternion::identity(); // cache
    mutable bool dirty = true;                                // localToWorld/worldRotation stale
    mutable bool inverseDirty = true;                         // worldToLocal stale
};

}  // namespace engine
