#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Label;
} // namespace engine

namespace KorvelFramework
{

/// Shows the text of a language key on the rich label of its object, and again after every language change.
/// A key the tables lack shows the key itself. Template fields: "key".
class LanguageMeshText : public engine::Component
{
public:
    std::string _key;

    /// Sets the label's text from the key (logs "LanguageText.SetData.error Text = null" without a label).
    void SetData();
    /// Subscribed to LanguageManager::ChangeLanguageAction.
    void OnChangeLanguage() { SetData(); }

    static void ReadFields(LanguageMeshText& component, base::FieldReader& fields);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Label> _text;
    engine::Subscription languageChanged;
};

} // namespace KorvelFramework
