/*
 * Exercises the copy of the save records kept in the SDK's key-value store, from which a lost or
 * damaged save file is rebuilt. The fixture attaches the mirror; the tests then write records
 * through SaveController, change the file or the store behind its back, and check what the other
 * one holds. Each record has a key of its own, and an index key lists the names. The controller,
 * the store and the archive flag are shared static state, so set-up and tear-down have to put them
 * into a known condition.
 */
#include "game/flow/SaveMirror.h"

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include <filesystem>
#include <fstream>

#include "gamekit/save/SimpleIntSave.h"
#include "gamekit/upgrades/UpgradeSavableObject.h"
#include "sdk/core/SDKEvent.h"
#include "gamekit/save/SimpleStringSave.h"
#include "sdk/core/KV.h"
#include "sdk/core/KVSDKManager.h"
#include "sdk/core/StoragerManager.h"
#include "sdk/core/config/KVEditorConfig.h"
#include "sdk/platform/KVEditor.h"
#include "sdk/platform/PlatformComponents.h"
#include "tests/game/GameFixture.h"

namespace game
{
namespace
{
using gamekit::SaveController;
using gamekit::SimpleIntSave;
using gamekit::SimpleStringSave;

class SaveMirrorTest : public testing::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        KorvelSDK::RegisterPlatformComponents();
        SaveController::Release();
        // Saves are mirrored only while this flag is on. It is set for each test because one of
        // them turns it off and leaves it so.
        KorvelSDK::KVEditorConfig::IsArchive = true;
        editor = engine::SceneObject::Create("KorvelSDK")->AddComponent<KorvelSDK::KVEditor>();
        KorvelSDK::KVSDKManager::Instance().SetSDK(editor);
        SaveMirror::Instance().Attach();
    }
    void TearDown() override
    {
        // The mirror goes before the KV layer it writes to. Emptying the preferences afterwards
        // keeps this test's records from reaching the next one.
        SaveMirror::Shutdown();
        KorvelSDK::KV::Shutdown();
        engine::Preferences::DeleteAll();
        GameFixture::TearDown();
    }
    /// A new device: no save file, only what the archive brought into the store.
    void NewDevice()
    {
        // Both the records in memory and the file have to go, since either could bring back the
        // old progress without a restore.
        SaveController::Release();
        std::filesystem::remove(SaveController::GetFilePath());
    }
    // The fallback tells a key that was never written from one that holds an empty string.
    std::string Stored(const std::string& key) { return KorvelSDK::KV::Storager().GetString(key, "<none>"); }

    KorvelSDK::KVEditor* editor = nullptr;
};

TEST_F(SaveMirrorTest, WrittenRecordsAreMirroredAndANewInstallStartsFromThem)
{
    SaveController::Init(false);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 12;
    SaveController::GetSaveObject<SimpleStringSave>("Store Type: Skins").value = "hole_lava";
    ASSERT_TRUE(SaveController::Save());
    EXPECT_EQ(Stored("save_record:Level Id"), R"({"value":12})");
    EXPECT_EQ(Stored("save_records"), R"(["Level Id","Store Type: Skins"])");

    NewDevice();
    // The restore writes the file and so has to come before Init, which reads it.
    ASSERT_TRUE(SaveMirror::Instance().RestoreIfNew());
    // The rebuilt file has the layout the game writes, byte for byte.
    EXPECT_EQ(base::Files::ReadText(SaveController::GetFilePath()).value_or(""),
              "{\n  \"version\": 1,\n  \"saves\": {\n    \"Level Id\": {\n      \"value\": 12\n    },\n"
              "    \"Store Type: Skins\": {\n      \"value\": \"hole_lava\"\n    }\n  }\n}");
    SaveController::Init(false);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 12);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("Store Type: Skins").value, "hole_lava");
    // A local save is never replaced.
    EXPECT_FALSE(SaveMirror::Instance().RestoreIfNew());
}

TEST_F(SaveMirrorTest, TheLocalSaveWinsAndNothingIsMirroredWithArchivesOff)
{
    SaveController::Init(false);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 3;
    ASSERT_TRUE(SaveController::Save());
    // The store now says 40 and the device 3. Mirroring overwrites the store, so the local value
    // wins although it is smaller.
    KorvelSDK::KV::Storager().SetString("save_record:Level Id", R"({"value":40})");
    SaveMirror::Instance().MirrorLocalSave();
    EXPECT_EQ(Stored("save_record:Level Id"), R"({"value":3})");

    // With the flag off the save still succeeds, but its 4 stays on the device and the store keeps
    // the earlier 3.
    KorvelSDK::KVEditorConfig::IsArchive = false;
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 4;
    ASSERT_TRUE(SaveController::Save());
    EXPECT_EQ(Stored("save_record:Level Id"), R"({"value":3})");
}

