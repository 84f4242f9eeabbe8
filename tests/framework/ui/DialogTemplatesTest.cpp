// The framework's and the SDK's screen templates as shipped: whole, legible and tappable on every phone
// and tablet shape, either way up.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/alert/AlertManager.h"
#include "framework/ui/dialog/DialogManager.h"
#include "tests/framework/ui/FrameworkUiFixture.h"

using namespace KorvelFramework;

namespace
{
// Opens the shipped templates at several screen sizes and measures their parts in real pixels.
// Templates are laid out in canvas units, so `PixelRect` first converts each rectangle, and the
// size checks then work on what the player sees.
class DialogTemplatesTest : public uitest::FrameworkUiFixture
{
protected:
    void SetUp() override
    {
        FrameworkUiFixture::SetUp();
        const std::filesystem::path source = std::filesystem::path(SINKHAVEN_SOURCE_DIR) / "data" / "SDKWidgets";
        // The base fixture copies the framework's own widgets but not this folder. Copying has to
        // wait until the base `SetUp` has emptied the test folder, and the resource cache is
        // cleared afterwards because the data on disk has changed.
        std::filesystem::copy(source, folder / "data" / "SDKWidgets", std::filesystem::copy_options::recursive);
        engine::Resources::ClearCache();
    }

    // Gives left, low edge, width and height in pixels. Two opposite corners are enough as long as
    // the rectangle is not rotated; taking their minimum and maximum keeps the size positive even
    // if an axis is flipped between the two spaces.
    glm::vec4 PixelRect(const engine::UiRect& rect)
    {
        engine::UiSystem& ui = engine::UiSystem::Of(world);
        const glm::mat4 toPixels = ui.GetLocalToPixels(rect);
        const engine::UiRect::Area area = rect.GetLocalArea();
        const glm::vec2 a(toPixels * glm::vec4(area.min, 0.0f, 1.0f));
        const glm::vec2 b(toPixels * glm::vec4(area.max, 0.0f, 1.0f));
        const glm::vec2 low = glm::min(a, b);
        const glm::vec2 high = glm::max(a, b);
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    /// Every part of the screen inside the screen; buttons and fields at least 40 pixels tall; texts at
    /// least 14 pixels high.
    void ExpectWholeLegibleAndTappable(engine::SceneObject& root, int width, int height)
    {
        std::vector<engine::UiRect*> rects = root.GetComponentsInChildren<engine::UiRect>();
        for (engine::UiRect* rect : rects)
        {
            engine::SceneObject& part = rect->GetSceneObject();
            const glm::vec4 r = PixelRect(*rect);
            SCOPED_TRACE(part.GetPath());
            // Half a pixel of slack on each side keeps rounding in the scaled layout from failing
            // a part that ends right at the screen's edge.
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.z, width + 0.5f);
            EXPECT_LE(r.y + r.w, height + 0.5f);
            if (part.GetComponent<engine::Button>() || part.GetComponent<engine::InputField>())
            {
                EXPECT_GE(r.w, 40.0f);
            }
            // A label without height shows nothing and would also give no scale to work with, so
            // it is passed over.
            if (const auto* label = part.GetComponent<engine::Label>(); label && r.w > 0.0f)
            {
                // The font size is in canvas units, so the label's own height gives the scale: 60
                // units drawn 40 pixels tall make 2/3, and a font of 21 then comes to 14 pixels.
                const float pixelsPerUnit = r.w / rect->GetSize().y;
                EXPECT_GE(label->fontSize * pixelsPerUnit, 14.0f);
            }
        }
    }
};

// Landscape and portrait templates side by side. The test opens both kinds on each screen, so a
// landscape panel must fit an upright phone as well.
const char* const PANELS[] = {
    "SDKWidgets/Privacy/PrivacyLSPanel",        "SDKWidgets/Privacy/PrivacyPPanel",
    "SDKWidgets/Privacy/PrivacyConfirmLSPanel", "SDKWidgets/Privacy/PrivacyConfirmPPanel",
    "SDKWidgets/Privacy/PrivacyDetailLSPanel",  "SDKWidgets/Privacy/PrivacyDetailPPanel",
    "SDKWidgets/Privacy/TermsDetailLSPanel",    "SDKWidgets/Privacy/TermsDetailPPanel",
    "SDKWidgets/RealName/RealNameLSPanel",      "SDKWidgets/RealName/RealNamePPanel",
    "SDKWidgets/Age/AgeLSPanel",                "SDKWidgets/Age/AgePPanel",
    "Widgets/CW_LSAlertOK",                     "Widgets/CW_PAlertOK",
};

const glm::ivec2 SCREENS[] = {{720, 1280}, {1080, 2400}, {1536, 2048}, {1280, 720}, {2400, 1080}};
} // namespace

TEST_F(DialogTemplatesTest, EveryPanelIsWholeLegibleAndTappableOnEveryScreen)
{
    // Keeps messages below Error out of the output while 14 panels are opened on 5 screens; the
    // level is put back to Info at the end because the fixture does not do it.
    base::Log::SetMinimumLevel(base::LogLevel::Error);
    for (const glm::ivec2& screen : SCREENS)
    {
        engine::Device::SetScreenSize(screen.x, screen.y);
        for (const char* path : PANELS)
        {
            SCOPED_TRACE(std::string(path) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            Dialog* dialog = DialogManager::Instance().Create(path);
            ASSERT_NE(dialog, nullptr);
            RunFor(0.5); // the show animation
            ExpectWholeLegibleAndTappable(dialog->GetSceneObject(), screen.x, screen.y);
            // The panel has to be gone before the next one is made, or its leftovers would share
            // the canvas.
            dialog->Close(false);
            Frames(1);
        }
    }
    base::Log::SetMinimumLevel(base::LogLevel::Info);
}

TEST_F(DialogTemplatesTest, TheToastAndTheLoadingOverlayFitEveryScreen)
{
    for (const glm::ivec2& screen : SCREENS)
    {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        engine::Device::SetScreenSize(screen.x, screen.y);
        // Both last 5 s, far longer than the 0.3 s run below, so toast and overlay are still there
        // when they are measured.
        AlertManager::Instance().Show("A longer message than the toast's narrowest background holds on one line", 5.0f);
        AlertManager::Instance().ShowLoading(5.0f, "Loading...");
        RunFor(0.3);
        // Starting from the canvas checks the toast and the overlay in one pass.
        ExpectWholeLegibleAndTappable(*AlertManager::Instance().GetAlertCanvas(), screen.x, screen.y);
        // Ends the toast and the overlay long before their time is up, so the next screen starts
        // with new ones. `Instance()` is asked again on each use, since a reference kept from
        // before this call could be stale.
        AlertManager::Shutdown();
        Frames(1);
    }
}
