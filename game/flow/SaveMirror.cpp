/*
 * Copies saved records into the SDK's store and can rebuild the save file from them. After Attach,
 * records the save controller reports as written go through Mirror, which stores the record's text
 * and keeps an index of names. RestoreIfNew follows that index back to the texts, and it has to
 * run before anything creates a save file. MirrorLocalSave goes the other way and sends the whole
 * local file through Mirror.
 */
#include "game/flow/SaveMirror.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "gamekit/save/SaveController.h"
#include "sdk/core/KV.h"
#include "sdk/core/StoragerManager.h"

namespace game
{
namespace
{
using Json = nlohmann::ordered_json;
}

SaveMirror& SaveMirror::Instance()
{
    // Created on first use; the constructor is private, which rules out make_unique.
    if (!instance)
        instance.reset(new SaveMirror());
    return *instance;
}

// Destroys the subscription along with the instance. A later Instance() call makes a fresh one
// that mirrors nothing by itself until Attach is called.
void SaveMirror::Shutdown() { instance.reset(); }

void SaveMirror::Attach()
{
    written = engine::Subscription(gamekit::SaveController::OnRecordWritten(),
                                   [this](const std::string& name, const Json& record) { Mirror(name, record); });
}

bool SaveMirror::ArchivesOn()
{
    KorvelSDK::KVSDKBase* sdk = KorvelSDK::KV::SDK();
    return sdk != nullptr && sdk->IsArchive();
}

std::vector<std::string> SaveMirror::Names() const
{
    Json index;
    std::string problem;
    const std::string text = KorvelSDK::KV::Storager().GetString(INDEX_KEY, "[]");
    std::vector<std::string> names;
    // An unreadable index counts as empty; later Mirror calls then fill it again name by name.
    if (!engine::JsonText::Parse(text, index, problem) || !index.is_array())
    {
        engine::Log::Error("SaveMirror: the list of mirrored records is not a list (" + problem + "); it is rebuilt");
        return names;
    }
    for (const Json& name : index)
        if (name.is_string())
            names.push_back(name.get<std::string>());
    return names;
}

void SaveMirror::Mirror(const std::string& name, const Json& record)
{
    if (!ArchivesOn())
        return;
    KorvelSDK::StoragerManager& storager = KorvelSDK::KV::Storager();
    // The text is stored before its name is listed, so the index does not name a record whose text
    // has yet to be set.
    storager.SetString(RECORD_PREFIX + name, record.dump());
    std::vector<std::string> names = Names();
    // A known name needs only its new text, so the index is written just once per name.
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    names.push_back(name);
    storager.SetString(INDEX_KEY, Json(names).dump());
}

bool SaveMirror::RestoreIfNew()
{
    const std::string path = gamekit::SaveController::GetFilePath();
    // The file's existence alone decides; its content is not looked at.
    if (engine::Files::Exists(path))
        return false;
    Json saves = Json::object();
    for (const std::string& name : Names())
    {
        Json record;
        std::string problem;
        const std::string text = KorvelSDK::KV::Storager().GetString(RECORD_PREFIX + name, "");
        // One bad record does not stop the others: with two names listed and one text unreadable,
        // the other is still restored.
        if (!engine::JsonText::Parse(text, record, problem) || !record.is_object())
        {
            engine::Log::Error("SaveMirror: the archived record \"" + name + "\" is not a record; skipped");
            continue;
        }
        saves[name] = std::move(record);
    }
    // With nothing to restore no file is written, so the game does not find an empty save.
    if (saves.empty())
        return false;
    std::string problem;
    // The same "saves" object that MirrorLocalSave looks for. It is copied here, so its size can
    // still be logged below.
    const Json root{{"version", 1}, {"saves", saves}};
    if (!engine::Files::WriteAtomic(path, root.dump(2), problem))
    {
        engine::Log::Error("SaveMirror: the archived progress could not be written (" + problem + ")");
        return false;
    }
    engine::Log::Info("SaveMirror: " + std::to_string(saves.size()) + " records restored from the archive");
    return true;
}

void SaveMirror::MirrorLocalSave()
{
    if (!ArchivesOn())
        return;
    const std::optional<std::string> text = engine::Files::ReadText(gamekit::SaveController::GetFilePath());
    Json root;
    std::string problem;
    // The order matters: the text is tested before it is dereferenced, and contains() comes before
    // root["saves"], which would otherwise insert a null member.
    if (!text || !engine::JsonText::Parse(*text, root, problem) || !root.is_object() || !root.contains("saves") ||
        !root["saves"].is_object())
        return;
    for (auto it = root["saves"].begin(); it != root["saves"].end(); ++it)
        Mirror(it.key(), it.value());
}

} // namespace game