TEST_F(SaveMirrorTest, ABrokenArchivedRecordIsSkippedAndTheRestRestored)
{
    KorvelSDK::StoragerManager& store = KorvelSDK::KV::Storager();
    // One of three entries is usable: "Bad" leads to text that does not parse, and 7 is not a
    // name. The restore still reports success and brings back level 9.
    store.SetString("save_records", R"(["Level Id","Bad",7])");
    store.SetString("save_record:Level Id", R"({"value":9})");
    store.SetString("save_record:Bad", "not json");
    base::LogCapture log;
    NewDevice();
    ASSERT_TRUE(SaveMirror::Instance().RestoreIfNew());
    EXPECT_TRUE(log.Contains("the archived record \"Bad\" is not a record; skipped"));
    SaveController::Init(false);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 9);

    NewDevice();
    // Here the index itself does not parse, so there are no names to go by and nothing is
    // restored.
    store.SetString("save_records", "{");
    EXPECT_FALSE(SaveMirror::Instance().RestoreIfNew());
}

} // namespace
} // namespace game

namespace game
{
namespace
{

TEST_F(SaveMirrorTest, ADamagedSaveFileIsRebuiltFromTheMirroredRecords)
{
    // A file cut off in the middle, an empty one, and bytes that are no JSON at all.
    const std::vector<std::string> damages = {std::string("{\"version\":1,\"sa"), std::string(), std::string("\x01garbage\xff")};
    for (const std::string& damage : damages)
    {
        SaveController::Release();
        SaveController::Init(false);
        SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 5;
        SaveController::GetSaveObject<SimpleIntSave>("Currency: Gems").value = 45;
        ASSERT_TRUE(SaveController::Save());
        // Released before the file is overwritten, so the values checked below cannot come from
        // records still in memory.
        SaveController::Release();
        std::ofstream(SaveController::GetFilePath(), std::ios::trunc) << damage;

        base::LogCapture log;
        // Asked while the file is still damaged: the mirrored records alone make the answer true.
        // PrepareSave then puts the bad file aside and rebuilds it, which has to happen before
        // Init.
        EXPECT_TRUE(SaveMirror::Instance().ProgressSurvives());
        SaveMirror::Instance().PrepareSave();
        EXPECT_TRUE(log.Contains("kept aside as"));
        SaveController::Init(false);
        EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 5);
        EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Currency: Gems").value, 45);
    }
    // Nothing survives without the mirrored records: the start-up download is forced.
    SaveController::Release();
    std::filesystem::remove(SaveController::GetFilePath());
    engine::Preferences::DeleteAll();
    EXPECT_FALSE(SaveMirror::Instance().ProgressSurvives());
}

TEST_F(SaveMirrorTest, ADownloadDuringTheRunMergesIntoTheLiveRecordsAndMirrorsWhatTheArchiveLacks)
{
    SaveController::Init(false);
    // These references are held across the download. The checks through them pass only if the
    // merge writes into the live objects instead of replacing them.
    SimpleIntSave& level = SaveController::GetSaveObject<SimpleIntSave>("Level Id");
    SimpleIntSave& gems = SaveController::GetSaveObject<SimpleIntSave>("Currency: Gems");
    level.value = 2;
    gems.value = 9;
    ASSERT_TRUE(SaveController::Save());
    // What a download leaves in the store: another device's further progress, without an upgrade.
    KorvelSDK::KV::Storager().SetString("save_record:Level Id", R"({"value":5})");
    KorvelSDK::KV::Storager().SetString("save_record:Currency: Gems", R"({"value":45})");
    // Changed in memory and not saved, so the store can get this upgrade only through the merge.
    SaveController::GetSaveObject<gamekit::UpgradeSavableObject>("Upgrade: 1").upgradeLevel = 3;
    // Level 5 beats 2, so the downloaded 45 gems replace the local 9. The upgrade, known only on
    // this device, is kept and written to the store.
    KorvelSDK::SDKEvent::ArchiveDownloaded.Invoke();
    EXPECT_EQ(level.value, 5);
    EXPECT_EQ(gems.value, 45);
    EXPECT_EQ(Stored("save_record:Upgrade: 1"), R"({"upgradeLevel":3})");
    // Reloading drops the merged objects, so the 5 below has to come from the file.
    SaveController::Release();
    SaveController::Init(false);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 5) << "the merge is saved";
}

} // namespace
} // namespace game
