/*
 * Checks that files are replaced whole, that a failed write explains itself, and that temporaries
 * of ended processes are cleared away. A temporary is named after its target plus ".tmp-" and the
 * id of the process writing it, and that id decides whether a leftover may be removed. Each test
 * works in a folder of its own, emptied before and deleted after.
 */
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Log.h"

namespace base::test
{
namespace
{
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("sinkhaven-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& leaf) const { return (dir / leaf).string(); }
    std::filesystem::path dir;
};

TEST_F(FilesTest, AWriteReplacesTheFileWholeInsteadOfWritingIntoIt)
{
    const std::string save = Path("save.json");
    ASSERT_TRUE(Files::WriteAtomic(save, "old"));
    // A second name for the old file: a write into the file itself would change what it reads.
    std::filesystem::create_hard_link(save, Path("old-link"));
    ASSERT_TRUE(Files::WriteAtomic(save, "new contents"));
    EXPECT_EQ(Files::ReadText(save), "new contents");
    EXPECT_EQ(Files::ReadText(Path("old-link")), "old");
    // Nothing is left beside it.
    int files = 0;
    // Iteration skips the dot entries, so the two are save.json and old-link; a third would be a
    // forgotten temporary.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(FilesTest, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    const std::string save = Path("save.json");
    ASSERT_TRUE(Files::WriteAtomic(save, "kept"));
    // A folder where the file should be: its temporary cannot be made.
    ASSERT_TRUE(Files::WriteAtomic(Path("blocker"), "a file"));
    LogCapture log;
    // The silent form has to run first, while the capture is still empty, because the logging form
    // below adds its line to the same capture.
    const Result<> silent = Files::TryWriteAtomic(Path("blocker/save.json"), "lost");
    EXPECT_FALSE(silent.Ok());
    // The problem names the temporary, as that is the file that could not be opened. The process
    // id after the dash is left out of the comparison.
    EXPECT_NE(silent.error.find("blocker/save.json.tmp-"), std::string::npos) << silent.error;
    EXPECT_TRUE(log.Lines().empty()) << "the silent form leaves the telling to the caller";
    EXPECT_FALSE(Files::WriteAtomic(Path("blocker/save.json"), "lost"));
    EXPECT_TRUE(log.Contains("Files.WriteAtomic: cannot open"));
    EXPECT_EQ(Files::ReadText(save), "kept");
}

TEST_F(FilesTest, TemporariesOfDeadWritersAreRemoved)
{
    // A child that exits at once and is waited for yields an id that no running process holds.
    // Without the wait it would stay a zombie and its id would still count as taken.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ASSERT_TRUE(Files::CreateDirectories(Path("Caches")));
    const std::string stale = Path("preferences.json.tmp-" + std::to_string(child));
    const std::string nested = Path("Caches/a.png.tmp-" + std::to_string(child));
    // The parent process normally outlives the test, so its id stands for a writer that is still
    // running.
    const std::string live = Path("save.json.tmp-" + std::to_string(::getppid()));
    // "x" is no process id, so this name must not be taken for a temporary.
    const std::string other = Path("notes.tmp-x");
    for (const std::string& path : {stale, nested, live, other})
        ASSERT_TRUE(Files::WriteAtomic(path, "half"));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.string()), 2);
    EXPECT_FALSE(Files::Exists(stale));
    EXPECT_FALSE(Files::Exists(nested));
    EXPECT_TRUE(Files::Exists(live)) << "a running writer may still rename its temporary";
    EXPECT_TRUE(Files::Exists(other));
}

} // namespace
} // namespace base::test
