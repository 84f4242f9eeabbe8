/*
 * Checks how storage keys are formed and that writes reach both the local preferences and the
 * archive. The fixture installs a factory for a recording archive, whose entries land in the
 * fixture's own list in the order of the calls. One test then compares both sides before and after
 * the prefix is switched on.
 */
#include "sdk/core/StoragerManager.h"

#include "sdk/core/IArchivesManager.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
// Records what the storage manager mirrors into the cloud archive.
class RecordingArchive : public IArchivesManager
{
public:
    explicit RecordingArchive(std::vector<std::string>& log) : log(log) {}
    void SetInt(const std::string& key, int val) override { log.push_back("int " + key + "=" + std::to_string(val)); }
    void SetString(const std::string& key, const std::string& val) override { log.push_back("text " + key + "=" + val); }
    void SetFloat(const std::string& key, float) override { log.push_back("float " + key); }
    void DeleteKey(const std::string& key) override { log.push_back("delete " + key); }

private:
    // Refers to the fixture's vector, which must therefore outlive the archive.
    std::vector<std::string>& log;
};

class StoragerManagerTest : public sdktest::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        IArchivesManager::SetFactory([this] { return std::make_unique<RecordingArchive>(mirrored); });
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it is removed before the fixture goes away.
        IArchivesManager::SetFactory(nullptr);
        SdkFixture::TearDown();
    }
    std::vector<std::string> mirrored;
};

TEST_F(StoragerManagerTest, KeysTakeTheGameNamePrefixAndEveryWriteIsMirrored)
{
    StoragerManager& storage = StoragerManager::Instance();
    storage.SetInt("kv_removedad", 1);
    SDKConfig::ArchivesAddPrefix = true;
    SDKConfig::GameName = "Sinkhaven";
    storage.SetInt("kv_removedad", 2);
    storage.SetString("kv_userTag", "t");
    storage.SetFloat("volume", 0.5f);
    // Deleting a key that was never stored is mirrored too, as the last expected entry shows.
    storage.DeleteKey("never_set");
    // The first write happened without a prefix and keeps its old key, so 1 stays there while 2
    // goes to "Sinkhaven" + "kv_removedad".
    EXPECT_EQ(engine::Preferences::GetInt("kv_removedad", 0), 1);
    EXPECT_EQ(engine::Preferences::GetInt("Sinkhavenkv_removedad", 0), 2);
    EXPECT_EQ(storage.GetInt("kv_removedad", 0), 2);
    EXPECT_TRUE(storage.HasKey("kv_userTag"));
    EXPECT_FALSE(engine::Preferences::HasKey("kv_userTag"));
    EXPECT_EQ(mirrored, (std::vector<std::string>{"int kv_removedad=1", "int Sinkhavenkv_removedad=2",
                                                  "text Sinkhavenkv_userTag=t", "float Sinkhavenvolume",
                                                  "delete Sinkhavennever_set"}));
}
} // namespace
} // namespace KorvelSDK
