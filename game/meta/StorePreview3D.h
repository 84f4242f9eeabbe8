#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Camera;
class RenderTexture;
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

struct ProductData;
struct SkinTemplate;

/// The live 3-D preview of the store: a stage far away from the level with its own camera, which draws
/// the selected product's model, turning slowly, into a render texture that the store page shows. The
/// store page makes a stage from the tab's template when a 3-D tab opens and destroys it when the page
/// closes or the tab changes; the render texture goes with it.
///
/// Parts found below the stage: "Camera" (a camera) and "Spawn" (where the model stands).
class StorePreview3D : public engine::Component
{
public:
    /// The layer the stage and its models are drawn on; only the stage's camera draws it.
    static constexpr int PREVIEW_LAYER = 8;

    /// Where the stage stands: below the level, beyond the main camera's reach.
    glm::vec3 spawnPosition{0.0f, -3000.0f, 0.0f};
    /// Pixel size of the render texture.
    glm::ivec2 textureSize{640, 330};
    /// Degrees a second the model turns.
    float spinSpeed = 40.0f;

    virtual ~StorePreview3D() = default;

    /// Puts the stage in place and makes the render texture its camera draws into.
    virtual void Init();
    /// Shows a product's model (its preview object, or its skin), replacing the one before.
    virtual void SpawnProduct(const ProductData& data);

    /// The render texture (null before Init and after the stage is gone).
    const std::shared_ptr<engine::RenderTexture>& Texture() const { return texture; }
    /// The model on show (null before the first SpawnProduct).
    engine::SceneObject* SpawnedObject() const { return spawnedObject.Get(); }
    engine::Camera* PreviewCamera() const;

    /// Builds the model of a skin under a parent: the hole as it wears the skin. The hole's floor sits
    /// above the store's and hands its builder in at component registration (RegisterHoleComponents).
    using SkinModel = engine::SceneObject* (*)(const SkinTemplate& skin, engine::SceneObject* parent);
    static void UseSkinModel(SkinModel build);

    /// Reads "spawnPosition", "textureSize" and "spinSpeed".
    static void ReadFields(StorePreview3D& preview, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::SceneObject> spawnParent;
    engine::Ref<engine::SceneObject> spawnedObject;
    std::shared_ptr<engine::RenderTexture> texture;
    static SkinModel skinModel;
};

/// A 3-D preview stage that behaves as the plain one; a stage template may name it to say so.
class DummyStorePreview3D : public StorePreview3D
{
public:
    /// See StorePreview3D::Init.
    void Init() override { StorePreview3D::Init(); }
    /// See StorePreview3D::SpawnProduct.
    void SpawnProduct(const ProductData& data) override { StorePreview3D::SpawnProduct(data); }
};

} // namespace game
