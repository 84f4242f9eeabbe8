/*
 * Shows a language key's text on this object's label. OnStart finds the label, subscribes to the
 * language event and sets the text for the first time; later events repeat only the last step.
 */
#include "framework/ui/language/LanguageMeshText.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/language/LanguageManager.h"

namespace KorvelFramework
{

void LanguageMeshText::OnStart()
{
    _text = GetSceneObject().GetComponent<engine::Label>();
    languageChanged = engine::Subscription(LanguageManager::Instance().ChangeLanguageAction, [this] { OnChangeLanguage(); });
    SetData();
}

// Ends the subscription, whose handler captures this and must not run after destruction.
void LanguageMeshText::OnDestroy() { languageChanged.Reset(); }

void LanguageMeshText::SetData()
{
    if (!_text.IsAlive())
    {
        Utility::Debug::LogSDK("LanguageText.SetData.error Text = null");
        return;
    }
    _text->SetText(LanguageManager::Instance().GetText(_key));
}

void LanguageMeshText::ReadFields(LanguageMeshText& component, base::FieldReader& fields) { component._key = fields.String("key", ""); }

} // namespace KorvelFramework
