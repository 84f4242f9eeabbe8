/*
 * Shows a store product as a turning 3D model, drawn by its own camera into a texture. OnCreate
 * finds the camera and the spawn point, Init moves the stage into place and connects the camera to
 * a new render texture, and SpawnProduct swaps the model. The stage, its models and the camera's
 * mask share one layer, which is what limits the camera to the preview.
 */
#include "game/meta/StorePreview3D.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/meta/ProductData.h"

namespace game
{

void StorePreview3D::ReadFields(StorePreview3D& preview, base::FieldReader& fields)
{
    preview.spawnPosition = fields.Vec3("spawnPosition", preview.spawnPosition);
    const glm::vec2 size = fields.Vec2("textureSize", glm::vec2(preview.textureSize));
    // Checked as floats before the conversion, which drops fractions: 512.9 becomes 512. A refused
    // size leaves the earlier one in place.
    if (size.x < 1.0f || size.y < 1.0f || size.x > 4096.0f || size.y > 4096.0f)
    {
        fields.Fail("textureSize", "must be 1 to 4096 pixels each way");
    }
    else
    {
        preview.textureSize = glm::ivec2(size);
    }
    preview.spinSpeed = fields.Float("spinSpeed", preview.spinSpeed);
}

engine::Camera* StorePreview3D::PreviewCamera() const
{
    return previewCamera.Get();
}

void StorePreview3D::OnCreate()
{
    previewCamera = engine::SceneLookup::Component<engine::Camera>(GetSceneObject(), "Camera");
    spawnParent = engine::SceneLookup::Child(GetSceneObject(), "Spawn");
}

void StorePreview3D::Init()
{
    GetTransform().SetPosition(spawnPosition);
    GetSceneObject().SetLayerRecursively(PREVIEW_LAYER);
    texture = std::make_shared<engine::RenderTexture>(textureSize.x, textureSize.y, 16);
    if (engine::Camera* camera = previewCamera.Get())
    {
        // A mask with a single bit set, so the camera draws that layer and no other. For a layer
        // numbered 5 it would be 32.
        camera->cullingMask = 1u << PREVIEW_LAYER;
        camera->SetTargetTexture(texture);
    }
    else
    {
        base::Log::Warning("StorePreview3D.Init: the stage has no \"Camera\"; the preview stays empty");
    }
}

StorePreview3D::SkinModel StorePreview3D::skinModel = nullptr;

// The builder is static and so shared by all previews; passing null turns off the fallback in
// SpawnProduct.
void StorePreview3D::UseSkinModel(SkinModel build)
{
    skinModel = build;
}

void StorePreview3D::SpawnProduct(const ProductData& data)
{
    // The old model goes first, so a product with nothing to show leaves the stage empty instead
    // of keeping the previous one.
    if (engine::SceneObject* previous = spawnedObject.Get())
    {
        engine::SceneObject::Destroy(previous);
    }
    spawnedObject.Reset();
    engine::SceneObject* parent = spawnParent ? spawnParent.Get() : &GetSceneObject();
    engine::SceneObject* model = nullptr;
    if (!data.previewObject.empty())
    {
        if (auto prefab = engine::Resources::LoadTemplate(data.previewObject))
        {
            model = prefab->Instantiate(parent);
        }
    }
    // Also reached when a preview template is named but cannot be loaded, not just when none is
    // given.
    if (model == nullptr && data.skinObject && skinModel != nullptr)
    {
        model = skinModel(*data.skinObject, parent);
    }
    if (model == nullptr)
    {
        return;
    }
    model->GetTransform().SetLocal(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
    // Init set the layer only on what existed then, so each new model needs it too or the camera
    // would not draw it.
    model->SetLayerRecursively(PREVIEW_LAYER);
    spawnedObject = model;
}

void StorePreview3D::OnUpdate()
{
    // The spawn point turns and the model follows as its child, so a new model starts at the
    // current angle. Without a spawn point the model hangs on the stage itself and stands still.
    if (engine::SceneObject* parent = spawnParent.Get())
    {
        // Real time: the store may be open while the game is paused.
        parent->GetTransform().Rotate(glm::vec3(0.0f, spinSpeed * engine::Time::UnscaledDeltaTime(), 0.0f));
    }
}

void StorePreview3D::OnDestroy()
{
    // The render target goes with the stage: nothing draws into it or keeps it once the page lets go.
    if (engine::Camera* camera = previewCamera.Get())
    {
        camera->SetTargetTexture(nullptr);
    }
    texture.reset();
}

} // namespace game
