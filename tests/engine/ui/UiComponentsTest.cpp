/*
 * Checks that UI pages written as JSON become working scene objects. Text is parsed into an
 * ObjectTemplate, Instantiate creates the objects and components, and the tests then compare
 * fields and references with the JSON. The component types have to be registered first, and a
 * World has to exist before instantiation. The good page is also ticked, measured and tapped; the
 * broken one shows that bad fields parse without error and are reported in the log when the
 * template is instantiated.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "base/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiComponents.h"

namespace engine::test
{
namespace
{
// References between components are written as names of child objects: the ScrollView's "Content"
// and "Bar" are children of List, the Scrollbar's "Handle" is a child of Bar, and the InputField's
// "Text" a child of NameInput. Renaming an object means changing the strings that point to it, and
// the paths in the test below.
const char* PAGE = R"({
  "name": "Canvas",
  "components": [
    {"type": "Canvas", "sortingOrder": 3},
    {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "match": 1}
  ],
  "children": [
    {"name": "MainMenu", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "CanvasGroup", "alpha": 0.5}],
     "children": [
        {"name": "StoreButton", "components": [
            {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "anchoredPosition": [-40, 40], "size": [240, 120]},
            {"type": "Image", "color": "#FF8800", "imageType": "Sliced"},
            {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
         "children": [
            {"name": "Text", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                {"type": "Label", "text": "获取", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FFFFFF"}]}]},
        {"name": "Progress", "components": [
            {"type": "UiRect", "size": [600, 40]},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.25}]},
        {"name": "List", "components": [
            {"type": "UiRect", "size": [800, 1000]},
            {"type": "RectMask"},
            {"type": "ScrollView", "content": "Content", "verticalScrollbar": "Bar", "movement": "Clamped"}],
         "children": [
            {"name": "Content", "components": [
                {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 2400]},
                {"type": "GridLayout", "cellSize": [280, 280], "spacing": [40, 40], "padding": [0, 0, 20, 20],
                 "constraint": "FixedColumnCount", "constraintCount": 3}]},
            {"name": "Bar", "components": [
                {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 1], "size": [20, 0]},
                {"type": "Scrollbar", "handle": "Handle"}],
             "children": [{"name": "Handle", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]},
        {"name": "NameInput", "components": [
            {"type": "UiRect", "size": [600, 100]},
            {"type": "Image"},
            {"type": "InputField", "textLabel": "Text", "contentType": "Alphanumeric", "characterLimit": 18}],
         "children": [{"name": "Text", "components": [{"type": "UiRect"}, {"type": "Label"}]}]},
        {"name": "Mask", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "PointerTrigger"}]}]}
  ]
})";

TEST(UiComponents, TemplatesBuildAPageWithItsFieldsAndReferences)
{
    // Called in both tests so that either can run alone; repeated registration in one process must
    // therefore work.
    RegisterUiComponents();
    // The width matches the reference of 1080 exactly while the height is 1.25 times 1920. The two
    // ratios differ, so the scale factor shows which one the "match" value selected.
    Device::SetScreenSize(1080, 2400);
    World world;
    const auto built = ObjectTemplate::FromJson(nlohmann::ordered_json::parse(PAGE), "Test/Page");
    ASSERT_TRUE(built.Ok()) << built.error;
    const auto page = *built.value;
    // Capturing starts after parsing, so only what Instantiate logs is judged.
    base::LogCapture log;
    SceneObject* root = page->Instantiate(nullptr);
    ASSERT_NE(root, nullptr);
    // The message after << is evaluated only when the check fails, that is when there is at least
    // one line, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_NEAR(canvas->GetScaleFactor(), 1.25f, 1e-5f); // matched to the height: 2400 / 1920

    SceneObject* button = root->FindChild("MainMenu/StoreButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<UiImage>()->type, UiImage::Type::Sliced);
    // Hex 88 is 136, hence 136/255 for green. The colour string has no alpha digits, and alpha
    // becomes 1.
    EXPECT_EQ(button->GetComponent<UiImage>()->color, glm::vec4(1.0f, 136.0f / 255.0f, 0.0f, 1.0f));
    // The JSON names no target graphic for the button; it falls back to the Image on the same
    // object.
    EXPECT_EQ(button->GetComponent<Button>()->GetTargetGraphic(), button->GetComponent<UiImage>());
    Label* label = root->FindChild("MainMenu/StoreButton/Text")->GetComponent<Label>();
    EXPECT_EQ(label->GetText(), "获取");
    EXPECT_EQ(label->alignment, Label::Alignment::MiddleCenter);
    EXPECT_EQ(root->FindChild("MainMenu")->GetComponent<CanvasGroup>()->alpha, 0.5f);

    auto* progress = root->FindChild("MainMenu/Progress")->GetComponent<UiImage>();
    EXPECT_EQ(progress->fillMethod, FillGeometry::Method::Radial360);
    EXPECT_EQ(progress->GetFillAmount(), 0.25f);

    auto* scroll = root->FindChild("MainMenu/List")->GetComponent<ScrollView>();
    // The name in the JSON must have turned into a pointer to the UiRect of that very child, not
    // merely to some rectangle.
    EXPECT_EQ(scroll->GetContent(), root->FindChild("MainMenu/List/Content")->GetComponent<UiRect>());
    EXPECT_EQ(scroll->GetVerticalScrollbar(),
              root->FindChild("MainMenu/List/Bar")->GetComponent<Scrollbar>());
    EXPECT_EQ(scroll->movement, ScrollView::Movement::Clamped);
    EXPECT_EQ(root->FindChild("MainMenu/List/Content")->GetComponent<GridLayout>()->padding,
              glm::vec4(0, 0, 20, 20));
    auto* field = root->FindChild("MainMenu/NameInput")->GetComponent<InputField>();
    // Several objects on the page are called "Text"; the field must find the one beneath itself,
    // not the label of the store button.
    EXPECT_EQ(field->GetTextLabel(), root->FindChild("MainMenu/NameInput/Text")->GetComponent<Label>());
    EXPECT_EQ(field->characterLimit, 18);

    // The page works as built: the store button sits at the bottom right, scaled by 1.25.
    world.Tick(1.0 / 60.0);
    UiSystem& system = UiSystem::Of(world);
    const glm::vec2 centre = system.GetScreenCenter(*button->GetComponent<UiRect>());
    // Anchor and pivot are both the bottom right corner, so the centre lies the margin plus half
    // the size away from it: 40 + 120 across and 40 + 60 up. Scaled by 1.25 that gives x = 1080 -
    // 200 = 880 and y = 2400 - 125 = 2275, with y counted downwards.
    EXPECT_NEAR(centre.x, 1080 - 1.25f * (40 + 120), 1e-3f);
    EXPECT_NEAR(centre.y, 2400 - 1.25f * (40 + 60), 1e-3f);
    int clicks = 0;
    // The subscription is declared after `clicks`, which its callback refers to, so it is gone
    // before the counter is.
    Subscription counted(button->GetComponent<Button>()->onClick, [&] { ++clicks; });
    // Mask is a later sibling with an Image and a PointerTrigger; it is switched off so that it
    // cannot take the tap meant for the button.
    root->FindChild("MainMenu/Mask")->SetActive(false);
    // Paths for the UI system begin with the root, "Canvas", whereas those given to FindChild
    // start below it.
    EXPECT_TRUE(system.Tap("Canvas/MainMenu/StoreButton"));
    EXPECT_EQ(clicks, 1);
}

TEST(UiComponents, BadFieldsAreReportedWithTheirPlace)
{
    RegisterUiComponents();
    World world;
    const auto built =
        ObjectTemplate::FromJson(nlohmann::ordered_json::parse(R"({"name": "Broken", "components": [
        {"type": "Label", "alignment": "Sideways"},
        {"type": "Image", "fillOrigin": 7},
        {"type": "ScrollView", "content": "Nowhere"}]})"),
                                 "Test/Broken");
    // Parsing succeeds in spite of three bad values: an unknown alignment, an origin outside 0 to
    // 3 and a path to nothing. They come to light only in Instantiate, which is why the log is
    // captured around that call.
    ASSERT_TRUE(built.Ok()) << built.error;
    const auto broken = *built.value;
    base::LogCapture log;
    SceneObject* object = broken->Instantiate(nullptr);
    // The place consists of the name given to FromJson, the component's index in the array and the
    // field, so the first Label is components[0].
    EXPECT_TRUE(log.Contains("Test/Broken: components[0].alignment: unknown value \"Sideways\" (expected one of UpperLeft"));
    EXPECT_TRUE(log.Contains("Test/Broken: components[1].fillOrigin: 7 must lie within [0, 3]"));
    // A failed reference is reported by object name and path instead of by component index.
    EXPECT_TRUE(log.Contains("Broken: no scroll content at \"Nowhere\""));
    // The errors differ in effect: an unknown enum value costs the object its whole Label, while
    // an unresolved reference leaves the ScrollView in place with null content. Code using a
    // ScrollView must therefore expect GetContent to return null.
    EXPECT_EQ(object->GetComponent<Label>(), nullptr);
    ASSERT_NE(object->GetComponent<ScrollView>(), nullptr);
    EXPECT_EQ(object->GetComponent<ScrollView>()->GetContent(), nullptr);
}

} // namespace
} // namespace engine::test
