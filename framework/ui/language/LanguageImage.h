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
class UiImage;
} // namespace engine

namespace KorvelFramework
{

/// Shows the game's picture of a language key on the image of its object, and again after every
/// language change; a missing picture keeps the old one. Template fields: "key", "nativeSize" (true:
/// the image takes the picture's own size).
class LanguageImage : public engine::Component
{
public:
    std::string _key;
    bool _nativeSize = true;

    /// Sets the picture from the key.
    void SetData();
    /// Subscribed to LanguageManager::ChangeLanguageAction.
    void OnChangeLanguage() { SetData(); }

    static void ReadFields(LanguageImage& component, base::FieldReader& fields);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::UiImage> _image;
    engine::Subscription languageChanged;
};

} // namespace KorvelFramework
