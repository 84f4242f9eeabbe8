/*
 * Places an object in a tree: the local position, rotation and scale are the source, and the world
 * matrix and world rotation are caches derived through the parent. Changing a local value or the
 * parent invalidates the subtree, and the caches are rebuilt later from the parent's own. Setters
 * that take world values convert them into the parent's space and then use the local setters.
 * Angles are in degrees at the interface and become quaternions inside.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine
{
namespace
{
// Brings an angle into one turn: 725 gives 5, and -30 gives 330 because fmod keeps the sign of its
// input.
float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod can leave 360 - tiny as 360 after the add; keep the range [0, 360).
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
} // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    // QuatToEuler relies on this same order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation)
{
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float r12 = m[2][1];
    // This matrix element is minus the sine of the pitch. Rounding can push it just past 1, where
    // asin would return NaN, hence the clamp.
    const float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float y;
    float z;
    // Both atan2 arguments below carry the cosine of the pitch, which cancels out. Past about 89.2
    // degrees it is too close to zero to give reliable angles.
    if (std::abs(r12) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: roll and yaw are the same axis, put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::InvalidateTree()
{
    // The two flags are separate because UpdateWorld clears only the matrix flag and GetRotation
    // only the rotation flag.
    dirty = true;
    rotationDirty = true;
    for (Transform* child : children)
        child->Invalidate();
}

void Transform::UpdateWorld() const
{
    // Rotation times scale changes less often than position: keep it between frames.
    if (basisStale)
    {
        const glm::mat3 rotation = glm::mat3_cast(localRotation);
        // Scaling the columns equals rotation times a diagonal scale matrix, so scale acts along
        // the object's own axes before the rotation.
        localBasis = glm::mat3(rotation[0] * localScale.x, rotation[1] * localScale.y, rotation[2] * localScale.z);
        basisStale = false;
    }
    const glm::vec3& c0 = localBasis[0];
    const glm::vec3& c1 = localBasis[1];
    const glm::vec3& c2 = localBasis[2];
    if (parent)
    {
        const glm::mat4& p = parent->GetLocalToWorldMatrix();
        // The bottom row of these matrices is 0, 0, 0, 1, so the 3x3 part plus the translation
        // gives the full product with less work.
        const glm::mat3 p3(p);
        worldMatrix[0] = glm::vec4(p3 * c0, 0.0f);
        worldMatrix[1] = glm::vec4(p3 * c1, 0.0f);
        worldMatrix[2] = glm::vec4(p3 * c2, 0.0f);
        worldMatrix[3] = glm::vec4(p3 * localPosition + glm::vec3(p[3]), 1.0f);
    }
    else
    {
        worldMatrix[0] = glm::vec4(c0, 0.0f);
        worldMatrix[1] = glm::vec4(c1, 0.0f);
        worldMatrix[2] = glm::vec4(c2, 0.0f);
        worldMatrix[3] = glm::vec4(localPosition, 1.0f);
    }
    dirty = false;
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    // Normalizing here keeps rounding errors from building up over many small turns, which would
    // otherwise leak into the matrix as scale.
    localRotation = glm::normalize(rotation);
    basisStale = true;
    Invalidate();
}

glm::vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale)
{
    localScale = scale;
    basisStale = true;
    Invalidate();
}

// Sets all three parts with a single invalidation of the subtree, where separate setters would
// each cause one.
void Transform::SetLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale)
{
    localPosition = position;
    localRotation = glm::normalize(rotation);
    basisStale = true;
    localScale = scale;
    basisStale = true;
    Invalidate();
}

// The inverse is not cached; each call, including those from InverseTransformPoint and SetPosition
// under a parent, computes it again.
glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

void Transform::SetPosition(const glm::vec3& position)
{
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::GetRotation() const
{
    // Kept apart from the matrix: most frames move objects without anyone asking for their rotation.
    if (rotationDirty)
    {
        worldRotation = parent ? parent->GetRotation() * localRotation : localRotation;
        rotationDirty = false;
    }
    return worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation)
{
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one. The order of the factors matters.
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
}

glm::vec3 Transform::GetEulerAngles() const { return QuatToEuler(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::GetLossyScale() const
{
    const glm::mat4& m = GetLocalToWorldMatrix();
    // Taking the rotation out of the matrix leaves the scale on the diagonal. A rotated child
    // under an unevenly scaled parent also has shear off the diagonal, which is dropped, so the
    // result is then approximate.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(GetRotation())) * glm::mat3(m);
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const
{
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Uses rotation alone, so the length of the vector is kept whatever the scale or position.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return GetRotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const
{
    return glm::inverse(GetRotation()) * direction;
}

void Transform::Translate(const glm::vec3& delta, Space space)
{
    // In Self space the step is turned but not scaled: with a yaw of 90 degrees, (0, 0, 1) moves
    // the object by (1, 0, 0) in the world.
    SetPosition(GetPosition() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space)
{
    const glm::quat turn = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, multiplying on the left about
    // the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * turn);
    else
        SetRotation(turn * GetRotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp)
{
    const glm::vec3 forward = target - GetPosition();
    // A target closer than about a millionth of a unit gives no usable direction, and normalizing
    // a zero vector would give NaN, so the rotation stays.
    if (glm::dot(forward, forward) < 1e-12f)
        return;
    // quatLookAtLH builds exactly "forward is +z" in our left-handed frame.
    SetRotation(glm::quatLookAtLH(glm::normalize(forward), worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorld)
{
    // IsChildOf also counts the transform itself, and a cycle would make the walks up and down the
    // tree endless.
    assert(newParent != this && (!newParent || !newParent->IsChildOf(*this)));
    if (newParent == parent)
        return;
    // World values must be read before the links change, because afterwards they would be computed
    // through the new parent.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();
    if (parent)
        std::erase(parent->children, this);
    parent = newParent;
    if (parent)
        parent->children.push_back(this);
    // Needed even when keepWorld is false: the local values stay, but their meaning in the world
    // has changed.
    Invalidate();
    if (keepWorld)
    {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // Divides by the parent's scale while keeping its sign: a world scale of 6 under -2 gives
        // -3. The small floor avoids division by zero, and a parent scale of 0 gives 0 through
        // sign.
        SetLocalScale(scale / glm::max(glm::abs(parentScale), glm::vec3(1e-9f)) * glm::sign(parentScale));
    }
    // Comes last, since it can refresh components, which then see the final links and pose.
    owner->OnParentChanged();
}

int Transform::GetSiblingIndex() const
{
    if (!parent)
        return owner->GetRootIndex();
    const auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parent)
    {
        owner->SetRootIndex(index);
        return;
    }
    std::vector<Transform*>& siblings = parent->children;
    std::erase(siblings, this);
    // The transform is already out of the list, so the largest valid index is the end: with four
    // siblings, three remain and 3 means last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The huge index relies on the clamp in SetSiblingIndex or SetRootIndex to mean the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks down one name per step, so "Progress/Fill" looks for Progress among the children, then
// Fill below it. The first child with a matching name is taken and later ones of the same name are
// not tried, even if the rest of the path fails. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children)
        {
            if (child->owner->GetName() == name)
            {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Climbs the parent links, starting with this transform, so a transform counts as a child of
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace engine
