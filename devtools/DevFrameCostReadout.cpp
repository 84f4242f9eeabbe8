/*
 * Adds a line of frame timings under a dialog's list and keeps a measuring system in the world for
 * as long as that line needs it. AddTo shrinks the list, builds the label and calls Start, which
 * hands the world a DevFrameCost; OnUpdate then rewrites the label from it at intervals. Stop
 * removes the system, whether called directly or from OnDestroy, and a null `cost` marks the
 * stopped state throughout.
 */
#include "devtools/DevFrameCostReadout.h"

#include <cstdio>
#include <memory>

#include "devtools/DevFrameCost.h"
#include "devtools/DevPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace KorvelDevTools
{
namespace
{
// The list gives up a band at its bottom for the readout (canvas units of the dialog's template).
constexpr float BAND = 50.0f;
constexpr float LABEL_HEIGHT = 84.0f;
constexpr float FONT_SIZE = 28.0f;

// Replaces the first occurrence only; a text without the marker comes back unchanged, so a
// translation may leave one out.
std::string Replace(std::string text, const char* marker, const std::string& value)
{
    if (const std::size_t at = text.find(marker); at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(marker), value);
    return text;
}

std::string Milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
} // namespace

DevFrameCostReadout* DevFrameCostReadout::AddTo(engine::SceneObject& dialog)
{
    if (engine::SceneObject* existing = dialog.FindChild(OBJECT))
        if (auto* readout = existing->GetComponent<DevFrameCostReadout>())
            return readout;
    // Looked up before anything is changed, so a dialog without a list is left as it was.
    engine::SceneObject* list = dialog.FindChild("ScrollView");
    engine::UiRect* listRect = list != nullptr ? list->GetComponent<engine::UiRect>() : nullptr;
    if (listRect == nullptr)
        return nullptr;
    // The list's bottom edge moves up by the band; its top stays where it was.
    const glm::vec2 listSize = listRect->GetSizeDelta();
    const glm::vec2 listPosition = listRect->GetAnchoredPosition();
    listRect->SetSizeDelta({listSize.x, listSize.y - BAND});
    // Changing the height moves both edges around the pivot, and this shift puts the top back.
    // With pivot 0.5 the list loses 50 in height, 25 at each edge, and moves up 25: the top stays
    // and the bottom rises by 50.
    listRect->SetAnchoredPosition({listPosition.x, listPosition.y + BAND * (1.0f - listRect->GetPivot().y)});
    // Computed from the old position and size. For position 0, pivot 0.5 and height 600 the bottom
    // was at -300 and is now at -250.
    const float listBottom = listPosition.y + BAND - listRect->GetPivot().y * listSize.y;

    engine::SceneObject* object = engine::SceneObject::Create(OBJECT, &dialog);
    auto* rect = object->AddComponent<engine::UiRect>();
    // Sharing the list's anchors lets listBottom serve directly as a position for this rectangle,
    // whose pivot is its top edge.
    rect->SetAnchors(listRect->GetAnchorMin(), listRect->GetAnchorMax());
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({listSize.x, LABEL_HEIGHT});
    rect->SetAnchoredPosition({listPosition.x, listBottom - 4.0f});
    auto* label = object->AddComponent<engine::Label>();
    label->fontSize = FONT_SIZE;
    label->alignment = engine::Label::Alignment::MiddleCenter;
    label->color = glm::vec4(0.85f, 0.92f, 1.0f, 1.0f);
    auto* readout = object->AddComponent<DevFrameCostReadout>();
    // Must precede the first Text call to attach the measurements; the label then begins with 0
    // frames and 0.00 ms.
    readout->Start(dialog.GetWorld());
    label->SetText(readout->Text());
    return readout;
}

void DevFrameCostReadout::Start(engine::World& into)
{
    world = &into;
    // The world owns the system; `cost` only points to it and has to be cleared when the system is
    // removed.
    cost = world->AddSystem(std::make_unique<DevFrameCost>());
}

void DevFrameCostReadout::Stop()
{
    // Lets Stop run twice, as when the dialog is destroyed after an explicit Stop.
    if (world != nullptr && cost != nullptr)
        world->RemoveSystem(cost);
    cost = nullptr;
}

std::string DevFrameCostReadout::Text() const
{
    std::string text = DevPanel::Text("dev_ListView_Cost", "Frame cost, last {0} frames: mean {1} ms, max {2} ms");
    const std::size_t frames = cost != nullptr ? cost->Count() : 0;
    text = Replace(text, "{0}", std::to_string(frames));
    text = Replace(text, "{1}", Milliseconds(cost != nullptr ? cost->MeanMs() : 0.0));
    return Replace(text, "{2}", Milliseconds(cost != nullptr ? cost->MaxMs() : 0.0));
}

void DevFrameCostReadout::OnUpdate()
{
    // The counter advances only while measuring, and the text is rebuilt on every tenth update.
    if (cost == nullptr || ++framesSinceText < REFRESH_FRAMES)
        return;
    framesSinceText = 0;
    if (auto* label = GetSceneObject().GetComponent<engine::Label>())
        label->SetText(Text());
}

void DevFrameCostReadout::OnDestroy() { Stop(); }

} // namespace KorvelDevTools
