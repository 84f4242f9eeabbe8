#include "devtools/DevPanels.h"

#include <algorithm>

#include "base/Log.h"
#include "devtools/DevFrameCostReadout.h"
#include "devtools/DevPanel.h"
#include "devtools/FrameworkTestPanel.h"
#include "devtools/ListTestPanel.h"
#include "devtools/TextTableViewCell.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/SDKEvent.h"

namespace KorvelDevTools
{
namespace
{
// The first lines of an answer, each cut to a width the pane shows whole.
std::vector<std::string> FirstLines(const std::string& text, int count)
{
    constexpr std::size_t WIDTH = 96;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size() && static_cast<int>(lines.size()) < count)
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (line.size() > WIDTH)
            line = line.substr(0, WIDTH) + "...";
        if (!line.empty())
            lines.push_back("  " + line);
        start = end + 1;
    }
    return lines;
}

// The components of the panels' templates: they exist in a run with --dev-panels only.
constexpr const char* DEV_COMPONENTS[] = {"DevPanel", "FrameworkTestPanel", "ListTestPanel", "TextTableViewCell"};
} // namespace

void DevPanels::Install()
{
    engine::ComponentRegistry::Register<DevPanel>("DevPanel");
    engine::ComponentRegistry::Register<FrameworkTestPanel>("FrameworkTestPanel");
    engine::ComponentRegistry::Register<ListTestPanel>("ListTestPanel");
    engine::ComponentRegistry::Register<TextTableViewCell>("TextTableViewCell");
    Instance();
}

DevPanels& DevPanels::Instance()
{
    if (!instance)
        instance.reset(new DevPanels());
    return *instance;
}

DevPanels* DevPanels::Existing() { return instance.get(); }

void DevPanels::Shutdown()
{
    // The next session starts as one without --dev-panels: no panel can be made from a template.
    for (const char* type : DEV_COMPONENTS)
        engine::ComponentRegistry::Unregister(type);
    instance.reset();
}

DevPanels::DevPanels()
{
    panels = BuildDevPanelCatalog(*this);
    // Every request the server answers while the panels are in use is shown under the last press.
    httpSubscription = engine::Subscription(KorvelFramework::HttpManager::Instance().requestFinished,
                                            [this](const std::string& method, const std::string& url, int status) {
                                                if (lastPressedPanel.empty())
                                                    return;
                                                // Cut to one line of the pane; the status stays in sight.
                                                constexpr std::size_t PATH_WIDTH = 40;
                                                std::string path = MaskedPath(url);
                                                if (path.size() > PATH_WIDTH)
                                                    path = path.substr(0, PATH_WIDTH) + "...";
                                                AddLine(lastPressedPanel,
                                                        "  " + method + " " + path + " -> " + std::to_string(status));
                                            });
    // The game shows its banner again on its own schedule (and a platform may after a video): while a
    // panel is open it is hidden again at once, unless the Banner button asked for it.
    bannerSubscription = engine::Subscription(KorvelSDK::KVSDKManager::Instance().requestMade,
                                              [this](const std::string& request, const std::string& result) {
                                                  if (request == "banner" && result == "shown")
                                                      HideBannerUnderPanels();
                                              });
    // After a video, again on the next frame: whatever else the close brings runs after this handler.
    videoSubscription = engine::Subscription(KorvelSDK::SDKEvent::RewardClose, [this](bool) {
        HideBannerUnderPanels();
        std::weak_ptr<bool> weakAlive = alive;
        KorvelFramework::RoutineManager::Instance().Delay(0.0f, [this, weakAlive] {
            if (const auto live = weakAlive.lock(); live && *live)
                HideBannerUnderPanels();
        });
    });
}

DevPanels::~DevPanels()
{
    *alive = false;
    // The readout's measuring leaves the world now, its label at the frame's end.
    if (DevFrameCostReadout* readout = frameCost.Get())
    {
        readout->Stop();
        engine::SceneObject::Destroy(&readout->GetSceneObject());
    }
}

void DevPanels::HideBannerUnderPanels()
{
    // Asked of the platform even when the gate counts no banner: a platform may put its own back.
    if (!bannerWanted && AnyPanelOpen())
    {
        KorvelSDK::KVSDKManager& sdk = KorvelSDK::KVSDKManager::Instance();
        bannerHidden = bannerHidden || sdk.IsShowBanner();
        sdk.HideBanner();
    }
}

void DevPanels::PanelClosed(const DevPanel& panel)
{
    std::erase_if(openPanels, [&panel](const engine::Ref<DevPanel>& open) { return !open.IsAlive() || open.Get() == &panel; });
    if (AnyPanelOpen() || !bannerHidden)
        return;
    bannerHidden = false;
    // The Banner button's own banner is up already; otherwise the game's comes back as it was.
    if (!bannerWanted)
        KorvelSDK::KVSDKManager::Instance().ShowBanner({0.0f, 0.0f, 0.0f, 0.0f});
}

