// The first run of a new install as a player meets it, against the local publisher server started by the
// test: the privacy consent and the real-name check are drawn above the loading screen, answered by taps
// on their object paths, and nothing is advertised or tracked before the consent is given.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/language/LanguageManager.h"
#include "gamekit/ui/LoadingScreen.h"
#include "game/flow/LevelController.h"
#include "sdk/core/DeploymentSettings.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKConfig.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/FerncrestBIConfig.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/core/config/WeChatConfig.h"
#include "tests/app/Executable.h"
#include "tests/game/SessionFixture.h"
#include "tests/game/UiPixels.h"
#include "tests/server/ServerProcess.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;
using korvel::server::testing::ServerProcess;
using KorvelFramework::FrameworkConfig;

constexpr const char* CONSENT = "DialogCanvas/PrivacyPanel";
constexpr const char* CONFIRM = "DialogCanvas/PrivacyConfirmPanel";
constexpr const char* POLICY = "DialogCanvas/PrivacyDetailPanel";
constexpr const char* AGREEMENT = "DialogCanvas/TermsDetailPanel";
constexpr const char* REAL_NAME = "DialogCanvas/RealNamePanel";
constexpr const char* ISBN = "Canvas/Isbn/Text";
// A valid identity number (its check digit agrees), as a player would type it.
constexpr const char* IDENTITY = "11010519491231002X";
// A finger is about 7 mm: on the smallest of these screens that is some 40 pixels.
constexpr float MIN_TAP_PIXELS = 40.0f;
// The compliance texts are read before anything else: 16 px at least.
constexpr float MIN_COMPLIANCE_FONT = 16.0f;
// The game's own captions (docs/screens.md).
constexpr float MIN_GAME_FONT = 13.0f;

Json ReadJson(const std::string& path)
{
    std::ifstream file(path);
    return Json::parse(file, nullptr, false);
}

