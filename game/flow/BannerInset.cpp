#include "game/flow/BannerInset.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "sdk/core/KVSDKManager.h"

namespace game
{

void BannerInset::ReadFields(BannerInset& inset, base::FieldReader& fields)
{
    inset.bannerHeight = fields.Float("bannerHeight", inset.bannerHeight);
    if (inset.bannerHeight <= 0.0f)
        fields.Fail("bannerHeight", "must be above 0");
    inset.fitsMainCamera = fields.Bool("fitsMainCamera", inset.fitsMainCamera);
}

void BannerInset::OnLateUpdate()
{
    auto* canvas = GetSceneObject().GetComponent<engine::Canvas>();
    if (canvas == nullptr)
        return;
    const float inset = KorvelSDK::KVSDKManager::Instance().GetBannerHeight();
    if (canvas->bottomInset != inset)
        canvas->bottomInset = inset;
    if (fitsMainCamera)
    {
        if (engine::Camera* camera = engine::Camera::Main(); camera != nullptr && camera->bottomInset != inset)
            camera->bottomInset = inset;
    }
    // Under a banner the pages' reference area is shortened so that, on a wide screen where the
    // banner takes a large share of the height, they are laid out at a legible scale.
    if (auto* scaler = GetSceneObject().GetComponent<engine::CanvasScaler>())
    {
        if (fullHeight <= 0.0f)
            fullHeight = scaler->referenceResolution.y;
        const float height = inset > 0.0f ? bannerHeight : fullHeight;
        if (scaler->referenceResolution.y != height)
            scaler->referenceResolution.y = height;
    }
}

} // namespace game
