#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace base
{
class FieldReader;
} // namespace base

namespace game
{

/// Gives the label on its object the text of a key from the game's texts, and again whenever the
/// language changes. Templates use it for every fixed caption ("menu_store").
class LocalizedText : public engine::Component
{
public:
    /// The text key.
    std::string key;

    /// Writes the current language's text into the label.
    void Refresh();

    /// Reads "key".
    static void ReadFields(LocalizedText& text, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    engine::Subscription languageSubscription;
};

} // namespace game
