#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/core/RoutineHandle.h"

namespace engine
{
class Camera;
class SceneObject;
} // namespace engine

namespace KorvelFramework
{

class Alert;
class AlertLoading;
class AlertOK;

/// The framework's messages to the player, on their own canvas ("AlertCanvas", sorting order
/// FrameworkConfig::AlertSortingOrder, above every dialog): toasts, message boxes with one or two
/// buttons, and the loading overlay with a time-out. Main thread only.
///
///     AlertManager::Instance().Show("Saved", 1.6f);
///     AlertManager::Instance().AlertOkAndCancel("Watch a video?", [] { ... }, [] { ... });
///     AlertManager::Instance().ShowLoading(5.0f, "");   // hides itself after 5 s unless HideLoading comes first
class AlertManager
{
public:
    /// The toast's template.
    static constexpr const char* TOAST_PATH = "Widgets/CW_Alert";
    /// The message box of a landscape and a portrait reference resolution.
    static constexpr const char* LANDSCAPE_BOX_PATH = "Widgets/CW_LSAlertOK";
    static constexpr const char* PORTRAIT_BOX_PATH = "Widgets/CW_PAlertOK";

    /// The process-wide manager; made on first use (logs "AlertManager init" and builds the canvas).
    static AlertManager& Instance();
    /// The manager if it exists, else null (never creates it).
    static AlertManager* Existing();
    /// Destroys the manager, its canvas and overlay, and cancels a pending time-out.
    static void Shutdown();

    /// The alert canvas, built again when its world is gone; null without a world.
    engine::SceneObject* GetAlertCanvas();

    /// A toast with `str` that goes away after `time` seconds (then plays out); null when its template
    /// is missing.
    Alert* Show(const std::string& str, float time);
    /// Show with the language manager's text of `lanKey`.
    Alert* ShowLan(const std::string& lanKey, float time);
    /// A one-button box; `okBtnClick` runs when it closes with OK. Null when a box of the same path is
    /// open or the template is missing; the box's actions then do not run.
    KorvelFramework::AlertOK* AlertOK(const std::string& message, std::function<void()> okBtnClick = {});
    /// A two-button box; `okBtnClick` runs on OK, `cancelBtnClick` on any other result (Cancel, or the box
    /// closed any other way). Null, with no action run, when it cannot open.
    KorvelFramework::AlertOK* AlertOkAndCancel(const std::string& message, std::function<void()> okBtnClick,
                                               std::function<void()> cancelBtnClick);
    /// Shows the loading overlay (made on first use) with `msg` (empty: no text) and hides it after
    /// `timeut` seconds; a new call restarts the time-out.
    AlertLoading* ShowLoading(float timeut, const std::string& msg = {});
    /// Hides the overlay and cancels its time-out. The end of a shown overlay is announced as
    /// "alert_closed" {kind "loading", result "hidden"}, or result "timeout" when the time-out ended it.
    void HideLoading();
    /// True while the loading overlay shows.
    bool IsLoadingShown() const;
    /// The alert canvas draws with this camera.
    void SetCamera(engine::Camera* camera);
    /// The message box path for the current settings: FrameworkConfig::FMAlertOKPath when set, else by
    /// the reference resolution's orientation.
    static std::string AlertOKPath();

    ~AlertManager();
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

private:
    AlertManager();
    KorvelFramework::AlertOK* OpenBox(const std::string& message, bool withCancel, std::function<void()> ok,
                                      std::function<void()> cancel);
    void OnSceneLoaded();
    void CloseLoading(const char* result);

    engine::Ref<engine::SceneObject> AlertCanvas;
    engine::Ref<AlertLoading> _loadingPanel;
    RoutineHandle _loadingRoutine;
    engine::Subscription sceneLoaded;

    static inline std::unique_ptr<AlertManager> instance;
};

} // namespace KorvelFramework
