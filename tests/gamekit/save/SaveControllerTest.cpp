/*
 * Drives the static SaveController through whole runs of the game: records are fetched by name,
 * changed through the returned reference, written to save.json and read back after a Release and a
 * new Init. The tests cover the round trip, damaged or oversized files, folders that cannot be
 * written, automatic saving and the event that reports records. The controller's state outlives a
 * single test, so it is released on both sides of each one.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"
#include "gamekit/save/SaveController.h"
#include "gamekit/save/SimpleBoolSave.h"
#include "gamekit/save/SimpleIntSave.h"
#include "gamekit/save/SimpleStringSave.h"
#include "tests/gamekit/GamekitFixture.h"

namespace gamekit
{
namespace
{

// A record of several fields of different kinds.
struct ProductSave : SaveObject
{
    bool isUnlocked = false;
    int rewardedVideoWatchedAmount = 0;
    std::string note;

    void Read(base::FieldReader& fields) override
    {
        // The member's present value goes in as the second argument, so a fresh record offers its
        // defaults. The keys must match those in Write, and they are not the member names: "owned"
        // holds isUnlocked and "videos" holds the amount.
        isUnlocked = fields.Bool("owned", isUnlocked);
        rewardedVideoWatchedAmount = fields.Int("videos", rewardedVideoWatchedAmount);
        note = fields.String("note", note);
    }
    void Write(RecordWriter& fields) const override
    {
        fields.Set("owned", isUnlocked);
        fields.Set("videos", rewardedVideoWatchedAmount);
        fields.Set("note", note);
    }
};

class SaveControllerTest : public testing::GamekitFixture
{
protected:
    void SetUp() override
    {
        GamekitFixture::SetUp();
        // No Init has run in this test yet, so Release must also work on a controller that holds
        // nothing. Restart relies on the same thing when a test calls it first.
        SaveController::Release();
    }
    void TearDown() override
    {
        SaveController::Release();
        GamekitFixture::TearDown();
    }
    // What a new run of the game sees.
    void Restart()
    {
        // Releasing drops the records in memory, so whatever a test reads afterwards has come from
        // the file or is a default. References fetched earlier must not be used past this point.
        SaveController::Release();
        SaveController::Init(true, false, -1.0f);
    }
};

TEST_F(SaveControllerTest, RecordsSurviveARestart)
{
    SaveController::Init(true, false, -1.0f);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 0); // fresh save
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 7;
    ProductSave& product = SaveController::GetSaveObject<ProductSave>("Store Product:hole_lava");
    product.isUnlocked = true;
    product.rewardedVideoWatchedAmount = 2;
    SaveController::GetSaveObject<SimpleStringSave>("Store Type: Skins").value = "hole_lava";
    ASSERT_TRUE(SaveController::Save());
    EXPECT_TRUE(base::Files::Exists(base::Files::Join(saveDir, "save.json")));

    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 7);
    EXPECT_TRUE(SaveController::GetSaveObject<ProductSave>("Store Product:hole_lava").isUnlocked);
    EXPECT_EQ(
        SaveController::GetSaveObject<ProductSave>("Store Product:hole_lava").rewardedVideoWatchedAmount, 2);
    // Not fetched during this run: still written back by the next save.
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 8;
    ASSERT_TRUE(SaveController::Save());

    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 8);
    // Last touched before the first restart, this record has been loaded and saved once without
    // any code asking for it by type.
    EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("Store Type: Skins").value, "hole_lava");
}

TEST_F(SaveControllerTest, DamagedFileIsKeptAsideAndDefaultsUsed)
{
    const std::string path = base::Files::Join(saveDir, "save.json");
    // The text opens three braces and closes one. The value 3 is readable in it, yet the test
    // expects 0 below: nothing is salvaged from a file that does not parse as a whole.
    ASSERT_TRUE(base::Files::WriteAtomic(path, "{\"saves\": {\"Level Id\": {\"value\": 3}"));
    base::LogCapture log;
    SaveController::Init(true, false, -1.0f);
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_TRUE(base::Files::Exists(path + ".corrupt-1"));
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 0);

    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 1;
    ASSERT_TRUE(SaveController::Save());
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 1);
    // The copy set aside still holds the exact broken text, even after a good save has been
    // written under the original name.
    EXPECT_EQ(base::Files::ReadText(path + ".corrupt-1").value(),
              "{\"saves\": {\"Level Id\": {\"value\": 3}");
}

TEST_F(SaveControllerTest, SavesTooDeepOrTooLargeAreKeptAsideLikeDamagedOnes)
{
    const std::string path = base::Files::Join(saveDir, "save.json");
    // Both texts are well-formed JSON, so only the limits can reject them. This one nests 100000
    // arrays; the next has a string of MAX_FILE_BYTES characters, and the JSON around it pushes
    // the file over that size.
    const std::string deep = R"({"saves": {"Level Id": {"value": 3}, "x": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}}";
    const std::string large = R"({"saves": {"Level Id": {"value": 3}, "x": {"junk": ")" +
                              std::string(SaveController::MAX_FILE_BYTES, 'j') + "\"}}}";
    for (const std::string* text : {&deep, &large})
    {
        ASSERT_TRUE(base::Files::WriteAtomic(path, *text));
        base::LogCapture log;
        Restart();
        // Only the size is printed on failure, which tells the two cases apart without dumping the
        // huge text.
        EXPECT_TRUE(log.Contains("damaged")) << text->size();
        EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 0);
        EXPECT_EQ(base::Files::ReadText(path + ".corrupt-1").value(), *text);
        // The second round expects its copy under the same "-1" name, so the first round's copy
        // has to go.
        std::filesystem::remove(path + ".corrupt-1");
    }
}

TEST_F(SaveControllerTest, AnUnwritableFolderIsSaidOnceAMinuteAndTriedUntilItWorks)
{
    // The save folder is a file: nothing can be written below it.
    const std::string blocked = base::Files::Join(saveDir, "blocked");
    ASSERT_TRUE(base::Files::WriteAtomic(blocked, "a file"));
    engine::Paths::SetPersistentDataPath(blocked);
    SaveController::Init(true, false, -1.0f);
    base::LogCapture log;
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 4;
    // Ninety seconds leave room for the message at the first try and one repeat a minute later,
    // but not for a third near two minutes. Failing tries in between must stay silent.
    RunSeconds(90.0);
    const auto said = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
            return line.find("SaveController.Save: the save could not be written") != std::string::npos;
        });
    };
    EXPECT_EQ(said(), 2) << "once at the first try, once more a minute later";
    EXPECT_TRUE(SaveController::WriteFailing());
    EXPECT_FALSE(SaveController::Save());

    // The folder comes back: the next automatic check writes what was kept in memory.
    std::filesystem::remove(blocked);
    // No Save call is made here. With an interval of -1 automatic saving still runs, and one
    // second is enough for it to retry.
    RunSeconds(1.0);
    EXPECT_FALSE(SaveController::WriteFailing());
    EXPECT_TRUE(log.Contains("SaveController.Save: the save is written again"));
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 4);
}

TEST_F(SaveControllerTest, MalformedFieldKeepsItsDefaultAndTheRestLoads)
{
    const std::string path = base::Files::Join(saveDir, "save.json");
    // The file parses, but "four" is no integer. That costs only the one field: it falls back to
    // 0, the log names its record, "Sound" loads as usual and no copy is set aside.
    ASSERT_TRUE(base::Files::WriteAtomic(
        path, R"({"version": 1, "saves": {"Level Id": {"value": "four"}, "Sound": {"value": true}}})"));
    base::LogCapture log;
    SaveController::Init(true, false, -1.0f);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 0);
    EXPECT_TRUE(log.Contains("Level Id"));
    EXPECT_TRUE(SaveController::GetSaveObject<SimpleBoolSave>("Sound").value);
    EXPECT_FALSE(base::Files::Exists(path + ".corrupt-1"));
}

TEST_F(SaveControllerTest, AutomaticSavingWritesChangesOnItsInterval)
{
    const std::string path = base::Files::Join(saveDir, "save.json");
    SaveController::Init(true, false, 0.5f);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 5;
    // Thirty frames make up the 0.5 s interval, so after 20 of them, about 0.33 s, nothing may be
    // on disk yet.
    RunFrames(20);
    EXPECT_FALSE(base::Files::Exists(path));
    RunFrames(10); // 0.5 s
    ASSERT_TRUE(base::Files::Exists(path));
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 5);
}

TEST_F(SaveControllerTest, WithoutAutomaticSavingOnlySaveWrites)
{
    const std::string path = base::Files::Join(saveDir, "save.json");
    SaveController::Init(false, false, -1.0f);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 5;
    RunSeconds(3.0);
    EXPECT_FALSE(base::Files::Exists(path));
    SaveController::Save();
    EXPECT_TRUE(base::Files::Exists(path));
}

TEST_F(SaveControllerTest, ClearingStartsFromDefaults)
{
    SaveController::Init(true, false, -1.0f);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 9;
    SaveController::Save();
    SaveController::Release();
    // The second argument makes Init discard the stored save. Restart passes false there, so it
    // cannot be used for this step.
    SaveController::Init(true, true, -1.0f);
    // Asked before the record is fetched, so the answer depends only on what Init left behind.
    EXPECT_FALSE(SaveController::HasSave("Level Id"));
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 0);
}

} // namespace
} // namespace gamekit

namespace gamekit
{
namespace
{
TEST_F(SaveControllerTest, EachChangeIsToldOnceAsItsWriteIsHandedOverAndAFailureIsSaidWhenItIsKnown)
{
    std::vector<std::string> told;
    // Subscribing works before Init. The list is declared first, so it outlives the subscription
    // whose callback writes to it.
    engine::Subscription listening(SaveController::OnRecordWritten(),
                                   [&](const std::string& name, const nlohmann::ordered_json& record) {
                                       told.push_back(name + "=" + record.dump());
                                   });
    SaveController::Init(false, false, -1.0f);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 3;
    SaveController::GetSaveObject<SimpleStringSave>("Store Type: Skins").value = "a";
    ASSERT_TRUE(SaveController::Save());
    EXPECT_EQ(told, (std::vector<std::string>{R"(Level Id={"value":3})", R"(Store Type: Skins={"value":"a"})"}));

    told.clear();
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 4;
    ASSERT_TRUE(SaveController::Save());
    // Nothing has changed since the save before, so this one succeeds without another report. The
    // skins record is not reported either, as only the level changed.
    ASSERT_TRUE(SaveController::Save(true));
    EXPECT_EQ(told, (std::vector<std::string>{R"(Level Id={"value":4})"}));

    // The frame does not wait for the disk: the write that fails is said once its outcome is in, the
    // progress stays in memory and the next save writes it.
    told.clear();
    const std::string blocked = base::Files::Join(saveDir, "blocked");
    ASSERT_TRUE(base::Files::WriteAtomic(blocked, "a file"));
    // Kept so that the real folder can be put back below, where the value still in memory is
    // written.
    const std::string folder = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(blocked);
    SaveController::GetSaveObject<SimpleIntSave>("Level Id").value = 5;
    base::LogCapture log;
    SaveController::Save();
    EXPECT_TRUE(SaveController::WriteFailing());
    EXPECT_TRUE(log.Contains("SaveController.Save: the save could not be written"));
    EXPECT_FALSE(SaveController::Save()) << "a save while the writes fail says so";
    // Two saves were tried with the value 5, but it is told once: the report belongs to the
    // hand-over of a change, not to a successful write, and a retry does not repeat it.
    EXPECT_EQ(told, (std::vector<std::string>{R"(Level Id={"value":5})"}));
    engine::Paths::SetPersistentDataPath(folder);
    SaveController::Save();
    EXPECT_FALSE(SaveController::WriteFailing());
    Restart();
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("Level Id").value, 5);
}
} // namespace
} // namespace gamekit
