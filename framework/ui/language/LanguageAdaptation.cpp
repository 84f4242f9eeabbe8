/*
 * Replaces the label's text once, at creation, so a later change of the setting does not reach
 * existing labels.
 */
#include "framework/ui/language/LanguageAdaptation.h"

#include "base/FieldReader.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

namespace KorvelFramework
{

void LanguageAdaptation::OnCreate()
{
    meshLabel = GetSceneObject().GetComponent<engine::Label>();
    // Any nonzero value counts as on; an unset preference defaults to 0.
    if (meshLabel && engine::Preferences::GetInt(IS_CHINESE_KEY, 0) != 0)
        meshLabel->SetText(chineseText);
}

void LanguageAdaptation::ReadFields(LanguageAdaptation& component, base::FieldReader& fields)
{
    component.chineseText = fields.String("chineseText", "");
}

} // namespace KorvelFramework
