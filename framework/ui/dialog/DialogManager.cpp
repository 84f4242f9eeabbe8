/*
 * Creates dialogs from templates, tracks the open ones by path and runs a queue that shows one
 * entry at a time. Create and the queue both end in CreateDialog, which builds the mask and the
 * dialog, registers it and hands it the callback. When a dialog goes away, Forget removes it from
 * the map and OnDialogGone frees the queue slot and tries the next entry. The canvas is tied to
 * the current world and is rebuilt, with the map cleared, when that world changes.
 */
#include "framework/ui/dialog/DialogManager.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "framework/core/FrameworkConfig.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/screen/FrameworkCanvas.h"

namespace KorvelFramework
{
namespace
{
// An empty callback is allowed, because the callers' parameter defaults to one.
void Answer(const DialogCallback& cb, UIResult result)
{
    if (cb)
        cb(result);
}
} // namespace

DialogManager& DialogManager::Instance()
{
    if (!instance)
        instance.reset(new DialogManager());
    return *instance;
}

DialogManager* DialogManager::Existing() { return instance.get(); }

void DialogManager::Shutdown() { instance.reset(); }

DialogManager::DialogManager()
{
    Utility::Debug::LogFM("DialogManager init");
    GetDialogCanvas();
}

DialogManager::~DialogManager()
{
    // The canvas is destroyed through its own world, which need not be the current one. If it is
    // already dead there is nothing left to do.
    if (DialogCanvas.IsAlive())
        DialogCanvas->GetWorld().Destroy(DialogCanvas.Get());
}

engine::SceneObject* DialogManager::GetDialogCanvas()
{
    engine::World* world = engine::World::Current();
    // A canvas of another world (tests run several) is no parent for this world's screens.
    if (DialogCanvas.IsAlive() && &DialogCanvas->GetWorld() == world)
        return DialogCanvas.Get();
    if (!world)
        return nullptr;
    DialogCanvas = FrameworkCanvas::Build("DialogCanvas", FrameworkConfig::DialogSortingOrder,
                                          static_cast<float>(FrameworkConfig::DialogPlaneDistance));
    // The subscription belongs to the world the canvas was just built in, so it is renewed
    // together with the canvas.
    sceneLoaded = engine::Subscription(world->sceneLoaded, [this](const std::string&) { OnSceneLoaded(); });
    // Dialogs of a world that is gone are gone too.
    Dialogs.clear();
    return DialogCanvas.Get();
}

void DialogManager::OnSceneLoaded()
{
    // A dead canvas is built anew; a surviving one only has its camera bound again for the newly
    // loaded scene.
    if (!DialogCanvas.IsAlive())
    {
        GetDialogCanvas();
        return;
    }
    if (auto* canvas = DialogCanvas->GetComponent<engine::Canvas>())
        FrameworkCanvas::BindCamera(*canvas);
}

// ---------------------------------------------------------------- creation

Dialog* DialogManager::Create(const std::string& path, DialogCallback cb)
{
    return CreateDialog(path, {}, nullptr, PanelMaskMode::Block, std::move(cb));
}

Dialog* DialogManager::Create(const std::string& path, std::any _param, DialogCallback cb)
{
    return CreateDialog(path, std::move(_param), nullptr, PanelMaskMode::Block, std::move(cb));
}

Dialog* DialogManager::Create(const std::string& path, std::any _param, engine::SceneObject* parent, DialogCallback cb)
{
    return CreateDialog(path, std::move(_param), parent, PanelMaskMode::Block, std::move(cb));
}

Dialog* DialogManager::Create(const std::string& path, std::any _param, PanelMaskMode _maskMode, DialogCallback cb)
{
    return CreateDialog(path, std::move(_param), nullptr, _maskMode, std::move(cb));
}

// Both refusals, a path already open and a missing template or parent, answer the callback with
// None before returning null. On success the callback moves into the dialog, so this function must
// not call it afterwards.
Dialog* DialogManager::CreateDialog(const std::string& path, std::any param, engine::SceneObject* parent,
                                    PanelMaskMode _maskMode, DialogCallback cb)
{
    if (HasDialog(path))
    {
        Utility::Debug::LogError("Dialog already exists，path:" + path);
        Answer(cb, UIResult::None);
        return nullptr;
    }
    if (!parent)
        parent = GetDialogCanvas();
    const std::shared_ptr<const engine::ObjectTemplate> made = engine::Resources::LoadTemplate(path);
    if (!made || !parent)
    {
        Utility::Debug::LogError("not find dialog " + path);
        Answer(cb, UIResult::None);
        return nullptr;
    }
    // The mask is made before the dialog, and each is moved to the end of the siblings in turn.
    // That leaves the mask directly behind this dialog and above whatever the parent already held.
    engine::SceneObject* mask = MakeMask(parent, _maskMode);
    engine::SceneObject* object = made->Instantiate(parent);
    object->GetTransform().SetAsLastSibling();
    Dialog* dialog = object->GetComponent<Dialog>();
    // A template without a Dialog component still works: it gets a plain one here.
    if (!dialog)
        dialog = object->AddComponent<Dialog>();
    dialog->DialogPath = path;
    // Registration comes before the event and Init, so code running in either can find the dialog
    // with GetDialog, and a second request for the same path is refused. Assigning also replaces a
    // dead entry left under this path.
    Dialogs[path] = engine::Ref<Dialog>(dialog);
    dialog->_closedCallback = std::move(cb);
    UIEvents::Raise("dialog_opened", {{"path", path}});
    dialog->Init(param);
    // The mask may be null here, either because the mode is None or because its template did not
    // load.
    dialog->InitMask(mask, _maskMode == PanelMaskMode::ClickDisappear);
    return dialog;
}

// A missing mask template is logged but does not stop the dialog from opening.
engine::SceneObject* DialogManager::MakeMask(engine::SceneObject* parent, PanelMaskMode mode)
{
    if (mode == PanelMaskMode::None)
        return nullptr;
    const std::shared_ptr<const engine::ObjectTemplate> made = engine::Resources::LoadTemplate(MASK_PATH);
    if (!made)
    {
        Utility::Debug::LogError(std::string("DialogManager: no mask template \"") + MASK_PATH +
                                 "\"; the dialog opens without a mask");
        return nullptr;
    }
    engine::SceneObject* mask = made->Instantiate(parent);
    mask->GetTransform().SetAsLastSibling();
    return mask;
}

void DialogManager::ReleaseMask(engine::SceneObject* mask)
{
    if (mask)
        engine::SceneObject::Destroy(mask);
}

// ---------------------------------------------------------------- queue

void DialogManager::Open(const std::string& path, DialogCallback cb) { Open(path, {}, PanelMaskMode::Block, std::move(cb)); }

void DialogManager::Open(const std::string& path, std::any param, DialogCallback cb)
{
    Open(path, std::move(param), PanelMaskMode::Block, std::move(cb));
}

// The new entry goes to the back, so earlier entries open first; if a queued dialog is already
// showing, this one just waits.
void DialogManager::Open(const std::string& path, std::any param, PanelMaskMode maskMode, DialogCallback cb)
{
    Add(path, std::move(param), maskMode, std::move(cb));
    TryOpen();
}

void DialogManager::Add(const std::string& path, DialogCallback cb) { Add(path, {}, PanelMaskMode::Block, std::move(cb)); }

void DialogManager::Add(const std::string& path, std::any param, DialogCallback cb)
{
    Add(path, std::move(param), PanelMaskMode::Block, std::move(cb));
}

void DialogManager::Add(const std::string& path, std::any param, PanelMaskMode maskMode, DialogCallback cb)
{
    OpenData entry;
    entry.path = path;
    entry.data = std::move(param);
    entry.closCallback = std::move(cb);
    entry.maskMode = maskMode;
    _panelsQueue.push_back(std::move(entry));
}

// Both parts must hold: an entry is recorded and its dialog is still alive. If the dialog object
// vanished without notice, the stale record does not block the queue.
bool DialogManager::IsQueueBusy() const { return _openData.has_value() && openDialog.IsAlive(); }

// Opens entries from the front until one stays open or the queue is empty. With A failing to load
// and B valid, A's callback gets None, its record is cleared and the loop goes on to open B in the
// same call.
void DialogManager::TryOpen()
{
    // A callback run while an entry is being opened (one that could not open) may queue more: the loop
    // below takes those too, instead of a nested open.
    if (opening)
        return;
    opening = true;
    while (!IsQueueBusy() && !_panelsQueue.empty())
    {
        OpenData entry = std::move(_panelsQueue.front());
        _panelsQueue.pop_front();
        entry.isOpen = true;
        // The record copies the data because the entry's own is moved into CreateDialog below. Its
        // callback stays empty, since the dialog alone holds the one to be answered.
        _openData = OpenData{entry.path, entry.data, true, {}, entry.maskMode};
        openDialog.Reset();
        Dialog* dialog = CreateDialog(entry.path, std::move(entry.data), nullptr, entry.maskMode,
                                      std::move(entry.closCallback));
        // A dialog may already have been destroyed during its own Init. It then counts as
        // finished, and the loop continues with the next entry.
        if (dialog && !dialog->destroyed)
            openDialog = engine::Ref<Dialog>(dialog);
        else
            _openData.reset();
    }
    opening = false;
}

void DialogManager::DelOpenData()
{
    _openData.reset();
    openDialog.Reset();
}

bool DialogManager::NeedTryOpen(const std::string& prefPath) const
{
    return !_panelsQueue.empty() && _panelsQueue.front().path == prefPath;
}

// ---------------------------------------------------------------- open dialogs

bool DialogManager::HasDialog(const std::string& path) const { return GetDialog(path) != nullptr; }

// Dead or destroyed entries can still sit in the map, so a non-empty map is not enough to answer
// true.
bool DialogManager::HasDialog() const
{
    for (const auto& [path, dialog] : Dialogs)
        if (dialog.IsAlive() && !dialog->destroyed)
            return true;
    return false;
}

Dialog* DialogManager::GetDialog(const std::string& path) const
{
    const auto it = Dialogs.find(path);
    // A dialog whose destroy step has run counts as closed even while its object is still alive,
    // which frees its path for a new dialog.
    if (it == Dialogs.end() || !it->second.IsAlive() || it->second->destroyed)
        return nullptr;
    return it->second.Get();
}

// On a normal close this only drops the map entry and raises the event; the queue slot is left to
// OnDialogGone. Without a close, the slot is freed here, but no next entry is opened until
// something calls TryOpen.
void DialogManager::Forget(Dialog& dialog, bool closed)
{
    const auto it = Dialogs.find(dialog.DialogPath);
    // Screens that derive from Dialog but were not made here (the toast) are none of the manager's business.
    if (it == Dialogs.end() || it->second.Get() != &dialog)
        return;
    Dialogs.erase(it);
    if (closed)
    {
        UIEvents::Raise("dialog_closed", {{"path", dialog.DialogPath}, {"result", UIResultName(dialog.Result)}});
        return;
    }
    Utility::Debug::LogWarning("DialogManager: the dialog \"" + dialog.DialogPath +
                               "\" was destroyed without closing; its opener gets no answer");
    if (openDialog.Get() == &dialog)
        DelOpenData();
}

void DialogManager::OnDialogGone(Dialog& dialog)
{
    // Only the queued dialog's end lets the next queued one open; a dialog made with Create on top of
    // it must not.
    if (openDialog.Get() == &dialog)
        DelOpenData();
    // This is harmless when another dialog ended: while the queued one is alive, IsQueueBusy stops
    // the loop at once.
    TryOpen();
}

} // namespace KorvelFramework
