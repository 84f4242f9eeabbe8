#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/ui/dialog/Dialog.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class SceneObject;
}

namespace KorvelDevTools
{

/// One developer panel on screen (template "DevPanels/DevPanel", opened with the panel's id as its
/// parameter): a title, a grid of buttons named after the calls under "Buttons", the output pane (a
/// list view under "Output") and "CloseBtn". Its object is renamed "Dev" + id so that scripts tap
/// "DialogCanvas/DevSDK/Buttons/Reward".
class DevPanel : public KorvelFramework::Dialog
{
public:
    static constexpr const char* BUTTON_TEMPLATE = "DevPanels/DevButton";
    /// The text field a panel with an input hint shows above its buttons (object "Buttons/Code").
    static constexpr const char* INPUT_TEMPLATE = "DevPanels/DevCodeInput";
    static constexpr int COLUMNS = 3;
    /// Side of a picture of the panel's row (canvas units).
    static constexpr float PICTURE_SIZE = 112.0f;
    /// Height of the caption under each picture.
    static constexpr float CAPTION_HEIGHT = 36.0f;

    void Init(const std::any& param) override;
    /// The last panel to go gives the game its banner back, if the panels hid it.
    void OnDestroy() override;
    const std::string& PanelId() const { return panelId; }
    /// A panel's title ("dev_<panel>") or a button's label ("dev_<panel>_<call>") in the current
    /// language; the catalogue's English text when the table has no such key.
    static std::string Text(const std::string& key, const std::string& english);

    static void ReadFields(DevPanel& panel, base::FieldReader& fields);

private:
    void BuildButtons();
    /// Adds the panel's text field across the first row; the number of rows it takes.
    int BuildInput(engine::SceneObject& area, float width, float height);
    /// Adds the row of pictures below the buttons, `top` down from the area's top edge.
    void BuildPictures(engine::SceneObject& area, int count, float top);
    void RefreshOutput();
    void RefreshPictures();
    /// Writes the title and button labels in the current language.
    void ApplyLanguage();

    std::string panelId;
    engine::Subscription outputSubscription;
    engine::Subscription languageSubscription;
};

} // namespace KorvelDevTools
