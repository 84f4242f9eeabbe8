/*
 * Keeps one list of the enabled mesh renderers, shared by all worlds, and works out what each one
 * draws with: material, mesh and world bounds. Enabling appends a renderer to the list; disabling
 * takes it out through the index the renderer holds, without a search, which may change the list's
 * order. ReadFields fills a renderer from template fields. Mesh and bounds queries all go through
 * the remembered filter.
 */
#include "engine/render/MeshRenderer.h"

#include <cassert>
#include <unordered_map>

#include "base/FieldReader.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/Material.h"

namespace engine
{
namespace
{
std::vector<MeshRenderer*>& Enabled()
{
    // The renderers alive and enabled: empty once no renderer lives, and never cleared under one
    // (each knows its index in it).
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

// Equal inline descriptions share one material, so the copies still batch.
ServiceSlot<std::unordered_map<std::string, std::weak_ptr<Material>>> inlineMaterialsSlot;
} // namespace

void MeshRenderer::ReadFields(MeshRenderer& renderer, base::FieldReader& fields)
{
    if (fields.Has("material"))
    {
        const base::FieldReader material = fields.Member("material");
        if (material.IsText())
        {
            renderer.sharedMaterial = Material::Load(material.AsText());
            if (!renderer.sharedMaterial)
                fields.Fail("material", "no material \"" + material.AsText() + "\"");
        }
        else if (material.IsObject())
        {
            auto& inlineMaterials = inlineMaterialsSlot.Get();
            // The dumped text is the key, so two descriptions share a material only when their
            // dumps match exactly.
            const std::string key = material.Dump();
            // The cache holds weak pointers: once the last user drops a material, lock gives null
            // and the next reader builds it anew.
            renderer.sharedMaterial = inlineMaterials[key].lock();
            if (!renderer.sharedMaterial)
            {
                base::FieldReader materialFields = fields.Child("material");
                renderer.sharedMaterial = Material::FromFields(materialFields);
                inlineMaterials[key] = renderer.sharedMaterial;
            }
        }
        else
            fields.Fail("material", "expected a material path or a material description");
    }
    renderer.tint = fields.Color("tint", renderer.tint);
    renderer.castShadows = fields.Bool("castShadows", renderer.castShadows);
    renderer.contactShadow = fields.Bool("contactShadow", renderer.contactShadow);
}

const std::vector<MeshRenderer*>& MeshRenderer::GetEnabledRenderers() { return Enabled(); }

void MeshRenderer::ClearCache() { inlineMaterialsSlot.Shutdown(); }

MeshRenderer::~MeshRenderer()
{
    // A renderer destroyed while still listed would leave a dangling pointer in the list.
    if (registrySlot >= 0)
        OnDisable();
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterialInstance()
{
    // The first call replaces the shared pointer with a clone, or with a new material if there was
    // none; later calls return that same one.
    if (!ownsInstance)
    {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        ownsInstance = true;
    }
    return sharedMaterial;
}

MeshFilter* MeshRenderer::GetFilter() const
{
    MeshFilter* found = filter.Get();
    // A filter awaiting destruction counts as gone, so a replacement on the object is found at
    // once.
    if (!found || found->IsDestroyRequested())
    {
        found = GetSceneObject().GetComponent<MeshFilter>();
        filter = Ref<MeshFilter>(found);
    }
    return found;
}

const Mesh* MeshRenderer::GetMesh() const
{
    const MeshFilter* meshFilter = GetFilter();
    return meshFilter ? meshFilter->GetSharedMesh().get() : nullptr;
}

Bounds MeshRenderer::GetWorldBounds() const
{
    const Mesh* mesh = GetMesh();
    if (!mesh)
        return Bounds{GetSceneObject().GetTransform().GetPosition(), glm::vec3(0.0f)};
    return mesh->GetBounds().Transformed(GetSceneObject().GetTransform().GetLocalToWorldMatrix());
}

void MeshRenderer::OnEnable()
{
    assert(registrySlot < 0);
    registrySlot = static_cast<int>(Enabled().size());
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable()
{
    if (registrySlot < 0)
        return;
    std::vector<MeshRenderer*>& list = Enabled();
    const auto slot = static_cast<std::size_t>(registrySlot);
    assert(slot < list.size() && list[slot] == this);
    // The last renderer fills the gap: removing B from A, B, C, D leaves A, D, C, and D's index
    // becomes 1.
    list[slot] = list.back();
    list[slot]->registrySlot = registrySlot;
    list.pop_back();
    // Must come last: when this renderer is itself the last one, the lines above write its old
    // index back.
    registrySlot = -1;
}

} // namespace engine
