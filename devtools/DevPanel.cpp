/*
 * Turns a DevPanelDef into a dialog: a button grid, an optional text field, an optional row of
 * pictures and an output list. Init builds the objects first, then writes their texts and fills
 * the output, since the later steps find objects by the names the earlier ones gave them. A button
 * press goes to DevPanels by panel id and call id; what the call writes comes back through the
 * outputChanged event, on which the panel reads its lines and pictures again. A language change
 * rewrites the labels without rebuilding anything.
 */
#include "devtools/DevPanel.h"

#include <algorithm>

#include "base/FieldReader.h"
#include "devtools/DevPanels.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRect.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/list/TableView.h"
#include "sdk/core/KVSDKManager.h"

namespace KorvelDevTools
{

void DevPanel::Init(const std::any& param)
{
    Dialog::Init(param);
    // The pointer form of any_cast gives null instead of throwing, so an empty parameter opens the
    // list panel. So does a string literal, which std::any stores as const char*, not std::string.
    const std::string* id = std::any_cast<std::string>(&param);
    panelId = id != nullptr ? *id : DevPanels::LIST;
    GetSceneObject().SetName("Dev" + panelId);
    const DevPanelDef* panel = DevPanels::Instance().Find(panelId);
    // Added before the output subscription exists; the RefreshOutput call further down is what
    // shows it.
    if (panel != nullptr && !panel->missing.empty())
        DevPanels::Instance().AddLine(panelId, "missing service: " + panel->missing);
    BuildButtons();
    ApplyLanguage();
    languageSubscription = engine::Subscription(KorvelFramework::LanguageManager::Instance().ChangeLanguageAction,
                                                [this] { ApplyLanguage(); });
    // The event is raised with the id of the panel that changed, so each open panel skips the
    // others' output.
    outputSubscription = engine::Subscription(DevPanels::Instance().outputChanged, [this](const std::string& changed) {
        if (changed == panelId)
            RefreshOutput();
    });
    RefreshOutput();
    DevPanels::Instance().PanelOpened(*this);
}

void DevPanel::OnDestroy()
{
    // Existing() may be null when the service has already gone, and then there is nobody to tell.
    // The call comes before the base class takes the dialog down.
    if (DevPanels* panels = DevPanels::Existing())
        panels->PanelClosed(*this);
    Dialog::OnDestroy();
}

void DevPanel::BuildButtons()
{
    const DevPanelDef* panel = DevPanels::Instance().Find(panelId);
    engine::SceneObject* area = GetSceneObject().FindChild("Buttons");
    const std::shared_ptr<const engine::ObjectTemplate> button = engine::Resources::LoadTemplate(BUTTON_TEMPLATE);
    if (panel == nullptr || area == nullptr || !button)
        return;
    const engine::UiRect* areaRect = area->GetComponent<engine::UiRect>();
    // The fallback size stands in for an area without a UiRect, so the sizes below can still be
    // worked out.
    const glm::vec2 size = areaRect != nullptr ? areaRect->GetSize() : glm::vec2(820.0f, 560.0f);
    constexpr float GAP = 12.0f;
    const int count = static_cast<int>(panel->calls.size());
    const int inputRows = panel->inputHint.empty() ? 0 : 1;
    // Rounds the button rows up and adds the text field's row: 10 calls in 3 columns give (10 + 2)
    // / 3 = 4 rows, and 3 calls with a field give 1 + 1 = 2. The minimum of 1 keeps the height
    // from being divided by zero for a panel without calls.
    const int rows = std::max(1, (count + COLUMNS - 1) / COLUMNS + inputRows);
    const float width = (size.x - GAP * (COLUMNS - 1)) / COLUMNS;
    // Buttons are at most 92 high and shrink when rows run out of space: in an area 560 high, 5
    // rows keep 92, while 6 rows get (560 - 60) / 6 = 83.3.
    const float height = std::min(92.0f, (size.y - GAP * (rows - 1)) / rows);
    if (inputRows > 0)
        BuildInput(*area, size.x, height);
    for (int i = 0; i < count; ++i)
    {
        const DevCall& call = panel->calls[static_cast<std::size_t>(i)];
        engine::SceneObject* object = button->Instantiate(area);
        if (object == nullptr)
            continue;
        // ApplyLanguage finds the button again by this name, so call ids must be unique within a
        // panel and must not clash with "Code" or "Pictures".
        object->SetName(call.id);
        if (engine::UiRect* rect = object->GetComponent<engine::UiRect>())
        {
            // Anchored and pivoted at the area's top left, where y grows upwards, hence the
            // negative row offset. At 92 high and without a text field, button 4 sits in column 1,
            // row 1, at y = -104.
            rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rect->SetPivot({0.0f, 1.0f});
            rect->SetSizeDelta({width, height});
            rect->SetAnchoredPosition({(i % COLUMNS) * (width + GAP), -(i / COLUMNS + inputRows) * (height + GAP)});
        }
        // The buttons go with the panel, so their subscriptions need no undoing.
        if (engine::Button* pressed = object->GetComponent<engine::Button>())
            pressed->onClick.Subscribe([id = panelId, callId = call.id] { DevPanels::Instance().Press(id, callId); });
    }
    if (panel->pictures > 0)
        BuildPictures(*area, panel->pictures, ((count + COLUMNS - 1) / COLUMNS + inputRows) * (height + GAP));
}

void DevPanel::BuildPictures(engine::SceneObject& area, int count, float top)
{
    constexpr float GAP = 16.0f;
    engine::SceneObject* row = engine::SceneObject::Create("Pictures", &area);
    auto* rowRect = row->AddComponent<engine::UiRect>();
    rowRect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rowRect->SetPivot({0.0f, 1.0f});
    // Five pictures take 5 * 112 + 4 * 16 = 624 units across and 112 + 36 = 148 down.
    rowRect->SetSizeDelta({count * PICTURE_SIZE + (count - 1) * GAP, PICTURE_SIZE + CAPTION_HEIGHT});
    rowRect->SetAnchoredPosition({0.0f, -top});
    for (int i = 0; i < count; ++i)
    {
        // Slots are named "0", "1" and so on without a gap, because RefreshPictures counts up
        // until a name is not found.
        engine::SceneObject* slot = engine::SceneObject::Create(std::to_string(i), row);
        auto* rect = slot->AddComponent<engine::UiRect>();
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetSizeDelta({PICTURE_SIZE, PICTURE_SIZE});
        rect->SetAnchoredPosition({i * (PICTURE_SIZE + GAP), 0.0f});
        slot->AddComponent<engine::RawImage>()->raycastTarget = false;
        // The caption hangs below the picture, outside the slot's own square.
        engine::SceneObject* caption = engine::SceneObject::Create("Caption", slot);
        auto* captionRect = caption->AddComponent<engine::UiRect>();
        // The anchors span the slot's width and the size delta adds GAP to it: 112 + 16 = 128, the
        // distance from one slot to the next, so neighbouring captions meet without overlapping.
        captionRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        captionRect->SetPivot({0.5f, 1.0f});
        captionRect->SetSizeDelta({GAP, CAPTION_HEIGHT});
        captionRect->SetAnchoredPosition({0.0f, -4.0f});
        auto* label = caption->AddComponent<engine::Label>();
        label->fontSize = 26.0f;
        label->alignment = engine::Label::Alignment::UpperCenter;
        label->wrap = false;
    }
}

int DevPanel::BuildInput(engine::SceneObject& area, float width, float height)
{
    const std::shared_ptr<const engine::ObjectTemplate> input = engine::Resources::LoadTemplate(INPUT_TEMPLATE);
    engine::SceneObject* object = input ? input->Instantiate(&area) : nullptr;
    if (object == nullptr)
        return 0;
    // Both ApplyLanguage and the Redeem panel's lookup rely on this name.
    object->SetName("Code");
    if (engine::UiRect* rect = object->GetComponent<engine::UiRect>())
    {
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    return 1;
}

std::string DevPanel::Text(const std::string& key, const std::string& english)
{
    std::string text = KorvelFramework::LanguageManager::Instance().GetText(key);
    // A key without an entry comes back as the key itself, which is how a missing text is
    // recognised.
    return text == key ? english : text;
}

void DevPanel::ApplyLanguage()
{
    const DevPanelDef* panel = DevPanels::Instance().Find(panelId);
    if (engine::Label* title = GetCompoentWithPath<engine::Label>("Title"))
        title->SetText(panel != nullptr ? Text("dev_" + panelId, panel->title) : panelId);
    engine::SceneObject* area = GetSceneObject().FindChild("Buttons");
    if (panel == nullptr || area == nullptr)
        return;
    if (!panel->inputHint.empty())
        if (engine::SceneObject* hint = area->FindChild("Code/Placeholder"))
            if (engine::Label* label = hint->GetComponent<engine::Label>())
                label->SetText(Text("dev_" + panelId + "_Code", panel->inputHint));
    // On the list panel a call's id is a panel's id, so its button uses "dev_SDK", the same entry
    // as that panel's title. Elsewhere the panel's id goes in between, as in "dev_SDK_Reward".
    for (const DevCall& call : panel->calls)
        if (engine::SceneObject* button = area->FindChild(call.id))
            if (engine::Label* label = button->GetComponentInChildren<engine::Label>())
                label->SetText(Text(panelId == DevPanels::LIST ? "dev_" + call.id : "dev_" + panelId + "_" + call.id,
                                    call.label));
}

void DevPanel::RefreshOutput()
{
    KorvelFramework::TableView* list = GetCompoentWithPath<KorvelFramework::TableView>("Output");
    if (list == nullptr)
        return;
    const std::vector<std::string>& lines = DevPanels::Instance().Output(panelId);
    list->SetData(lines);
    // Scrolls to the newest line; without the check an empty output would ask for index -1.
    if (!lines.empty())
        list->JumpToIndex(static_cast<int>(lines.size()) - 1);
    RefreshPictures();
}

void DevPanel::RefreshPictures()
{
    engine::SceneObject* row = GetSceneObject().FindChild("Buttons/Pictures");
    if (row == nullptr)
        return;
    const std::vector<DevPanels::Picture>& pictures = DevPanels::Instance().Pictures(panelId);
    // Has no end condition of its own: the first index without a slot or image returns. With five
    // slots that is index 5.
    for (std::size_t i = 0;; ++i)
    {
        engine::SceneObject* slot = row->FindChild(std::to_string(i));
        engine::RawImage* image = slot != nullptr ? slot->GetComponent<engine::RawImage>() : nullptr;
        if (image == nullptr)
            return;
        // Slots beyond the pictures received get an empty Picture, which also clears what an
        // earlier press left in them.
        const DevPanels::Picture shown = i < pictures.size() ? pictures[i] : DevPanels::Picture{};
        const std::shared_ptr<engine::Texture>& picture = shown.texture;
        image->SetTexture(picture);
        if (engine::SceneObject* caption = slot->FindChild("Caption"))
            if (engine::Label* label = caption->GetComponent<engine::Label>())
                label->SetText(shown.caption);
        // An empty slot is a faint square, so the row's place reads as waiting for pictures.
        image->color = picture ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.12f);
    }
}

void DevPanel::ReadFields(DevPanel& panel, base::FieldReader& fields) { Dialog::ReadFields(panel, fields); }

} // namespace KorvelDevTools
