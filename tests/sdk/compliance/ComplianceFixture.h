#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/language/LanguageManager.h"
#include "sdk/core/SDKEvent.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "tests/sdk/SdkFixture.h"

namespace sdktest
{

/// The start-up chain with the real compliance screens on the framework's dialog canvas, the shipped
/// templates and language tables, and a stand-in publisher server serving the documents. Taps go to the
/// screens' buttons by their object paths, as a headless script's would; toasts and log lines are kept.
class ComplianceFixture : public SdkFixture
{
protected:
    // Starts with a slash because it is used as a server path; the server's base address already
    // ends with one.
    static constexpr const char* ASSETS = "/comm/company/korvel/app/src/main/assets/";

    void SetUp() override
    {
        SdkFixture::SetUp();
        savedData = engine::Paths::DataPath();
        engine::Paths::SetDataPath(std::string(SINKHAVEN_SOURCE_DIR) + "/data");
        engine::Resources::ClearCache();
        engine::Device::SetScreenSize(720, 1280);
        KorvelFramework::FrameworkConfig::ReferenceResolution = {1080.0f, 1920.0f};
        Manager().SetScreens(nullptr); // the framework's dialogs and alerts themselves
        screens = nullptr;
        engine::Application::ResetQuit();
        events = engine::Subscription(KorvelFramework::UIEvents::OnEvent(),
                                      [this](const std::string& type, const KorvelFramework::UIEvents::Fields& fields) {
                                          if (type == "alert" && fields.value("kind", "") == "toast")
                                              toasts.push_back(fields.value("text", ""));
                                      });
        base::Log::SetSink([this](base::LogLevel, std::string_view text) { logs.emplace_back(text); });
    }

    void TearDown() override
    {
        base::Log::SetSink(nullptr);
        events.Reset();
        engine::Application::ResetQuit();
        SdkFixture::TearDown();
        engine::Paths::SetDataPath(savedData);
        engine::Resources::ClearCache();
    }

    /// The stand-in server with the documents of the local publisher server.
    SdkServer& Documents()
    {
        // Each call registers the default documents again, so a test that replaces one must do so
        // after its last call to this method or to StartChain.
        SdkServer& server = Server();
        KorvelFramework::FrameworkConfig::DataUrl = server.Base();
        server.Set(std::string(ASSETS) + "privacypolicy.txt", "Policy line one.\nPolicy line two.");
        for (int page = 1; page <= 3; ++page)
            server.Set(std::string(ASSETS) + "agreement_" + std::to_string(page) + ".jpg",
                       Asset("agreement_" + std::to_string(page) + ".jpg"));
        return server;
    }

    static std::string Asset(const std::string& name)
    {
        std::ifstream in(std::string(SINKHAVEN_SOURCE_DIR) + "/server/assets/comm/company/korvel/app/src/main/assets/" + name,
                         std::ios::binary);
        // A file that cannot be opened gives an empty string, not an error.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// Starts the chain against a login answer whose game configuration is `gameConfig`.
    void StartChain(const std::string& gameConfig)
    {
        Documents();
        // The configuration is pasted in as raw JSON, so it must be a complete object:
        // {"isprotocol":0} ends up as the value of data.gameConfig.
        Server().Set("/mini/login/login", R"({"code":200,"data":{"gameConfig":)" + gameConfig + "}}");
        Server().Set("/tool/time", R"({"code":200,"data":1767225600000})");
        // Both subscriptions are made before Init so that no early step is missed. A failed step
        // is recorded with a suffix, as in "Privacy failed".
        steps = engine::Subscription(Manager().stepDone, [this](const std::string& step, bool ok) {
            chain.push_back(step + (ok ? "" : " failed"));
        });
        complete = engine::Subscription(KorvelSDK::SDKEvent::InitComplete, [this] { ++completed; });
        Manager().Init();
        // On return the chain has either finished or is waiting at a screen; the extra half second
        // lets that screen appear.
        Settle();
        RunFor(0.5);
    }

    engine::SceneObject* Find(const std::string& path) { return world.FindObject(path); }
    // Tests for existence, not visibility: a panel that is still playing its hide animation counts
    // as shown.
    bool Shown(const std::string& root) { return Find("DialogCanvas/" + root) != nullptr; }

    /// Taps the button at `path` (below the dialog canvas); false when it is not there.
    bool Tap(const std::string& path)
    {
        engine::SceneObject* object = Find("DialogCanvas/" + path);
        if (!object || !object->GetComponent<engine::Button>())
            return false;
        // Invokes the event directly, without a pointer position or hit test. The object may be
        // destroyed during the wait that follows, so it is not used afterwards.
        object->GetComponent<engine::Button>()->onClick.Invoke();
        RunFor(0.5); // the hide animation and the destroy step
        return true;
    }

    void Type(const std::string& path, const std::string& text)
    {
        engine::SceneObject* object = Find("DialogCanvas/" + path);
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::InputField>()->SetText(text);
    }

    // The default of -1 lets a key that was never stored be told apart from a stored 0.
    int Stored(const std::string& key) { return KorvelSDK::StoragerManager::Instance().GetInt(key, -1); }
    static std::string Text(const std::string& key) { return KorvelFramework::LanguageManager::Instance().GetText(key); }

    bool Logged(const std::string& part) const
    {
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> chain;
    std::vector<std::string> toasts;
    std::vector<std::string> logs;
    int completed = 0;

private:
    std::string savedData;
    engine::Subscription events;
    engine::Subscription steps;
    engine::Subscription complete;
};

} // namespace sdktest
