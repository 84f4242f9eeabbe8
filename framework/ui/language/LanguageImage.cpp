/*
 * Puts a language key's picture on this object's image. OnStart finds the image, subscribes to the
 * language event and fills the image for the first time; later events run the same SetData.
 */
#include "framework/ui/language/LanguageImage.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/language/LanguageManager.h"

namespace KorvelFramework
{

void LanguageImage::OnStart()
{
    _image = GetSceneObject().GetComponent<engine::UiImage>();
    languageChanged = engine::Subscription(LanguageManager::Instance().ChangeLanguageAction, [this] { OnChangeLanguage(); });
    SetData();
}

// The handler captures this, so the subscription must end with the component.
void LanguageImage::OnDestroy() { languageChanged.Reset(); }

void LanguageImage::SetData()
{
    if (!_image.IsAlive())
    {
        Utility::Debug::LogSDK("LanguageImage.SetData.error Image = null");
        return;
    }
    // Passing false selects the game's picture folder, not the SDK's.
    std::shared_ptr<engine::Sprite> sprite = LanguageManager::Instance().GetSprite(_key, false);
    if (!sprite)
    {
        Utility::Debug::LogSDK("LanguageImage.SetData.error sp = null");
        return;
    }
    _image->SetSprite(std::move(sprite));
    // Must follow SetSprite, because the native size comes from the new sprite.
    if (_nativeSize)
        _image->SetNativeSize();
}

void LanguageImage::ReadFields(LanguageImage& component, base::FieldReader& fields)
{
    component._key = fields.String("key", "");
    component._nativeSize = fields.Bool("nativeSize", true);
}

} // namespace KorvelFramework