void DevPanels::PanelOpened(DevPanel& panel)
{
    std::erase_if(openPanels, [](const engine::Ref<DevPanel>& open) { return !open.IsAlive(); });
    openPanels.emplace_back(&panel);
    // A new panel drops the banner the Banner button asked for: it would take the panel's room.
    bannerWanted = false;
    HideBannerUnderPanels();
}

bool DevPanels::AnyPanelOpen() const
{
    return std::any_of(openPanels.begin(), openPanels.end(), [](const engine::Ref<DevPanel>& open) { return open.IsAlive(); });
}

std::size_t DevPanels::ClearPictures(const std::string& panelId, const std::vector<std::string>& captions)
{
    std::vector<Picture>& row = pictures[panelId];
    row.clear();
    for (const std::string& caption : captions)
        row.push_back({nullptr, caption});
    outputChanged.Invoke(panelId);
    return ++pictureGenerations[panelId];
}

void DevPanels::SetPicture(const std::string& panelId, std::size_t generation, std::size_t slot,
                           std::shared_ptr<engine::Texture> picture)
{
    if (generation != pictureGenerations[panelId])
        return;
    std::vector<Picture>& row = pictures[panelId];
    if (slot >= row.size())
        row.resize(slot + 1);
    row[slot].texture = std::move(picture);
    outputChanged.Invoke(panelId);
}

const std::vector<DevPanels::Picture>& DevPanels::Pictures(const std::string& panelId) { return pictures[panelId]; }

DevFrameCostReadout* DevPanels::FrameCostReadout() const { return frameCost.Get(); }

void DevPanels::WatchFrameCost(engine::SceneObject& listDialog)
{
    frameCost = engine::Ref<DevFrameCostReadout>(DevFrameCostReadout::AddTo(listDialog));
}

void DevPanels::Open(const std::string& panelId)
{
    KorvelFramework::DialogManager::Instance().Create(panelId == LIST ? LIST_TEMPLATE : TEMPLATE, std::any(panelId), {});
}

const DevPanelDef* DevPanels::Find(const std::string& panelId) const
{
    for (const DevPanelDef& panel : panels)
        if (panel.id == panelId)
            return &panel;
    return nullptr;
}

void DevPanels::Press(const std::string& panelId, const std::string& callId)
{
    const DevPanelDef* panel = Find(panelId);
    if (panel == nullptr)
        return;
    const auto call = std::find_if(panel->calls.begin(), panel->calls.end(),
                                   [&](const DevCall& c) { return c.id == callId; });
    if (call == panel->calls.end())
        return;
    lastPressedPanel = panelId;
    KorvelFramework::UIEvents::Raise("dev_call", {{"panel", panelId}, {"call", callId}, {"outcome", "pending"}});
    AddLine(panelId, "> " + call->label);
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> weakAlive = alive;
    DevReply reply = [this, weakAlive, answered, panelId, callId](const std::string& outcome, const std::string& answer) {
        const auto live = weakAlive.lock();
        if (!live || !*live || *answered)
            return;
        *answered = true;
        KorvelFramework::UIEvents::Raise("dev_call", {{"panel", panelId}, {"call", callId}, {"outcome", outcome}});
        AddLine(panelId, "  = " + outcome);
        for (const std::string& line : FirstLines(answer, ANSWER_LINES))
            AddLine(panelId, line);
    };
    call->run(std::move(reply));
}

const std::vector<std::string>& DevPanels::Output(const std::string& panelId) { return output[panelId]; }

void DevPanels::AddLine(const std::string& panelId, const std::string& line)
{
    constexpr std::size_t MAX_LINES = 2000; // the pane keeps the recent past, not a whole session
    std::vector<std::string>& lines = output[panelId];
    lines.push_back(line);
    if (lines.size() > MAX_LINES)
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - MAX_LINES));
    outputChanged.Invoke(panelId);
}

std::string DevPanels::MaskedPath(const std::string& url)
{
    const std::string& base = KorvelFramework::FrameworkConfig::BaseUrl;
    std::string path = !base.empty() && url.rfind(base, 0) == 0 ? url.substr(base.size()) : url;
    const std::size_t query = path.find('?');
    if (query == std::string::npos)
        return path;
    std::string out = path.substr(0, query + 1);
    bool inValue = false;
    for (std::size_t i = query + 1; i < path.size(); ++i)
    {
        const char c = path[i];
        if (c == '&')
        {
            inValue = false;
            out.push_back('&');
        }
        else if (c == '=' && !inValue)
        {
            inValue = true;
            out += "=***";
        }
        else if (!inValue)
            out.push_back(c);
    }
    return out;
}

} // namespace KorvelDevTools
