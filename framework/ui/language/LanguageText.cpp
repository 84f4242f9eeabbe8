/*
 * Keeps a label showing the text of its key. OnStart looks up the label and subscribes before the
 * first SetData, and a language change runs SetData again on the same label.
 */
#include "framework/ui/language/LanguageText.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/language/LanguageManager.h"

namespace KorvelFramework
{

void LanguageText::OnStart()
{
    _text = GetSceneObject().GetComponent<engine::Label>();
    languageChanged = engine::Subscription(LanguageManager::Instance().ChangeLanguageAction, [this] { OnChangeLanguage(); });
    SetData();
}

void LanguageText::OnDestroy() { languageChanged.Reset(); }

void LanguageText::SetData()
{
    // Checked on each call, since a language change can arrive after the label is gone.
    if (!_text.IsAlive())
    {
        Utility::Debug::LogSDK("LanguageText.SetData.error Text = null");
        return;
    }
    _text->SetText(LanguageManager::Instance().GetText(_key));
}

void LanguageText::ReadFields(LanguageText& component, base::FieldReader& fields) { component._key = fields.String("key", ""); }

} // namespace KorvelFramework
