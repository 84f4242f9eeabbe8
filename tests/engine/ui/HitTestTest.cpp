/*
 * Tests UI pointer handling in two stages: which graphic Raycast picks at a point, given sibling
 * order, canvases, groups and masks, and then what presses, releases, drags and scripted taps do
 * to buttons, triggers and scroll views. Each test builds its own UiScene and compares element
 * names, counters or log text. PointerDown and PointerUp act on a raw position, while Tap, Press
 * and Drag find their element by path, and Tap and Press refuse with a log message when it cannot
 * be reached. Subscriptions are declared after the scene and after the counters they write to, so
 * they are destroyed first.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiPointerTrigger.h"

namespace engine::test
{
namespace
{
// Half of 1080 × 1920. Boxes placed at offset {0, 0} are expected to cover this point, so most
// tests probe it.
const glm::vec2 CENTRE(540, 960);

UiGraphic* HitAt(UiScene& scene, const glm::vec2& position)
{
    return scene.system->Raycast(position);
}
// Gives a miss the name "nothing", so that a failed comparison prints readable text and no caller
// handles a null graphic.
std::string HitName(UiScene& scene, const glm::vec2& position = CENTRE)
{
    UiGraphic* hit = HitAt(scene, position);
    return hit ? hit->GetSceneObject().GetName() : "nothing";
}

TEST(UiHitTest, LaterSiblingsAreOnTopUntilOneIsBroughtToTheFront)
{
    UiScene scene;
    UiImage* a = scene.Box("A");
    scene.Box("B");
    EXPECT_EQ(HitName(scene), "B");
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(HitName(scene), "A");
    // Children draw above their parent.
    scene.Box("Child", &a->GetSceneObject(), {0, 0}, {10, 10});
    EXPECT_EQ(HitName(scene), "Child");
}

TEST(UiHitTest, CanvasesStackBySortingOrderAndNestedCanvasesCanStepOut)
{
    UiScene scene;
    SceneObject* dialogs = scene.world.CreateObject("Dialogs");
    dialogs->AddComponent<Canvas>()->sortingOrder = 99;
    scene.Box("Dialog", dialogs);
    scene.Box("Page"); // on the first canvas, order 0, created earlier
    EXPECT_EQ(HitName(scene), "Dialog");

    // A canvas inside the page with its own, higher order rises above the dialog canvas.
    UiImage* popup = scene.Box("Popup");
    popup->GetSceneObject().AddComponent<Canvas>()->sortingOrder = 100;
    EXPECT_EQ(HitName(scene), "Dialog"); // not overriding: drawn with the page
    popup->GetSceneObject().GetComponent<Canvas>()->overrideSorting = true;
    EXPECT_EQ(HitName(scene), "Popup");
}

// One way of taking the pointer away from the top box. The change also receives the scene, because
// some cases must add a new parent for the box.
struct PassCase
{
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(UiScene&, UiImage& top)> change;
};

class UiHitPassesThrough : public ::testing::TestWithParam<PassCase>
{
};

// In each case the box on top stops taking the pointer, and the one beneath gets it.
TEST_P(UiHitPassesThrough, ToTheElementBeneath)
{
    UiScene scene;
    scene.Box("Below", nullptr, {0, 0}, {400, 400});
    UiImage* top = scene.Box("Top", nullptr, {0, 0}, {400, 400});
    // Checked before the change too; otherwise a scene in which "Below" won from the start would
    // pass every case.
    ASSERT_EQ(HitName(scene), "Top");
    GetParam().change(scene, *top);
    EXPECT_EQ(HitName(scene), "Below");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiHitPassesThrough,
    ::testing::Values(
        PassCase{"NotARaycastTarget", [](UiScene&, UiImage& top) { top.raycastTarget = false; }},
        PassCase{"GraphicDisabled", [](UiScene&, UiImage& top) { top.SetEnabled(false); }},
        PassCase{"ObjectInactive", [](UiScene&, UiImage& top) { top.GetSceneObject().SetActive(false); }},
        PassCase{"GroupLetsRaysThrough", [](UiScene&, UiImage& top)
                 { top.GetSceneObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        PassCase{"GroupAboveLetsRaysThrough",
                 [](UiScene& scene, UiImage& top)
                 {
                     // The anchors stretch the holder over the whole canvas, and as the newest
                     // sibling it is above "Below". The box would therefore still be hit if the
                     // group on its parent had no effect.
                     UiRect* holder = scene.Element("Holder", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
                     holder->GetSceneObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
                     top.GetTransform().SetParent(&holder->GetTransform());
                 }},
        PassCase{"OwnCanvasSwitchedOff", [](UiScene&, UiImage& top)
                 { top.GetSceneObject().AddComponent<Canvas>()->SetEnabled(false); }},
        PassCase{"ClippedByAMask",
                 [](UiScene& scene, UiImage& top)
                 {
                     UiRect* mask = scene.Element("Mask", nullptr, {0, 0}, {0, 0}, {0, 0},
                                                  {100, 100}); // screen's corner
                     mask->GetSceneObject().AddComponent<RectMask>();
                     // The box has to stay over the centre while its parent changes. Had it moved
                     // to the corner with the mask, it would miss the point even without clipping.
                     top.GetTransform().SetParent(&mask->GetTransform(), true);
                 }},
        PassCase{"AlphaZeroStillBlocksSoMoveItAway",
                 [](UiScene&, UiImage& top)
                 {
                     top.color.a =
                         0.0f; // invisible but still a target: only moving it lets the pointer through
                     // The box is 400 wide, so moved by 1000 it spans x from 1340 to 1740 and no
                     // longer covers 540.
                     top.GetRect().SetAnchoredPosition({1000, 0});
                 }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(UiHitTest, TransparentImagesStillTakeThePointer)
{
    UiScene scene;
    scene.Box("Below");
    scene.Box("Glass")->color = glm::vec4(0.0f);
    EXPECT_EQ(HitName(scene), "Glass");
}

// Counts a button's clicks for as long as it lives. The handler captures this, so the object must
// stay where it was built: a copy would leave the handler counting on the old one. The count is
// declared first so that it is set before the handler exists.
struct Clicks
{
    int count = 0;
    Subscription subscription;
    explicit Clicks(Button& button) : subscription(button.onClick, [this] { ++count; }) {}
};

TEST(UiPointer, ButtonClicksOnlyWhenReleasedOverItWhileInteractable)
{
    UiScene scene;
    UiImage* image = scene.Box("Button", nullptr, {0, 0}, {200, 100});
    auto* button = image->GetSceneObject().AddComponent<Button>();
    Clicks clicks(*button);

    scene.system->PointerDown(0, CENTRE);
    EXPECT_TRUE(button->IsPressed());
    scene.system->PointerUp(0, CENTRE);
    EXPECT_EQ(clicks.count, 1);

    scene.system->PointerDown(0, CENTRE);
    // The button spans x 440 to 640 and y 910 to 1010, so this release lands outside. It must
    // clear the pressed state without counting as a click.
    scene.system->PointerUp(0, {10, 10}); // slid off before lifting
    EXPECT_EQ(clicks.count, 1);
    EXPECT_FALSE(button->IsPressed());

    button->interactable = false;
    scene.system->PointerDown(0, CENTRE);
    scene.system->PointerUp(0, CENTRE);
    EXPECT_EQ(clicks.count, 1);

    button->interactable = true;
    // The button's own flag is true again here, so the refusal comes from the group on the canvas
    // above it.
    scene.canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    scene.system->PointerDown(0, CENTRE);
    scene.system->PointerUp(0, CENTRE);
    EXPECT_EQ(clicks.count, 1);
}

TEST(UiPointer, LabelOnAButtonPassesTheTapToTheButton)
{
    UiScene scene;
    UiImage* image = scene.Box("Button", nullptr, {0, 0}, {200, 100});
    auto* button = image->GetSceneObject().AddComponent<Button>();
    UiRect* text = scene.Element("Text", &image->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = text->GetSceneObject().AddComponent<Label>();
    label->SetText("GET");
    label->raycastTarget = true; // even as a target it bubbles up to the button
    Clicks clicks(*button);
    // The label is stretched over the whole button and drawn above it, so it is the graphic under
    // the pointer in both taps. A tap aimed at the button must accept a hit on its child.
    EXPECT_TRUE(scene.system->Tap("Canvas/Button"));
    EXPECT_TRUE(scene.system->Tap("Canvas/Button/Text"));
    EXPECT_EQ(clicks.count, 2);
}

TEST(UiPointer, FullScreenMaskSwallowsTapsMeantForWhatIsBeneath)
{
    UiScene scene;
    auto* button = scene.Box("Button")->GetSceneObject().AddComponent<Button>();
    Clicks clicks(*button);
    UiRect* mask = scene.Element("Mask", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The mask is added after the button and so lies above it. Its half transparency does not
    // matter to the hit test.
    mask->GetSceneObject().AddComponent<UiImage>()->color = glm::vec4(0, 0, 0, 0.5f);
    auto* trigger = mask->GetSceneObject().AddComponent<UiPointerTrigger>();
    int maskTaps = 0;
    Subscription onMask(trigger->onPointerClick, [&](const UiPointerEvent&) { ++maskTaps; });

    base::LogCapture log;
    // Tap looks at what is on top first and refuses if the named element would not get the event.
    // The raw pointer calls below make no such check and deliver to the mask. The final count of 1
    // also shows that the refused tap sent the mask no click.
    EXPECT_FALSE(scene.system->Tap("Canvas/Button"));
    EXPECT_TRUE(log.Contains("\"Canvas/Button\" is not hittable"));
    EXPECT_TRUE(log.Contains("\"Canvas/Mask\" is on top"));
    scene.system->PointerDown(0, CENTRE);
    scene.system->PointerUp(0, CENTRE);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(maskTaps, 1);
}

TEST(UiPointer, PageTakesPressAndReleaseAnywhere)
{
    UiScene scene;
    UiRect* page = scene.Element("Finish", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    page->GetSceneObject().AddComponent<UiImage>()->color = glm::vec4(0.0f);
    auto* trigger = page->GetSceneObject().AddComponent<UiPointerTrigger>();
    std::vector<std::string> journal;
    Subscription down(trigger->onPointerDown, [&](const UiPointerEvent&) { journal.push_back("down"); });
    Subscription up(trigger->onPointerUp, [&](const UiPointerEvent&) { journal.push_back("up"); });

    EXPECT_TRUE(scene.system->Press("Canvas/Finish"));
    // Press leaves its pointer down until Release, under id 1000, which keeps it apart from
    // pointer 3 used below.
    EXPECT_TRUE(scene.system->IsPointerDown(1000));
    EXPECT_EQ(scene.system->GetPressTarget(1000), &page->GetSceneObject());
    EXPECT_TRUE(scene.system->Release());
    scene.system->PointerDown(3, {50, 1800});
    scene.system->PointerMove(3, {900, 100});
    scene.system->PointerUp(3, {5000, 5000}); // lifted off the screen: the page still hears it
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "down", "up"}));
    base::LogCapture log;
    // The earlier Release already ended the scripted press, so a second one has nothing to lift
    // and must report that.
    EXPECT_FALSE(scene.system->Release());
    EXPECT_TRUE(log.Contains("nothing is pressed"));
}

TEST(UiPointer, ScriptedTapsRefuseMissingAndHiddenElements)
{
    UiScene scene;
    scene.Box("Hidden")->GetSceneObject().SetActive(false);
    // This element is active but has no graphic, so a ray has nothing to hit. The three refusals
    // below each have a different cause: no such path, an inactive object, and nothing that takes
    // the pointer.
    scene.Element("Bare");
    base::LogCapture log;
    EXPECT_FALSE(scene.system->Tap("Canvas/MainMenu/StoreButton"));
    EXPECT_TRUE(log.Contains("UiSystem.Tap: \"Canvas/MainMenu/StoreButton\" not found"));
    EXPECT_FALSE(scene.system->Press("Canvas/Hidden"));
    EXPECT_TRUE(log.Contains("\"Canvas/Hidden\" is not active"));
    EXPECT_FALSE(scene.system->Tap("Canvas/Bare"));
    EXPECT_TRUE(log.Contains("nothing takes pointer events there"));
}

TEST(UiPointer, DragInsideAScrollViewScrollsInsteadOfClicking)
{
    UiScene scene;
    UiRect* view = scene.Element("Scroll", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    view->GetSceneObject().AddComponent<UiImage>();
    auto* scroll = view->GetSceneObject().AddComponent<ScrollView>();
    // Anchored to the view's top edge with its pivot there too. At 4000 high it is taller than the
    // view, which leaves room to scroll.
    UiRect* content = scene.Element("Content", &view->GetSceneObject(), {0, 1}, {1, 1}, {0, 0}, {0, 4000});
    content->SetPivot({0.5f, 1});
    scroll->SetContent(content);
    auto* button = scene.Box("Item", &content->GetSceneObject(), {0, -960}, {400, 200})
                       ->GetSceneObject()
                       .AddComponent<Button>();
    Clicks clicks(*button);

    // The finger goes up 300 pixels in 8 moves; the drag starts at the first move past the
    // threshold (37.5 pixels in), and the content follows the rest of the way.
    EXPECT_TRUE(scene.system->Drag("Canvas/Scroll/Content/Item", {0, -300}));
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(button->IsPressed());
    // Each move is 300 / 8 = 37.5 pixels. The first only starts the drag, and the other seven
    // scroll 7 × 37.5 = 262.5.
    EXPECT_NEAR(content->GetAnchoredPosition().y, 262.5f, 1e-3f);
    // The item has moved with the content, so the tap must land at its present position. It also
    // shows that the finished drag does not suppress later clicks.
    EXPECT_TRUE(scene.system->Tap("Canvas/Scroll/Content/Item")); // a short tap still clicks
    EXPECT_EQ(clicks.count, 1);
}

TEST(UiPointer, InputLayerEventsArriveAtTheFrameBeginning)
{
    UiScene scene;
    auto* button = scene.Box("Button")->GetSceneObject().AddComponent<Button>();
    Clicks clicks(*button);
    // Input is static and outlives a single test, so events left by an earlier one are dropped
    // first.
    Input::Reset();
    // Press and release are both queued before the frame runs, so a tap that fits within one frame
    // must still click.
    Input::InjectPointerDown(PointerEvent::MOUSE_POINTER, CENTRE);
    Input::InjectPointerUp(PointerEvent::MOUSE_POINTER, CENTRE);
    scene.Frame();
    EXPECT_EQ(clicks.count, 1);
    Input::BeginFrame(); // the next frame has no events of its own
    scene.Frame();
    // A count still at 1 shows that the first frame's events are not handled twice.
    EXPECT_EQ(clicks.count, 1);
}

TEST(UiPointer, HandlerThatThrowsIsLoggedAndTheRestStillRun)
{
    UiScene scene;
    auto* trigger = scene.Box("Box")->GetSceneObject().AddComponent<UiPointerTrigger>();
    int after = 0;
    Subscription bad(trigger->onPointerClick,
                     [](const UiPointerEvent&) { throw std::runtime_error("boom"); });
    Subscription good(trigger->onPointerClick, [&](const UiPointerEvent&) { ++after; });
    base::LogCapture log;
    // The tap succeeds although a handler throws: the exception stays inside the dispatch, its
    // text goes to the log, and the other handler still counts its click.
    EXPECT_TRUE(scene.system->Tap("Canvas/Box"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

} // namespace
} // namespace engine::test
