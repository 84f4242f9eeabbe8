/*
 * Puts the text of a stored key into the label beside it, at creation and again on each language
 * callback.
 */
#include "game/records/LocalizedText.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/records/GameTexts.h"

namespace game
{

void LocalizedText::ReadFields(LocalizedText& text, base::FieldReader& fields)
{
    text.key = fields.RequiredString("key");
}

void LocalizedText::OnCreate()
{
    Refresh();
    // The callback captures this, so it must not outlive the component.
    languageSubscription = GameTexts::FollowLanguage([this] { Refresh(); });
}

void LocalizedText::Refresh()
{
    if (auto* label = GetSceneObject().GetComponent<engine::Label>())
    {
        label->SetText(GameTexts::Get(key));
    }
}

} // namespace game
