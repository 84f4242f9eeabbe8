/*
 * Exercises a writer that takes file contents from the caller and puts them on disk in the
 * background. Submit returns a version number, Flush and Settle wait, and TakeOutcome tells how
 * the newest write of a path ended. The writer is reached through one shared instance, so TearDown
 * shuts it down before the test's folder is deleted. A long sync delay plays the slow disk and
 * opens a window in which a test can hand over more work or look at the files.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/FileWriter.h"
#include "base/Files.h"

namespace base::test
{
namespace
{
using std::chrono::milliseconds;

class FileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs that overlap in separate folders. The folder is emptied
        // first, since an earlier run with the same id may have left files in it.
        dir = std::filesystem::temp_directory_path() / ("sinkhaven-writer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // Must come before the folder is removed, or a write still under way could meet a
        // vanishing folder.
        FileWriter::Shutdown();
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& leaf) const { return (dir / leaf).string(); }
    // The file as another process sees it now, without waiting for the writer.
    static std::string OnDisk(const std::string& path)
    {
        // The marker keeps a file that cannot be opened apart from one that is empty.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return "<none>";
        std::string text;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
        return text;
    }
    std::filesystem::path dir;
};

TEST_F(FileWriterTest, TheCallerGoesOnWhileTheDiskIsSlowAndTheNewestContentsWin)
{
    FileWriter& writer = FileWriter::Instance();
    writer.SetSyncDelay(milliseconds(300));
    const std::string slow = Path("slow.json");
    const std::string save = Path("save.json");
    writer.Submit(slow, "slow");
    // Handed over while the slow file is being written: nothing of it is on disk yet, and each newer
    // version replaces the one still waiting.
    std::uint64_t last = 0;
    for (int version = 1; version <= 20; ++version)
        last = writer.Submit(save, "version " + std::to_string(version));
    EXPECT_TRUE(writer.Busy());
    EXPECT_EQ(OnDisk(save), "<none>");
    // The limit is in seconds, far above the 300 ms delay, so running out of time here means the
    // writer is stuck.
    ASSERT_TRUE(writer.Flush(5.0));
    EXPECT_EQ(OnDisk(slow), "slow");
    EXPECT_EQ(OnDisk(save), "version 20");
    const std::optional<FileWriter::Outcome> outcome = writer.TakeOutcome(save);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->version, last) << "only the newest of the twenty was written";
    EXPECT_TRUE(outcome->problem.empty());
    EXPECT_FALSE(writer.TakeOutcome(save)) << "an outcome is told once";
}

TEST_F(FileWriterTest, FilesAreWrittenInTheOrderTheyWereHandedOver)
{
    FileWriter& writer = FileWriter::Instance();
    writer.SetSyncDelay(milliseconds(100));
    const std::string first = Path("a.json");
    const std::string second = Path("b.json");
    writer.Submit(Path("busy.json"), "keeps the writer busy");
    writer.Submit(first, "a1");
    writer.Submit(second, "b1");
    writer.Submit(first, "a2"); // replaces a1, and takes its turn after b1
    // Whenever a2 is on disk, b1 (handed over before it) is too.
    for (int look = 0; look < 2000; ++look)
    {
        // The first file must be read before the second. In the other order b1 could land between
        // the two reads and a correct run would look wrong.
        if (OnDisk(first) == "a2")
        {
            EXPECT_EQ(OnDisk(second), "b1") << "a2 landed before b1";
            break;
        }
        ::usleep(500);
    }
    // Repeated after the loop for the case that it ran out without ever seeing a2.
    EXPECT_EQ(OnDisk(first), "a2");
    EXPECT_EQ(OnDisk(second), "b1");
}

TEST_F(FileWriterTest, AFlushIsBoundedAndADirectWriteIsNeverOvertakenByAnOlderOne)
{
    FileWriter& writer = FileWriter::Instance();
    writer.SetSyncDelay(milliseconds(600));
    const std::string path = Path("prefs.json");
    writer.Submit(path, "handed over");
    // The wait gives up after 50 ms of a 600 ms delay. Giving up does not drop the write, which
    // the direct write below relies on.
    EXPECT_FALSE(writer.Flush(0.05)) << "a disk slower than the limit is not waited for";
    // A direct write of the same file waits for the one handed over, so it lands last.
    ASSERT_TRUE(Files::WriteAtomic(path, "written directly"));
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(OnDisk(path), "written directly");
}

TEST_F(FileWriterTest, AFailedWriteIsToldWithItsProblem)
{
    // A plain file stands where the path needs a folder, so opening fails whatever rights the test
    // runs with.
    ASSERT_TRUE(Files::WriteAtomic(Path("blocked"), "a file"));
    FileWriter& writer = FileWriter::Instance();
    const std::string path = Path("blocked/save.json");
    const std::uint64_t version = writer.Submit(path, "{}");
    // True means that nothing is pending for this path any more, not that the write worked; the
    // outcome tells that.
    ASSERT_TRUE(writer.Settle(path));
    const std::optional<FileWriter::Outcome> outcome = writer.TakeOutcome(path);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->version, version);
    EXPECT_NE(outcome->problem.find("cannot open"), std::string::npos) << outcome->problem;
}

TEST_F(FileWriterTest, AKillAtAnyMomentLeavesAWholeOlderOrNewerFile)
{
    const std::string path = Path("save.json");
    // Versions of different lengths, so that half of one would show.
    const auto contents = [](int version) { return std::to_string(version) + ":" + std::string(version * 997 % 60000, 'x'); };
    // The kill comes 5 ms after the fork in the first round and 38 ms after it in the last. The
    // file stays between rounds, so a child killed early may leave the one from the round before.
    for (int round = 0; round < 12; ++round)
    {
        // fork copies only the calling thread, so the writer is first asked for inside the child,
        // where its background work can run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            FileWriter& writer = FileWriter::Instance();
            // The loop has no end on purpose: the child must not return into the test framework,
            // and only SIGKILL stops it.
            for (int version = 1;; ++version)
            {
                writer.Submit(path, contents(version));
                ::usleep(200);
            }
        }
        ::usleep(static_cast<useconds_t>(5000 + round * 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped nothing writes to the file any more, so the read below sees a
        // settled state.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string text = OnDisk(path);
        if (text == "<none>")
            continue; // killed before its first rename
        // The number before the colon is enough to rebuild the whole text: version 61 gives 61 *
        // 997 = 60817, so 817 letters after the colon.
        const int version = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(text, contents(version)) << "round " << round;
    }
}

} // namespace
} // namespace base::test
