#pragma once

#include "engine/physics/Collider.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

/// A box around a centre in the object's local space, scaled with the object.
class BoxCollider : public Collider
{
public:
    /// Reads "size" and "center" from a template entry.
    static void ReadFields(BoxCollider& collider, base::FieldReader& fields);

    /// Full edge lengths in local units; negative values are taken as positive.
    const glm::vec3& GetSize() const { return size; }
    void SetSize(const glm::vec3& value);
    /// The box's middle relative to the object's pivot, in local units.
    const glm::vec3& GetCenter() const { return center; }
    void SetCenter(const glm::vec3& value);

protected:
    // See Collider.
    Bounds GetLocalBounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool partOfBody,
                                                  PhysicsWorld& physics) override;
    glm::vec3 GetShapeOffset(const glm::vec3& scale) const override { return center * scale; }

private:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
};

} // namespace engine
