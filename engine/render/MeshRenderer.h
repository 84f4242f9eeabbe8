#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AlphaTarget.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Material;
class Mesh;
class MeshFilter;
class World;

/// Draws the mesh of the object's MeshFilter with a shared material. Renderers with the same mesh
/// and material are drawn together in one instanced call.
///
/// A per-renderer tint multiplies the material colour without copying the material (so the
/// renderer still batches); an animated alpha multiplies the tint's alpha, and a tint alpha below 1
/// draws the object blended.
class MeshRenderer : public Component, public AlphaTarget
{
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) : sharedMaterial(std::move(material)) {}
    ~MeshRenderer() override;

    /// Template fields: "material" (a material resource path, or an inline material description),
    /// "tint" (colour), "castShadows" (bool), "contactShadow" (bool).
    static void ReadFields(MeshRenderer& renderer, base::FieldReader& fields);
    /// Forgets which inline material descriptions share a material (EngineServices::Shutdown).
    static void ClearCache();

    /// Every enabled renderer on an active object (of any world), in no particular order.
    static const std::vector<MeshRenderer*>& GetEnabledRenderers();

    const std::shared_ptr<Material>& GetSharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial = std::move(material); }
    /// This renderer's own copy of its material, made on first use (it no longer batches with the others).
    const std::shared_ptr<Material>& GetMaterialInstance();

    /// The mesh of the object's filter (null when none).
    const Mesh* GetMesh() const;
    /// World bounds of the mesh's bounds (as last recalculated) under the object's transform.
    Bounds GetWorldBounds() const;

    const glm::vec4& GetTint() const { return tint; }
    void SetTint(const glm::vec4& color) { tint = color; }
    /// The tint with the animated alpha applied: what the shader receives.
    glm::vec4 GetEffectiveTint() const { return glm::vec4(glm::vec3(tint), tint.a * animatedAlpha); }
    /// See AlphaTarget::SetAnimatedAlpha.
    void SetAnimatedAlpha(float alpha) override { animatedAlpha = alpha; }

    bool castShadows = true;
    /// With the sun's shadow map, a caster with this also gets a tight soft disc where it meets the
    /// ground, so that a flat object, whose map shadow is a thin sliver, still stands on the ground.
    bool contactShadow = false;

    /// The object's mesh filter (looked up once and remembered).
    MeshFilter* GetFilter() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> sharedMaterial;
    mutable Ref<MeshFilter> filter;
    glm::vec4 tint{1.0f};
    float animatedAlpha = 1.0f;
    bool ownsInstance = false;
    int registrySlot = -1;
};

} // namespace engine
