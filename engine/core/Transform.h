#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

class SceneObject;

/// Which frame a translation or rotation is expressed in.
enum class Space
{
    World,
    Self,
};

/// Position, rotation and scale of a scene object within its parent, and the hierarchy itself.
///
/// Coordinates: x right, y up, z forward (away from the camera), a left-handed frame. Turning about
/// +y by an angle θ maps (x, z) to (x cos θ + z sin θ, −x sin θ + z cos θ); positive angles turn
/// +z towards +x. Euler angles are in degrees and applied z first, then x, then y.
///
/// World matrices are cached and recomputed only after a change to this transform or an ancestor.
class Transform
{
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *owner; }

    // --- Local values, relative to the parent.
    const glm::vec3& GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position)
    {
        localPosition = position;
        Invalidate();
    }
    const glm::quat& GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& GetLocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale);
    /// Sets position, rotation and scale at once (one invalidation instead of three).
    void SetLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // --- World values.
    glm::vec3 GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }
    void SetPosition(const glm::vec3& position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale as far as a matrix can say it (exact without skew).
    glm::vec3 GetLossyScale() const;
    const glm::mat4& GetLocalToWorldMatrix() const
    {
        if (dirty)
            UpdateWorld();
        return worldMatrix;
    }
    glm::mat4 GetWorldToLocalMatrix() const;

    /// The object's axes in world space.
    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    /// Rotation only: lengths are kept.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    /// Turns so that Forward() points at the target.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // --- Hierarchy.
    Transform* GetParent() const { return parent; }
    /// Moves under a new parent (null: a root). With keepWorld the object stays where it is on screen.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int GetChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& GetChildren() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Moves to the end of its siblings: drawn last, on top (brings a dialog to the front).
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Finds a descendant by a path of names separated by '/', e.g. "Panel/Button".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Euler angles (degrees, z then x then y) to a rotation and back, in the frame's convention.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class SceneObject;
    friend class World;
    // A flag set on a transform is set on all its descendants too (cleaning one cleans its ancestors),
    // so an already dirty transform needs no walk.
    void Invalidate()
    {
        if (!dirty || !rotationDirty)
            InvalidateTree();
    }
    void InvalidateTree();
    void UpdateWorld() const;

    SceneObject* owner;
    Transform* parent = nullptr;
    // Invalidation walks children and flags together: keep them on one cache line.
    mutable bool dirty = true;
    mutable bool rotationDirty = true;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable glm::mat3 localBasis{1.0f}; // local rotation × scale, the matrix's upper 3 × 3
    mutable bool basisStale = true;
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
