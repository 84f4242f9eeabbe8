// A list view of 10,000 rows scrolled for 600 frames: the cost of a whole frame (the list's recycling,
// the cells' labels, the layout and draw lists of the canvas) and the number of row objects alive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "framework/ui/list/TableView.h"
#include "framework/ui/list/TableViewCell.h"

namespace
{
// ROWS is the length of the data and FRAMES the number of ticks in one benchmark iteration;
// frame_us below divides by the latter.
constexpr int ROWS = 10000;
constexpr int FRAMES = 600;

/// A row with its number on a label, as the developer panels' lists show.
class RowCell : public KorvelFramework::TableViewCell
{
public:
    using TableViewCell::SetData;
    // The data must hold an int, as the rows passed to the list do; any other type makes any_cast
    // throw. A cell without a label is left alone. The using declaration keeps base overloads of
    // SetData visible, which this override would otherwise hide.
    void SetData(const std::any& data) override
    {
        if (auto* label = GetSceneObject().GetComponent<engine::Label>())
            label->SetText("Row " + std::to_string(std::any_cast<int>(data)));
    }
};

// The process id in the folder name keeps runs in parallel apart. The stream is a temporary, so
// the file is closed and complete before the path is returned. The caller removes the folder.
std::string WriteCellTemplate()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fwui-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Cells");
    std::ofstream(folder / "Cells" / "Row.json") << R"({"name": "Row", "components": [
        {"type": "UiRect", "size": [640, 96]}, {"type": "Label", "fontSize": 40, "alignment": "MiddleCenter"},
        {"type": "RowCell"}]})";
    return folder.string();
}

// pixelsPerFrame: how far the list moves each frame (a slow drag, a fling).
void BM_TableViewScroll(benchmark::State& state)
{
    base::Log::SetEnabled(false);
    engine::RegisterUiComponents();
    KorvelFramework::RegisterFrameworkUiComponents();
    // The name must equal the "type" in the template's JSON, and it is registered before the
    // template is loaded.
    engine::ComponentRegistry::Register("RowCell", [](base::FieldReader&) -> std::unique_ptr<engine::Component> {
        return std::make_unique<RowCell>();
    });
    const std::string folder = WriteCellTemplate();
    engine::Paths::SetDataPath(folder);
    // The function runs again for each argument with a freshly written folder, so nothing cached
    // from an earlier run should be used.
    engine::Resources::ClearCache();
    engine::Device::SetScreenSize(720, 1280);
    const float perFrame = static_cast<float>(state.range(0));

    engine::World world;
    engine::UiSystem::Of(world);
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {720.0f, 1280.0f};
    engine::SceneObject* viewObject = engine::SceneObject::Create("List", canvas);
    viewObject->AddComponent<engine::UiRect>()->SetSizeDelta({700.0f, 1100.0f});
    engine::SceneObject* content = engine::SceneObject::Create("Content", viewObject);
    auto* contentRect = content->AddComponent<engine::UiRect>();
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    auto* scroll = viewObject->AddComponent<engine::ScrollView>();
    scroll->SetContent(contentRect);
    scroll->movement = engine::ScrollView::Movement::Clamped;
    auto* list = viewObject->AddComponent<KorvelFramework::TableView>();
    list->cellTemplate = engine::Resources::LoadTemplate("Cells/Row");
    list->spacingY = 8.0f;
    std::vector<int> rows(ROWS);
    for (int i = 0; i < ROWS; ++i)
        rows[static_cast<std::size_t>(i)] = i;
    // The list gets its data and a first tick before the timing starts, which leaves the initial
    // creation of cells out of the figures.
    list->SetData(rows);
    world.Tick(1.0 / 60.0);

    std::size_t mostCells = 0;
    float offset = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < FRAMES; ++frame)
        {
            // The offset carries over between iterations, each of which scrolls 7,200 at 12 per
            // frame or 144,000 at 240. It returns to the top once the end of the content would
            // pass the 1,100 high view.
            offset += perFrame;
            if (offset > list->GetContentHeight() - 1100.0f)
                offset = 0.0f;
            contentRect->SetAnchoredPosition({0.0f, offset});
            world.Tick(1.0 / 60.0);
            // Keeps the peak, not the last value, so a brief rise in row objects during a fast
            // scroll still shows.
            mostCells = std::max(mostCells, list->GetCellObjectCount());
        }
    }
    // The rate would be frames per second; inverting it gives the time per frame, in seconds,
    // which the console shows with a unit prefix.
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["row_objects"] = static_cast<double>(mostCells);
    state.counters["rows"] = ROWS;
    std::filesystem::remove_all(folder);
}
} // namespace

// With rows 96 high and 8 apart, 12 per frame brings in a new row about every ninth frame, while
// 240 passes more than two rows each frame and so recycles constantly.
BENCHMARK(BM_TableViewScroll)->Arg(12)->Arg(240)->Unit(benchmark::kMillisecond);
