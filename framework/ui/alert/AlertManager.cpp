#include "framework/ui/alert/AlertManager.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/alert/Alert.h"
#include "framework/ui/alert/AlertLoading.h"
#include "framework/ui/alert/AlertOK.h"
#include "framework/ui/dialog/DialogManager.h"
#include "framework/ui/language/LanguageManager.h"
#include "framework/ui/routine/RoutineManager.h"
#include "framework/ui/screen/FrameworkCanvas.h"

namespace KorvelFramework
{

// The constructor runs before `instance` is set, so code it reaches must not call Instance(): that
// would start building another manager.
AlertManager& AlertManager::Instance()
{
    if (!instance)
        instance.reset(new AlertManager());
    return *instance;
}

AlertManager* AlertManager::Existing() { return instance.get(); }

void AlertManager::Shutdown() { instance.reset(); }

AlertManager::AlertManager()
{
    Utility::Debug::LogFM("AlertManager init");
    GetAlertCanvas();
}

AlertManager::~AlertManager()
{
    // The pending time-out captures this manager and must not fire after it is gone.
    _loadingRoutine.Stop();
    // The canvas may belong to a world that is no longer the current one, so it is destroyed
    // through its own.
    if (AlertCanvas.IsAlive())
        AlertCanvas->GetWorld().Destroy(AlertCanvas.Get());
}

engine::SceneObject* AlertManager::GetAlertCanvas()
{
    engine::World* world = engine::World::Current();
    // A canvas of another world (tests run several) is no parent for this world's screens.
    if (AlertCanvas.IsAlive() && &AlertCanvas->GetWorld() == world)
        return AlertCanvas.Get();
    if (!world)
        return nullptr;
    engine::SceneObject* canvas = FrameworkCanvas::Build("AlertCanvas", FrameworkConfig::AlertSortingOrder,
                                                         static_cast<float>(FrameworkConfig::AlertPlaneDistance));
    canvas->GetTransform().SetLocalPosition({0.0f, 0.0f, 90.0f});
    AlertCanvas = canvas;
    // The overlay and its time-out belonged to the previous canvas. Left running, the old time-out
    // would hide an overlay made later on the new one.
    _loadingPanel.Reset();
    _loadingRoutine.Stop();
    sceneLoaded = engine::Subscription(world->sceneLoaded, [this](const std::string&) { OnSceneLoaded(); });
    return canvas;
}

// A live canvas keeps its content and only has its camera bound again; a dead one is replaced.
void AlertManager::OnSceneLoaded()
{
    if (!AlertCanvas.IsAlive())
    {
        GetAlertCanvas();
        return;
    }
    if (auto* canvas = AlertCanvas->GetComponent<engine::Canvas>())
        FrameworkCanvas::BindCamera(*canvas);
}

void AlertManager::SetCamera(engine::Camera* camera)
{
    if (engine::SceneObject* object = GetAlertCanvas())
        if (auto* canvas = object->GetComponent<engine::Canvas>())
            canvas->SetCamera(camera);
}

// ---------------------------------------------------------------- toast

Alert* AlertManager::Show(const std::string& str, float time)
{
    engine::SceneObject* canvas = GetAlertCanvas();
    const std::shared_ptr<const engine::ObjectTemplate> made = engine::Resources::LoadTemplate(TOAST_PATH);
    // The same error covers a missing canvas, which means there is no current world, and a missing
    // template.
    if (!canvas || !made)
    {
        Utility::Debug::LogError(std::string("not find dialog ") + TOAST_PATH);
        return nullptr;
    }
    engine::SceneObject* object = made->Instantiate(canvas);
    object->GetTransform().SetAsLastSibling();
    Alert* toast = object->GetComponent<Alert>();
    if (!toast)
        toast = object->AddComponent<Alert>();
    toast->SetMessage(str);
    UIEvents::Raise("alert", {{"kind", "toast"}, {"text", str}});
    // The toast can be destroyed before its delay ends, for example with its canvas, so the delay
    // holds a weak reference and then does nothing.
    engine::Ref<Alert> weak(toast);
    RoutineManager::Instance().Delay(time, [weak] {
        if (weak.IsAlive())
            weak->CloseToast();
    });
    return toast;
}

Alert* AlertManager::ShowLan(const std::string& lanKey, float time)
{
    return Show(LanguageManager::Instance().GetText(lanKey), time);
}

// ---------------------------------------------------------------- message boxes

std::string AlertManager::AlertOKPath()
{
    if (!FrameworkConfig::FMAlertOKPath.empty())
        return FrameworkConfig::FMAlertOKPath;
    const glm::vec2 reference = FrameworkConfig::ReferenceResolution;
    // 1920 x 1080 picks the landscape box and 1080 x 1920 the portrait one; equal sides also give
    // portrait, as the comparison is strict.
    return reference.x > reference.y ? LANDSCAPE_BOX_PATH : PORTRAIT_BOX_PATH;
}

AlertOK* AlertManager::AlertOK(const std::string& message, std::function<void()> okBtnClick)
{
    return OpenBox(message, false, std::move(okBtnClick), {});
}

AlertOK* AlertManager::AlertOkAndCancel(const std::string& message, std::function<void()> okBtnClick,
                                        std::function<void()> cancelBtnClick)
{
    return OpenBox(message, true, std::move(okBtnClick), std::move(cancelBtnClick));
}

KorvelFramework::AlertOK* AlertManager::OpenBox(const std::string& message, bool withCancel, std::function<void()> ok,
                                                std::function<void()> cancel)
{
    // A box that could not open answers None at once; that is no answer of the player's, so its
    // actions stay unrun, as when nothing had been asked.
    auto shown = std::make_shared<bool>(false);
    // The flag is shared because this callback is kept until the box closes, after OpenBox has
    // returned. It also keeps "alert_closed" from being raised for a box whose "alert" never was.
    // In a one-button box a result other than OK is announced but runs no action.
    auto onClosed = [shown, withCancel, ok = std::move(ok), cancel = std::move(cancel)](UIResult result) {
        if (!*shown)
            return;
        UIEvents::Raise("alert_closed", {{"result", UIResultName(result)}});
        if (result == UIResult::OK)
        {
            if (ok)
                ok();
        }
        else if (withCancel && cancel)
            cancel();
    };
    const std::string path = AlertOKPath();
    Dialog* dialog = DialogManager::Instance().Create(path, {}, GetAlertCanvas(), std::move(onClosed));
    if (!dialog)
        return nullptr;
    auto* box = dynamic_cast<KorvelFramework::AlertOK*>(dialog);
    if (!box)
    {
        Utility::Debug::LogError("AlertManager: the template \"" + path + "\" has no AlertOK component");
        // The dialog did open, so it has to be closed again; `shown` is still false, so this
        // closing raises no event and runs no action.
        dialog->Close(false);
        return nullptr;
    }
    *shown = true;
    if (withCancel)
        box->ShowAlertAndCancel(message);
    else
        box->ShowAlertOK(message);
    UIEvents::Raise("alert", {{"kind", withCancel ? "ok_cancel" : "ok"}, {"text", message}});
    return box;
}

// ---------------------------------------------------------------- loading overlay

AlertLoading* AlertManager::ShowLoading(float timeut, const std::string& msg)
{
    _loadingRoutine.Stop();
    engine::SceneObject* canvas = GetAlertCanvas();
    if (!_loadingPanel.IsAlive() && canvas)
    {
        const std::shared_ptr<const engine::ObjectTemplate> made =
            engine::Resources::LoadTemplate(FrameworkConfig::FMLoadingPanelPath);
        if (!made)
        {
            Utility::Debug::LogError("not find dialog " + FrameworkConfig::FMLoadingPanelPath);
            return nullptr;
        }
        engine::SceneObject* object = made->Instantiate(canvas);
        AlertLoading* panel = object->GetComponent<AlertLoading>();
        _loadingPanel = panel ? panel : object->AddComponent<AlertLoading>();
    }
    if (!_loadingPanel.IsAlive())
        return nullptr;
    _loadingPanel->Show(msg);
    UIEvents::Raise("alert", {{"kind", "loading"}, {"text", msg}});
    _loadingRoutine = RoutineManager::Instance().Delay(timeut, [this] {
        // This routine is ending by itself: it must not be stopped from inside its own step.
        _loadingRoutine.MarkFinished();
        CloseLoading("timeout");
    });
    return _loadingPanel.Get();
}

void AlertManager::HideLoading() { CloseLoading("hidden"); }

void AlertManager::CloseLoading(const char* result)
{
    _loadingRoutine.Stop();
    if (!_loadingPanel.IsAlive())
        return;
    // Only an overlay on screen ends: a hide with nothing shown is no event.
    const bool shown = _loadingPanel->IsShown();
    _loadingPanel->Hide();
    if (shown)
        UIEvents::Raise("alert_closed", {{"kind", "loading"}, {"result", result}});
}

bool AlertManager::IsLoadingShown() const { return _loadingPanel.IsAlive() && _loadingPanel->IsShown(); }

} // namespace KorvelFramework
