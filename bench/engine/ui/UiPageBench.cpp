/*
 * Measures a store-like page at each stage of its frame: layout, filling the draw lists (still and
 * scrolling), one hit test, and a whole world tick. Every benchmark constructs its own page before
 * the timed loop; the constructor builds the object tree, fetches the world's UI system and fills
 * the draw lists once, so first-use costs stay out of the figures. The loops then drive that
 * system or the world directly through the pointers the page keeps.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace
{
using namespace engine;

// Returns the rectangle rather than the object, so callers can go on to its scene object and add
// components. When the anchors span the parent, the size is a difference from the parent's: -240
// means 240 narrower.
UiRect* Element(World& world, const std::string& name, SceneObject* parent, const glm::vec2& min,
                const glm::vec2& max, const glm::vec2& position, const glm::vec2& size)
{
    auto* rect = world.CreateObject(name, parent)->AddComponent<UiRect>();
    rect->SetAnchors(min, max);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A store-like page of 200 elements: a header with a title and a coin counter, and a scrolling
// list of 39 rows (a background, an icon, a name, a price and a button each), 15 of them in view.
struct Page
{
    Page()
    {
        // The screen matches the scaler's reference resolution, so one layout unit is one pixel
        // and the positions below can be read as pixels.
        Device::SetScreenSize(1080, 1920);
        SceneObject* root = world.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        SceneObject* header =
            &Element(world, "Header", root, {0, 1}, {1, 1}, {0, -100}, {0, 200})->GetSceneObject();
        header->AddComponent<UiImage>()->color = {0.27f, 0.34f, 0.61f, 1.0f};
        title = Element(world, "Title", header, {0, 0}, {1, 1}, {0, 0}, {0, 0})
                    ->GetSceneObject()
                    .AddComponent<Label>();
        // Chinese and Latin text are mixed here and in the rows, so glyphs of both scripts are
        // exercised.
        title->SetText("商店 Store");
        title->fontSize = 64;
        title->alignment = Label::Alignment::MiddleCenter;
        coins = Element(world, "Coins", header, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {240, 80})
                    ->GetSceneObject()
                    .AddComponent<Label>();
        coins->SetText("12345");

        // Leaves out the 200 units of the header: the height is reduced by 200 and the centre
        // lowered by 100.
        UiRect* view = Element(world, "List", root, {0, 0}, {1, 1}, {0, -100}, {0, -200});
        view->GetSceneObject().AddComponent<UiImage>()->color = {0.1f, 0.1f, 0.1f, 1.0f};
        view->GetSceneObject().AddComponent<RectMask>();
        scroll = view->GetSceneObject().AddComponent<ScrollView>();
        // 39 rows at a pitch of 110 make the content 4,290 high, more than twice the view, so
        // there is room to scroll.
        content =
            Element(world, "Content", &view->GetSceneObject(), {0, 1}, {1, 1}, {0, 0}, {0, 39 * 110.0f});
        // With the pivot on the top edge the content hangs from the top of the view, and its y
        // position serves as the scroll offset.
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        for (int i = 0; i < 39; ++i)
        {
            // Rows are 100 high in a pitch of 110, leaving gaps of 10. Row 0 is centred at -55,
            // row 38 at -4,235, which ends just inside the content.
            SceneObject* row = &Element(world, "Row" + std::to_string(i), &content->GetSceneObject(), {0, 1},
                                        {1, 1}, {0, -55.0f - 110.0f * static_cast<float>(i)}, {-40, 100})
                                    ->GetSceneObject();
            row->AddComponent<UiImage>()->color = {1, 1, 1, 0.9f};
            auto* icon = Element(world, "Icon", row, {0, 0.5f}, {0, 0.5f}, {60, 0}, {80, 80})
                             ->GetSceneObject()
                             .AddComponent<UiImage>();
            icon->type = UiImage::Type::Filled;
            icon->fillMethod = FillGeometry::Method::Radial360;
            // Gives each icon a different partial fill, from 0.10 in row 0 to 0.86 in row 38, so
            // none is a full rectangle.
            icon->SetFillAmount(0.1f + 0.02f * static_cast<float>(i));
            auto* name = Element(world, "Name", row, {0, 0}, {1, 1}, {120, 0}, {-240, 0})
                             ->GetSceneObject()
                             .AddComponent<Label>();
            name->SetText(i % 2 ? "等级 " + std::to_string(i) : "Hole skin " + std::to_string(i));
            name->fontSize = 36;
            name->alignment = Label::Alignment::MiddleLeft;
            SceneObject* buy =
                &Element(world, "Buy", row, {1, 0.5f}, {1, 0.5f}, {-100, 0}, {160, 70})->GetSceneObject();
            buy->AddComponent<UiImage>()->color = {0.2f, 0.7f, 0.3f, 1.0f};
            buy->AddComponent<Button>();
            auto* price = Element(world, "Price", buy, {0, 0}, {1, 1}, {0, 0}, {0, 0})
                              ->GetSceneObject()
                              .AddComponent<Label>();
            price->SetText("获取 " + std::to_string(100 * i));
            price->fontSize = 30;
            price->alignment = Label::Alignment::MiddleCenter;
        }
        // Fetched after the tree is complete, so this first build covers every element.
        system = &UiSystem::Of(world);
        system->BuildDrawLists(); // glyphs rasterised once, as after the page's first frame
    }

    World world;
    // This pointer and those below refer to things belonging to the world above and do not own
    // them; they are good only while the page lives.
    UiSystem* system;
    Label* title;
    Label* coins;
    ScrollView* scroll;
    UiRect* content;
};

// Laying out the whole page (the frame end does this every frame).
void BM_LayoutPage200(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        page.system->Layout();
    // 39 rows of five elements make 195; the header, title, coins, list and content bring it to
    // 200. The canvas itself is not counted.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutPage200);

// Layout and filling the draw lists of a page that does not change.
void BM_DrawPage200(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
    {
        // Building the draw lists is repeated although nothing was changed, which gives the
        // baseline for the scrolling case.
        page.system->BuildDrawLists();
        benchmark::DoNotOptimize(page.system->GetLayers().front()->list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DrawPage200);

// The same while the list scrolls and the coin counter changes every frame.
void BM_DrawPage200Scrolling(benchmark::State& state)
{
    Page page;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // Moves one unit per frame and jumps back to 0 after 1,999. That stays within the 2,570
        // units by which the content exceeds the 1,720 high view.
        page.content->SetAnchoredPosition({0, static_cast<float>(frame % 2000)});
        // Runs from 10000 to 10999, so the text differs from the previous frame but keeps five
        // digits and a steady amount of geometry.
        page.coins->SetText(std::to_string(10000 + frame % 1000));
        page.system->BuildDrawLists();
        benchmark::DoNotOptimize(page.system->GetLayers().front()->list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DrawPage200Scrolling);

// One hit test at a row's button (the pointer goes down).
void BM_RaycastPage200(benchmark::State& state)
{
    Page page;
    // x = 980 lies in the column of buttons: a row ends at 1,060, and a button 160 wide centred
    // 100 before that covers 880 to 1,040.
    for (auto _ : state)
        benchmark::DoNotOptimize(page.system->Raycast({980, 500}));
}
BENCHMARK(BM_RaycastPage200);

// A full frame of the world with the page on screen (components' late updates included).
void BM_WorldFramePage200(benchmark::State& state)
{
    Page page;
    // A fixed step of a sixtieth of a second keeps the simulated time the same in every iteration,
    // however long the tick really takes.
    for (auto _ : state)
        page.world.Tick(1.0 / 60.0);
}
BENCHMARK(BM_WorldFramePage200);
} // namespace
