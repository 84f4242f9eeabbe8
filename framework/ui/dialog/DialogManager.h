#pragma once

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/ui/dialog/Dialog.h"
#include "framework/ui/dialog/PanelMaskMode.h"

namespace engine
{
class SceneObject;
}

namespace KorvelFramework
{

/// Shows the framework's dialogs: a template object loaded by resource path, put on the dialog canvas
/// ("DialogCanvas", sorting order FrameworkConfig::DialogSortingOrder, above the game's own pages) or
/// under a parent of the caller's, behind a mask ("Widgets/CW_UIMask") unless the mode is None.
/// At most one dialog per path is open. Dialogs asked for through Open wait in a queue and open one
/// after another, each when the one before it has been destroyed.
///
/// Every request answers its callback exactly once: with the dialog's Result when it is destroyed, or
/// with UIResult::None at once when it cannot open (its path is already open, or its template is
/// missing), so no screen is left blocked and no chain waits for ever. Main thread only.
class DialogManager
{
public:
    /// An entry of the queue.
    struct OpenData
    {
        std::string path;
        std::any data;
        bool isOpen = false;
        DialogCallback closCallback;
        PanelMaskMode maskMode = PanelMaskMode::Block;
    };

    /// The process-wide manager; made on first use (logs "DialogManager init" and builds the canvas).
    static DialogManager& Instance();
    /// The manager if it exists, else null (never creates it).
    static DialogManager* Existing();
    /// Destroys the manager, its canvas and its queue; the next Instance() starts over.
    static void Shutdown();

    /// The dialog canvas, built again when its world is gone; null without a world.
    engine::SceneObject* GetDialogCanvas();

    // --- Create now (mask mode Block unless given). Each returns the dialog, or null when it could not
    // open (the callback has then already run with None).
    Dialog* Create(const std::string& path, DialogCallback cb = {});
    Dialog* Create(const std::string& path, std::any _param, DialogCallback cb);
    Dialog* Create(const std::string& path, std::any _param, engine::SceneObject* parent, DialogCallback cb);
    Dialog* Create(const std::string& path, std::any _param, PanelMaskMode _maskMode, DialogCallback cb);
    /// The one creation step: under `parent` (the dialog canvas when null), with the mask of the mode.
    Dialog* CreateDialog(const std::string& path, std::any param, engine::SceneObject* parent,
                         PanelMaskMode _maskMode, DialogCallback cb);

    // --- Queue.
    /// Appends to the queue (mask mode Block unless given) and opens the next entry when none is open.
    void Open(const std::string& path, DialogCallback cb = {});
    void Open(const std::string& path, std::any param, DialogCallback cb);
    void Open(const std::string& path, std::any param, PanelMaskMode maskMode, DialogCallback cb);
    /// Appends to the queue without opening.
    void Add(const std::string& path, DialogCallback cb = {});
    void Add(const std::string& path, std::any param, DialogCallback cb);
    void Add(const std::string& path, std::any param, PanelMaskMode maskMode, DialogCallback cb);
    /// Opens the first queued entry when no queued dialog is open.
    void TryOpen();
    /// Forgets the queued dialog that is open (the queue may then open the next one).
    void DelOpenData();
    /// True when the first queued entry has this path.
    bool NeedTryOpen(const std::string& prefPath) const;
    /// Entries waiting in the queue.
    std::size_t QueuedCount() const { return _panelsQueue.size(); }
    /// The queued entry that is open now, if any.
    const OpenData* GetOpenData() const { return _openData ? &*_openData : nullptr; }

    // --- Open dialogs.
    /// True when a dialog of this path is open.
    bool HasDialog(const std::string& path) const;
    /// True when any dialog is open.
    bool HasDialog() const;
    /// The open dialog of this path, or null.
    Dialog* GetDialog(const std::string& path) const;
    /// Destroys a mask object.
    void ReleaseMask(engine::SceneObject* mask);

    /// The mask template's resource path.
    static constexpr const char* MASK_PATH = "Widgets/CW_UIMask";

    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

private:
    friend class Dialog;
    DialogManager();

    /// Removes a dialog from the open ones; `closed` when its destroy step ran (logged as closed).
    void Forget(Dialog& dialog, bool closed);
    /// After a destroy step: the queue moves on when the dialog was the queued one.
    void OnDialogGone(Dialog& dialog);
    bool IsQueueBusy() const;
    engine::SceneObject* MakeMask(engine::SceneObject* parent, PanelMaskMode mode);
    void OnSceneLoaded();

    engine::Ref<engine::SceneObject> DialogCanvas;
    std::map<std::string, engine::Ref<Dialog>> Dialogs;
    std::deque<OpenData> _panelsQueue;
    std::optional<OpenData> _openData;
    engine::Ref<Dialog> openDialog;
    engine::Subscription sceneLoaded;
    bool opening = false;

    static inline std::unique_ptr<DialogManager> instance;
};

} // namespace KorvelFramework