std::int64_t WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A loopback port that takes connections and never answers a byte: a data server that hangs.
class SilentServer
{
public:
    SilentServer()
    {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(socket, 16) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    int socket = -1;
    int port = 0;
};

/// A fresh install with the settings scripts/play writes (the shipped local settings, this server's
/// addresses, the cloud archive on) and the consent asked for; the server's game configuration asks for
/// the real-name check when `realName` is set.
class FirstRunTest : public testing::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        folder = saveDir + "-server";
        std::filesystem::create_directories(folder);
        // The SDK's own choice of platform, as the game makes it: the editor simulation of the settings.
        sdkPlatform.clear();
        waitForRequests = true;
    }

    void TearDown() override
    {
        session.reset();
        server.reset();
        engine::Application::ResetQuit();
        testing::TestFolder::Remove(folder);
        SessionFixture::TearDown();
    }

    /// Starts the server (the real-name check on or off) and applies the settings pointing at it; the
    /// documents come from `dataUrl` when given.
    void StartServer(bool realName, const std::string& dataUrl = {})
    {
        Json seed = ReadJson(std::string(SINKHAVEN_SOURCE_DIR) + "/server/seed.json");
        seed["gameConfig"]["isVerified"] = realName;
        isbn = seed["gameConfig"]["isbn"].get<std::string>();
        std::ofstream(folder + "/seed.json") << seed.dump(2);
        server = std::make_unique<ServerProcess>(folder + "/korvel.db", folder + "/server.log", folder + "/seed.json");
        ASSERT_GT(server->Port(), 0) << server->FirstLine();
        Json settings = ReadJson(std::string(SINKHAVEN_SOURCE_DIR) + "/config/local.json");
        const std::string base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
        settings["FrameworkConfig"]["BaseUrl"] = base;
        settings["FrameworkConfig"]["DataUrl"] = dataUrl.empty() ? base : dataUrl;
        settings["FerncrestBI"]["APIURL"] = base.substr(0, base.size() - 1);
        settings["KVEditorConfig"]["IsArchive"] = true;
        settings["KVEditorConfig"]["IsPrivacy"] = true;
        settingsPath = folder + "/settings.json";
        std::ofstream(settingsPath) << settings.dump(2);
        ASSERT_EQ(KorvelSDK::DeploymentSettings::Apply(settings), "");
    }

    bool Open(const std::string& screen) const
    {
        const engine::SceneObject* object = engine::SceneObject::Find(screen);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    /// Runs until `screen` has opened and popped in; false when it did not within `limit` game seconds.
    bool WaitFor(const std::string& screen, double limit = 5.0)
    {
        if (!RunUntil([&] { return Open(screen); }, limit))
            return false;
        RunSeconds(0.5);
        return true;
    }

    /// Taps a button by path as a finger would: false when something else lies on top of it.
    bool Tap(const std::string& path)
    {
        const bool hit = session->GetInput().Tap(path);
        RunSeconds(0.5); // the tap, the pop-out and the destroy step
        return hit;
    }

    void Type(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(session->GetInput().Tap(path)) << path;
        engine::SceneObject* field = engine::SceneObject::Find(path);
        ASSERT_NE(field, nullptr);
        field->GetComponent<engine::InputField>()->SetText(text);
        RunFrames(2);
    }

    /// The game time of the first event of `type` whose `key` is `value`; -1 when there is none.
    double TimeOf(const std::string& type, const std::string& key, const std::string& value)
    {
        for (const Json& entry : session->GetEventLog()->Entries())
            if (entry["type"] == type && entry.contains(key) && entry[key] == value)
                return entry["t"].get<double>();
        return -1.0;
    }

    /// Advertising requests that reached the platform, and requests of the SDK refused before consent.
    std::vector<std::string> AdvertisingShown()
    {
        std::vector<std::string> shown;
        for (const Json& entry : session->GetEventLog()->Entries())
            if (entry["type"] == "sdk" && entry["result"] == "shown")
                shown.push_back(entry["request"].get<std::string>() + " at " + entry["t"].dump());
        return shown;
    }

    /// Rows of the server's table received before `beforeMs` (wall clock), by its time column.
    int RowsBefore(const std::string& table, const std::string& timeColumn, std::int64_t beforeMs)
    {
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2((folder + "/korvel.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            const std::string query =
                "SELECT COUNT(*) FROM " + table + " WHERE " + timeColumn + " < " + std::to_string(beforeMs);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                rows = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    /// Nothing of the device's went to tracking, analytics or subscriptions before `beforeMs`.
    void ExpectNothingTrackedBefore(std::int64_t beforeMs)
    {
        EXPECT_EQ(RowsBefore("tracking_events", "received_ms", beforeMs), 0);
        EXPECT_EQ(RowsBefore("analytics_reports", "received_ms", beforeMs), 0);
        EXPECT_EQ(RowsBefore("subscriptions", "created_ms", beforeMs), 0);
    }

    /// A first start whose consent is declined: the confirmation is open.
    void DeclineOnce()
    {
        StartServer(false);
        StartSession();
        ASSERT_TRUE(WaitFor(CONSENT, 1.0));
        ASSERT_TRUE(Tap(std::string(CONSENT) + "/CancelBtn"));
        ASSERT_TRUE(WaitFor(CONFIRM));
    }

    int StoredPrivacy() { return KorvelSDK::StoragerManager::Instance().GetInt("kv_isPrivacy", 0); }

    std::unique_ptr<ServerProcess> server;
    std::string folder;
    std::string settingsPath;
    std::string isbn;

private:
    std::string savedBase;
    std::string savedData;
};

TEST_F(FirstRunTest, ConsentThenRealNameThenTheLevelWithNothingAdvertisedOrTrackedBefore)
{
    StartServer(true);
    StartSession();
    // Within a second of game time the consent is up, above the loading screen, and takes a tap.
    ASSERT_TRUE(WaitFor(CONSENT, 1.0)) << "the consent screen did not open within 1 s";
    EXPECT_TRUE(gamekit::LoadingScreen::IsShown());
    EXPECT_TRUE(AdvertisingShown().empty());
    const std::int64_t beforeConsent = WallMs();
    ASSERT_TRUE(Tap(std::string(CONSENT) + "/OKBtn"));
    EXPECT_EQ(StoredPrivacy(), 1);

    // The real-name check comes next; the level waits for it.
    ASSERT_TRUE(WaitFor(REAL_NAME));
    EXPECT_EQ(LevelController::LevelData, nullptr) << "a level loaded under the real-name check";
    Type(std::string(REAL_NAME) + "/NameInput", "Lin Wanqing");
    Type(std::string(REAL_NAME) + "/IDCardInput", IDENTITY);
    ASSERT_TRUE(Tap(std::string(REAL_NAME) + "/ConfirmBtn"));
    ASSERT_TRUE(RunUntil([this] { return !Open(REAL_NAME); }, 10.0)) << "the check did not pass";
    EXPECT_EQ(KorvelSDK::StoragerManager::Instance().GetInt("kv_isVerified", 0), 1);
    ASSERT_TRUE(RunUntil([] { return LevelController::LevelData != nullptr; }, 5.0)) << "no level loaded";

    // The log: no advertisement before the consent's dialog_closed, and the start-up ones after it.
    const double consented = TimeOf("dialog_closed", "path", "SDKWidgets/Privacy/PrivacyPPanel");
    ASSERT_GE(consented, 0.0);
    for (const Json& entry : session->GetEventLog()->Entries())
    {
        if (entry["type"] == "sdk" && entry["result"] == "shown")
        {
            EXPECT_GT(entry["t"].get<double>(), consented) << entry.dump();
        }
    }
    // The server: nothing tracked before the tap, and the install tracked once it was given.
    RunSeconds(2.0);
    ExpectNothingTrackedBefore(beforeConsent);
    EXPECT_GT(RowsBefore("tracking_events", "received_ms", WallMs() + 1), 0) << "the install was never tracked";

    // The publication number is the server's, shown once the loading screen has gone: whole, legible,
    // above the joystick and clear of the banner, in both languages.
    ASSERT_FALSE(gamekit::LoadingScreen::IsShown());
    testing::UiPixels pixels(session->GetWorld());
    for (const auto language : {KorvelFramework::SystemLanguage::English, KorvelFramework::SystemLanguage::ChineseSimplified})
    {
        KorvelFramework::LanguageManager::Instance().SetLanguage(language);
        RunFrames(2);
        ASSERT_TRUE(Open(ISBN)) << "the publication number is not shown";
        EXPECT_EQ(engine::SceneObject::Find(ISBN)->GetComponent<engine::Label>()->GetText(), isbn);
        pixels.ExpectWhole(ISBN, KorvelSDK::KVSDKManager::Instance().GetBannerHeight());
        pixels.ExpectLegible(ISBN, 0.0f, MIN_GAME_FONT);
    }
    const engine::SceneObject* label = engine::SceneObject::Find("Canvas/Isbn");
    const engine::SceneObject* joystick = engine::SceneObject::Find("Canvas/Joystick");
    ASSERT_TRUE(label && joystick);
    EXPECT_GT(label->GetTransform().GetSiblingIndex(), joystick->GetTransform().GetSiblingIndex())
        << "the joystick is drawn over the publication number";
    // Its 3.5 s count from when it could first be seen.
    RunSeconds(4.0);
    EXPECT_FALSE(Open(ISBN));
}

TEST_F(FirstRunTest, NobodyAnswersForAMinute)
{
    StartServer(false);
    StartSession();
    ASSERT_TRUE(WaitFor(CONSENT, 1.0));
    RunSeconds(60.0);
    EXPECT_TRUE(Open(CONSENT)) << "the consent screen went away by itself";
    EXPECT_TRUE(gamekit::LoadingScreen::IsShown());
    EXPECT_EQ(LevelController::LevelData, nullptr) << "a level started behind the unanswered consent";
    EXPECT_TRUE(AdvertisingShown().empty());
    ExpectNothingTrackedBefore(WallMs() + 1);
    // Still hittable after the minute.
    ASSERT_TRUE(Tap(std::string(CONSENT) + "/OKBtn"));
    EXPECT_TRUE(RunUntil([] { return LevelController::LevelData != nullptr; }, 25.0));
}

TEST_F(FirstRunTest, DeclineThenAgreeOnTheConfirmationPlays)
{
    ASSERT_NO_FATAL_FAILURE(DeclineOnce());
    EXPECT_EQ(StoredPrivacy(), 0);
    ASSERT_TRUE(Tap(std::string(CONFIRM) + "/OKBtn"));
    EXPECT_EQ(StoredPrivacy(), 1);
    ASSERT_TRUE(RunUntil([] { return LevelController::LevelData != nullptr; }, 25.0));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(FirstRunTest, DecliningTwiceEndsTheRunAndTheNextStartAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(DeclineOnce());
    ASSERT_TRUE(session->GetInput().Tap(std::string(CONFIRM) + "/CancelBtn"));
    session->RunFor(1.0);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(StoredPrivacy(), 0);
    EXPECT_TRUE(AdvertisingShown().empty());
    session->Quit();
    session.reset();
    engine::Application::ResetQuit();

    // The next start on the same folder asks again. It reads the settings again, as the executable
    // does: the end of a run returns them to their defaults.
    ASSERT_EQ(KorvelSDK::DeploymentSettings::ApplyFile(settingsPath), "");
    StartSession();
    ASSERT_TRUE(WaitFor(CONSENT, 1.0)) << "the consent was not asked again";

    // The executable ends such a run with exit code 0.
    const std::string executable = testing::Executable();
    if (executable.empty())
        return;
    const std::string script = folder + "/decline.jsonl";
    std::ofstream(script) << R"({"t": 1.0, "tap": "DialogCanvas/PrivacyPanel/CancelBtn"})" << "\n"
                          << R"({"t": 2.0, "tap": "DialogCanvas/PrivacyConfirmPanel/CancelBtn"})" << "\n";
    const std::string log = folder + "/decline.log";
    EXPECT_EQ(testing::RunExecutable({executable, "--headless", "--seconds", "30", "--script", script, "--save-dir",
                                      folder + "/declined", "--config", settingsPath, "--data",
                                      std::string(SINKHAVEN_SOURCE_DIR) + "/data"},
                                     "/dev/null", log),
              0);
    std::ifstream text(log);
    const std::string written((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("is not hittable"), std::string::npos) << written;
}

TEST_F(FirstRunTest, AServerThatNeverAnswersTheDocumentsLeavesTheScreensUsable)
{
    SilentServer silent;
    StartServer(false, silent.Base());
    waitForRequests = false; // the documents never come: the frames go on while they hang
    StartSession();
    ASSERT_TRUE(RunUntil(
        [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the login's answer comes on the wall clock
            return Open(CONSENT);
        },
        10.0));
    RunSeconds(0.5);
    for (const auto& [button, screen] : {std::pair{"/PrivacyBtn", POLICY}, std::pair{"/TermsBtn", AGREEMENT}})
    {
        ASSERT_TRUE(Tap(std::string(CONSENT) + button));
        ASSERT_TRUE(WaitFor(screen));
        RunSeconds(3.0);
        ASSERT_TRUE(Tap(std::string(screen) + "/OKBtn")) << screen << " cannot be closed";
        RunSeconds(0.5);
        EXPECT_FALSE(Open(screen));
    }
    // The game still waits for the answer, and takes it.
    EXPECT_TRUE(gamekit::LoadingScreen::IsShown());
    EXPECT_EQ(LevelController::LevelData, nullptr);
    ASSERT_TRUE(Tap(std::string(CONSENT) + "/OKBtn"));
    EXPECT_EQ(StoredPrivacy(), 1);
}

struct Shape
{
    int width;
    int height;
};

std::string Name(const ::testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

/// Every compliance screen at every phone and tablet shape, in both languages.
class FirstRunShapesTest : public FirstRunTest, public ::testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        FirstRunTest::SetUp();
        // Screenshots go where SINKHAVEN_SHOTS points, when it does and a headless context can be had.
        if (const char* shots = std::getenv("SINKHAVEN_SHOTS"))
        {
            shotFolder = shots;
            std::filesystem::create_directories(shotFolder);
            context = engine::GraphicsContext::CreateHeadless(GetParam().width, GetParam().height);
            if (context)
                renderer = std::make_unique<engine::Renderer>(*context);
        }
        engine::Device::SetScreenSize(GetParam().width, GetParam().height);
    }
    void TearDown() override
    {
        FirstRunTest::TearDown();
        renderer.reset();
        context.reset();
    }

    // The screen whole, above the loading screen and clear of the banner; its buttons whole, hittable
    // at their centres and big enough; its texts legible.
    void ExpectUsable(const std::string& screen, const std::vector<std::string>& buttons)
    {
        SCOPED_TRACE(screen);
        testing::UiPixels pixels(session->GetWorld());
        const float banner = KorvelSDK::KVSDKManager::Instance().GetBannerHeight();
        EXPECT_TRUE(gamekit::LoadingScreen::IsShown()) << "the loading screen is gone";
        pixels.ExpectWhole(screen, banner);
        pixels.ExpectLegible(screen, 0.0f, MIN_COMPLIANCE_FONT);
        for (const std::string& name : buttons)
        {
            const std::string path = screen + "/" + name;
            pixels.ExpectWhole(path, banner);
            pixels.ExpectLegible(path, MIN_TAP_PIXELS, MIN_COMPLIANCE_FONT);
            EXPECT_TRUE(Hittable(path)) << path << " is covered at its centre";
        }
    }

    // The topmost pointer target at the element's centre is the element or one of its children.
    bool Hittable(const std::string& path)
    {
        engine::SceneObject* object = engine::SceneObject::Find(path);
        if (object == nullptr)
            return false;
        const engine::UiRect::Area area = testing::UiPixels(session->GetWorld()).Area(*object->GetComponent<engine::UiRect>());
        const engine::UiGraphic* hit = engine::UiSystem::Of(session->GetWorld()).Raycast((area.min + area.max) * 0.5f);
        return hit != nullptr && hit->GetSceneObject().GetTransform().IsChildOf(object->GetTransform());
    }

    void Shot(const std::string& name)
    {
        if (!renderer)
            return;
        engine::UiSystem& ui = engine::UiSystem::Of(session->GetWorld());
        ui.BuildDrawLists();
        ui.SubmitTo(*renderer);
        const std::string path =
            shotFolder + "/" + name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        EXPECT_TRUE(engine::Screenshot::RenderAndSave(*renderer, session->GetWorld(), path)) << path;
    }

    // Each agreement page is as wide as the scroll view and its letters (a capital's height) at least
    // 16 px on screen.
    void ExpectAgreementReadable()
    {
        const std::string content = std::string(AGREEMENT) + "/ScrollView/Content";
        const engine::UiRect* view = engine::SceneObject::Find(std::string(AGREEMENT) + "/ScrollView")->GetComponent<engine::UiRect>();
        testing::UiPixels pixels(session->GetWorld());
        for (int page = 1; page <= 3; ++page)
        {
            const engine::UiRect* rect =
                engine::SceneObject::Find(content + "/Page" + std::to_string(page))->GetComponent<engine::UiRect>();
            EXPECT_NEAR(rect->GetSize().x, view->GetSize().x, 1.0f) << "page " << page << " is not the view's width";
            const auto image = engine::Image::ReadFile(std::string(SINKHAVEN_SOURCE_DIR) +
                                                       "/server/assets/comm/company/korvel/app/src/main/assets/agreement_" +
                                                       std::to_string(page) + ".jpg");
            ASSERT_TRUE(image);
            const float capital = CapitalHeight(*image, 1) * pixels.Scale(*rect);
            EXPECT_GE(capital, MIN_COMPLIANCE_FONT) << "page " << page << "'s letters are " << capital << " px tall";
        }
    }

    // The ink height of the first glyph of the picture's `line`-th line of text (0 = the title): a
    // paragraph's first letter, a capital or a digit.
    static int CapitalHeight(const engine::Image& image, int line)
    {
        const auto ink = [&](int x, int y) {
            const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * image.channels)];
            return p[0] < 128;
        };
        // Rows with ink, in bands (the rows are stored bottom first: walk them top down).
        std::vector<std::pair<int, int>> bands;
        for (int row = 0; row < image.height; ++row)
        {
            const int y = image.height - 1 - row;
            bool any = false;
            for (int x = 0; x < image.width && !any; ++x)
                any = ink(x, y);
            if (any && (bands.empty() || bands.back().second != row - 1))
                bands.push_back({row, row});
            else if (any)
                bands.back().second = row;
        }
        if (line >= static_cast<int>(bands.size()))
            return 0;
        const auto [top, bottom] = bands[static_cast<std::size_t>(line)];
        int first = -1, last = -1;
        for (int x = 0; x < image.width && (first < 0 || last < 0); ++x)
        {
            bool any = false;
            for (int row = top; row <= bottom && !any; ++row)
                any = ink(x, image.height - 1 - row);
            if (any && first < 0)
                first = x;
            else if (!any && first >= 0)
                last = x;
        }
        int high = bottom, low = top;
        for (int row = top; row <= bottom; ++row)
            for (int x = first; x < last; ++x)
                if (ink(x, image.height - 1 - row))
                {
                    high = std::min(high, row);
                    low = std::max(low, row);
                }
        return low - high + 1;
    }

    std::string shotFolder;
    std::unique_ptr<engine::GraphicsContext> context;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(FirstRunShapesTest, EveryComplianceScreenIsWholeLegibleAndAboveTheLoadingScreen)
{
    StartServer(true);
    StartSession();
    ASSERT_TRUE(WaitFor(CONSENT, 1.0));
    for (const auto language : {KorvelFramework::SystemLanguage::English, KorvelFramework::SystemLanguage::ChineseSimplified})
    {
        KorvelFramework::LanguageManager::Instance().SetLanguage(language);
        const std::string suffix = language == KorvelFramework::SystemLanguage::English ? "-en" : "-zh";
        RunFrames(2);
        ExpectUsable(CONSENT, {"PrivacyBtn", "TermsBtn", "CancelBtn", "OKBtn"});
        Shot("consent" + suffix);

        ASSERT_TRUE(Tap(std::string(CONSENT) + "/PrivacyBtn"));
        ASSERT_TRUE(WaitFor(POLICY));
        ExpectUsable(POLICY, {"OKBtn"});
        const std::string policy =
            engine::SceneObject::Find(std::string(POLICY) + "/ScrollView/Content/ContentText")->GetComponent<engine::Label>()->GetText();
        EXPECT_NE(policy.find("隐私政策"), std::string::npos) << "the policy has no Chinese";
        EXPECT_LT(policy.find("隐私政策"), policy.find("Privacy Policy")) << "the Chinese policy does not come first";
        Shot("policy" + suffix);
        ASSERT_TRUE(Tap(std::string(POLICY) + "/OKBtn"));

        ASSERT_TRUE(Tap(std::string(CONSENT) + "/TermsBtn"));
        ASSERT_TRUE(WaitFor(AGREEMENT));
        RunSeconds(0.5);
        ExpectUsable(AGREEMENT, {"OKBtn"});
        if (GetParam().width == 720 && GetParam().height == 1280)
            ExpectAgreementReadable();
        Shot("agreement" + suffix);
        ASSERT_TRUE(Tap(std::string(AGREEMENT) + "/OKBtn"));
    }
    ASSERT_TRUE(Tap(std::string(CONSENT) + "/CancelBtn"));
    ASSERT_TRUE(WaitFor(CONFIRM));
    for (const auto language : {KorvelFramework::SystemLanguage::English, KorvelFramework::SystemLanguage::ChineseSimplified})
    {
        KorvelFramework::LanguageManager::Instance().SetLanguage(language);
        RunFrames(2);
        ExpectUsable(CONFIRM, {"CancelBtn", "OKBtn"});
        Shot(std::string("confirm") + (language == KorvelFramework::SystemLanguage::English ? "-en" : "-zh"));
    }
    ASSERT_TRUE(Tap(std::string(CONFIRM) + "/OKBtn"));
    ASSERT_TRUE(WaitFor(REAL_NAME));
    for (const auto language : {KorvelFramework::SystemLanguage::English, KorvelFramework::SystemLanguage::ChineseSimplified})
    {
        KorvelFramework::LanguageManager::Instance().SetLanguage(language);
        RunFrames(2);
        ExpectUsable(REAL_NAME, {"NameInput", "IDCardInput", "ConfirmBtn"});
        Shot(std::string("realname") + (language == KorvelFramework::SystemLanguage::English ? "-en" : "-zh"));
    }
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, FirstRunShapesTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2400}, Shape{1536, 2048}, Shape{1280, 720},
                                           Shape{2400, 1080}),
                         Name);

} // namespace
} // namespace game
