#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine
{
class SceneObject;
class Texture;
}

namespace KorvelDevTools
{

/// Answers one press of a panel button: the outcome ("ok", "failure", "time-out", "refused",
/// "no callback (by design)", "missing service") and the answer's text. Only the first answer counts.
using DevReply = std::function<void(const std::string& outcome, const std::string& answer)>;

/// One button of a panel: its object name (the tap path's last part), its label and what it calls.
struct DevCall
{
    std::string id;
    std::string label;
    std::function<void(DevReply)> run;
};

/// One developer panel: its id (the dialog's object name is "Dev" + id), title and buttons. A panel
/// whose service is not built into this executable names it in `missing` and has no buttons.
struct DevPanelDef
{
    std::string id;
    std::string title;
    std::vector<DevCall> calls;
    std::string missing;
    /// Non-empty: the panel has a text field named "Code" above its buttons, with this hint.
    std::string inputHint;
    /// Pictures the panel shows in a row below its buttons (object "Pictures", children "0", "1", ...).
    int pictures = 0;
};

class DevPanel;
class DevFrameCostReadout;

/// The developer test panels: the catalogue of panels, each press's outcome and the output pane's
/// lines. It exists only in a run started with --dev-panels (Install), so a normal run has no panel
/// object at all. Every press raises "dev_call" {panel, call, outcome} on the framework's UI events,
/// first with "pending", then with the answer.
class DevPanels
{
public:
    /// The dialog template every panel is built from.
    static constexpr const char* TEMPLATE = "DevPanels/DevPanel";
    /// The list's own template: the framework opens one dialog per template at a time, and a panel
    /// opens over the list.
    static constexpr const char* LIST_TEMPLATE = "DevPanels/DevPanelList";
    /// The panel list's id.
    static constexpr const char* LIST = "PanelList";
    /// Lines of an answer shown in the pane.
    static constexpr int ANSWER_LINES = 3;

    /// Registers the panels' components and creates the service; the executable calls it for
    /// --dev-panels only.
    static void Install();
    static DevPanels& Instance();
    /// The service, or null when it was never made (a run without --dev-panels).
    static DevPanels* Existing();
    static void Shutdown();

    /// Opens a panel by id through the framework's dialog queue.
    void Open(const std::string& panelId);
    const DevPanelDef* Find(const std::string& panelId) const;
    const std::vector<DevPanelDef>& Panels() const { return panels; }
    /// Runs one call of a panel (a button's press).
    void Press(const std::string& panelId, const std::string& callId);
    /// The output pane's lines of a panel, newest last.
    const std::vector<std::string>& Output(const std::string& panelId);
    /// Adds a line to a panel's pane.
    void AddLine(const std::string& panelId, const std::string& line);

    /// A panel's pane or pictures changed (its id).
    engine::Event<const std::string&> outputChanged;

    /// One slot of a panel's row of pictures: the picture (null while it has none) and its caption.
    struct Picture
    {
        std::shared_ptr<engine::Texture> texture;
        std::string caption;
    };
    /// Empties a panel's row of pictures: one slot per caption, none with a picture yet. Returns the
    /// row's new generation: a picture of an earlier press that arrives late no longer lands in it.
    std::size_t ClearPictures(const std::string& panelId, const std::vector<std::string>& captions);
    /// Puts a picture into a slot of a panel's row of this generation (the row grows to hold it).
    void SetPicture(const std::string& panelId, std::size_t generation, std::size_t slot,
                    std::shared_ptr<engine::Texture> picture);
    /// A panel's row of pictures.
    const std::vector<Picture>& Pictures(const std::string& panelId);

    /// Puts the frame-cost readout on an open list dialog; Shutdown takes its measuring out of the world.
    void WatchFrameCost(engine::SceneObject& listDialog);
    /// The readout of the list dialog, null when none is open.
    DevFrameCostReadout* FrameCostReadout() const;

    /// A panel dialog came up; while any is open the game's banner is kept hidden, so every panel has
    /// the whole screen (the banner lies above every dialog).
    void PanelOpened(DevPanel& panel);
    /// A panel dialog went; once none is left, a banner the panels hid is shown again.
    void PanelClosed(const DevPanel& panel);
    bool AnyPanelOpen() const;
    /// Hides the banner while a panel is open (the SDK panel's Banner button excepted).
    void HideBannerUnderPanels();
    /// The SDK panel's Banner button shows the banner on purpose: while set, it is left shown.
    void KeepBannerShown(bool keep) { bannerWanted = keep; }

    /// Set while this service exists; a press that answers later checks it.
    std::weak_ptr<const bool> Alive() const { return alive; }

    /// A request path as shown: the server address dropped, every query value masked.
    static std::string MaskedPath(const std::string& url);
    /// A secret as shown: "set" or "empty", never its value.
    static std::string SetOrEmpty(const std::string& secret) { return secret.empty() ? "empty" : "set"; }

    DevPanels(const DevPanels&) = delete;
    DevPanels& operator=(const DevPanels&) = delete;
    ~DevPanels();

private:
    DevPanels();

    std::vector<DevPanelDef> panels;
    std::map<std::string, std::vector<std::string>> output;
    std::map<std::string, std::vector<Picture>> pictures;
    std::map<std::string, std::size_t> pictureGenerations;
    std::string lastPressedPanel;
    engine::Subscription httpSubscription;
    engine::Subscription bannerSubscription;
    engine::Subscription videoSubscription;
    std::vector<engine::Ref<DevPanel>> openPanels;
    engine::Ref<DevFrameCostReadout> frameCost;
    bool bannerWanted = false;
    /// Set when a panel hid a banner that was up; the game gets it back when the panels are gone.
    bool bannerHidden = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    static inline std::unique_ptr<DevPanels> instance;
};

/// Builds the catalogue of panels (DevPanelCatalog.cpp): the list, SDK, Configuration, Files, JSON,
/// Album, List view, Archives, and the online services this build may lack.
std::vector<DevPanelDef> BuildDevPanelCatalog(DevPanels& panels);
/// The online services' panels (DevOnlinePanels.cpp).
DevPanelDef LeaderboardsPanel();
DevPanelDef SubscribePanel();
DevPanelDef RedeemPanel();

} // namespace KorvelDevTools
