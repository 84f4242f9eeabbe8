#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/GI.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "framework/ui/UIEvents.h"

namespace KorvelFramework::uitest
{

/// A world with a phone-sized screen and a data folder of the test's own: the framework's real widgets
/// and language tables copied in, plus whatever templates a test writes. The framework's services are
/// torn down after each test, so every test starts from first use.
class FrameworkUiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        RegisterFrameworkUiComponents();
        engine::Device::SetScreenSize(720, 1280);
        engine::Device::SetSystemLanguage("en");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("fwui-" + std::to_string(::getpid())) /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        const std::filesystem::path source = std::filesystem::path(SINKHAVEN_SOURCE_DIR) / "data";
        for (const char* part : {"Widgets", "SDKLanguage", "Language", "SDKTextures", "Textures/UI"})
        {
            std::filesystem::create_directories(folder / "data" / part);
            std::filesystem::copy(source / part, folder / "data" / part, std::filesystem::copy_options::recursive);
        }
        savedData = engine::Paths::DataPath();
        savedSave = engine::Paths::PersistentDataPath();
        engine::Paths::SetDataPath((folder / "data").string());
        engine::Paths::SetPersistentDataPath((folder / "save").string());
        engine::Resources::ClearCache();
        engine::Texture::ClearCache();
        engine::UiSystem::Of(world);
        engine::Input::BeginFrame();
        events = engine::Subscription(UIEvents::OnEvent(), [this](const std::string& type, const UIEvents::Fields& fields) {
            UIEvents::Fields entry = fields;
            entry["type"] = type;
            seen.push_back(entry);
        });
    }

    void TearDown() override
    {
        events.Reset();
        GI::Shutdown();
        engine::Paths::SetDataPath(savedData);
        engine::Paths::SetPersistentDataPath(savedSave);
        engine::Resources::ClearCache();
        engine::Texture::ClearCache();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Writes a data file (a template, a table) below the test's data folder.
    void WriteData(const std::string& path, const std::string& content)
    {
        const std::filesystem::path file = folder / "data" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << content;
        engine::Resources::ClearCache();
    }

    /// Runs frames of `seconds` each.
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
        {
            world.Tick(seconds);
            engine::Input::BeginFrame();
        }
    }

    /// Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds, double step = 1.0 / 60.0) { Frames(static_cast<int>(seconds / step + 0.5), step); }

    /// Frames (with the HTTP client pumped) until `done` or a generous limit.
    void PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            HttpManager::Instance().Update();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// The types of the framework events seen so far, in order.
    std::vector<std::string> EventTypes() const
    {
        std::vector<std::string> types;
        for (const auto& entry : seen)
            types.push_back(entry["type"].get<std::string>());
        return types;
    }

    std::filesystem::path folder;
    engine::World world;
    std::vector<UIEvents::Fields> seen;

private:
    std::string savedData;
    std::string savedSave;
    engine::Subscription events;
};

/// A dialog template: a 600 x 400 card with the given extra components (JSON objects, comma separated)
/// and a close button "Close" below it.
inline std::string DialogTemplate(const std::string& name, const std::string& components)
{
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "UiRect", "size": [600, 400]}, {"type": "Image", "color": "#223344FF"},
        {"type": "Dialog", "closeButton": "Close"})" +
           (components.empty() ? std::string() : ", " + components) + R"(],
      "children": [{"name": "Close", "components": [{"type": "UiRect", "size": [200, 80]},
                    {"type": "Image"}, {"type": "Button"}]}]})";
}

} // namespace KorvelFramework::uitest
