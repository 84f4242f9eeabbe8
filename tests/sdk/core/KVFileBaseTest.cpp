/*
 * Checks the SDK's file access in a temporary save folder: writing, reading, replacing and
 * deleting, then what happens when the disk says no. Failures come back as false, an empty result
 * or a call of the fail callback, never as an exception in the cases tried here. Asynchronous
 * reads answer on a later frame, so the test has to run frames before it looks at the answers.
 */
#include "sdk/core/KVFileBase.h"

#include <filesystem>

#include "base/Log.h"
#include "tests/sdk/SdkFixture.h"

namespace KorvelSDK
{
namespace
{
using KVFileBaseTest = sdktest::SdkFixture;

TEST_F(KVFileBaseTest, SavesReadsAndDeletesInTheSaveFolder)
{
    KVFileBase files;
    const std::string root = files.GetRootDirectory();
    EXPECT_EQ(root, (folder / "save").string());
    const std::string dir = root + "/notes/deep";
    EXPECT_TRUE(files.CreateDirectory(dir));
    EXPECT_TRUE(files.ExistsDirectory(dir));
    EXPECT_TRUE(files.Save(dir + "/a.txt", "hello"));
    // The bytes 0 and 255 show that the data is kept by length and unchanged; handled as a C
    // string it would end at the first byte.
    EXPECT_TRUE(files.Save(dir + "/b.bin", std::vector<std::uint8_t>{0, 1, 255}));
    EXPECT_EQ(files.Read(dir + "/a.txt"), "hello");
    EXPECT_EQ(files.ReadAllBytes(dir + "/b.bin"), (std::vector<std::uint8_t>{0, 1, 255}));
    EXPECT_TRUE(files.Save(dir + "/a.txt", "again"));
    EXPECT_EQ(files.Read(dir + "/a.txt"), "again");
    // Nothing but the file itself is left behind by the atomic write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
    EXPECT_TRUE(files.DeleteFile(dir + "/a.txt"));
    EXPECT_FALSE(files.ExistsFile(dir + "/a.txt"));
    // Removes the whole tree: "deep" and b.bin are still inside when the parent folder is deleted.
    EXPECT_TRUE(files.DeleteDirectory(root + "/notes"));
    EXPECT_FALSE(files.ExistsDirectory(dir));
}

TEST_F(KVFileBaseTest, FileErrorsAreLoggedAndAnsweredNotThrown)
{
    KVFileBase files;
    base::LogCapture capture;
    const std::string missing = files.GetRootDirectory() + "/missing.txt";
    // A missing file reads the same as an empty one, so only the log entry tells the two apart.
    EXPECT_EQ(files.Read(missing), "");
    EXPECT_TRUE(files.ReadAllBytes(missing).empty());
    EXPECT_TRUE(capture.Contains("KVFileBase.Read.error"));
    // A plain file standing where a folder is needed makes both calls fail, whatever rights the
    // test runs with.
    const std::string blocker = files.GetRootDirectory() + "/plain";
    ASSERT_TRUE(files.Save(blocker, "x"));
    EXPECT_FALSE(files.CreateDirectory(blocker + "/under"));
    EXPECT_FALSE(files.Save(blocker + "/under/file.txt", "x"));

    // The callbacks hold a reference to this list, so it has to outlive the frames run below.
    std::vector<std::string> answers;
    files.ReadAsync(missing, [&](const std::string& text) { answers.push_back("text " + text); },
                    [&](const std::string& error) { answers.push_back("fail " + error); });
    files.ReadAsync(blocker, [&](const std::string& text) { answers.push_back("text " + text); },
                    [&](const std::string& error) { answers.push_back("fail " + error); });
    EXPECT_TRUE(answers.empty()); // answered on a later frame
    Frames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"fail cannot read " + missing, "text x"}));
}
} // namespace
} // namespace KorvelSDK
