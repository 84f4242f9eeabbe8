#include "sdk/core/KVFileBase.h"

#include <filesystem>
#include <system_error>

#include "base/Files.h"
#include "engine/core/Paths.h"
#include "framework/core/utility/Debug.h"
#include "framework/ui/routine/RoutineManager.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;
namespace fs = std::filesystem;

namespace
{
void LogFailure(const std::string& operation, const std::string& path, const std::string& problem)
{
    Debug::LogSDK("KVFileBase." + operation + ".error " + path + ": " + problem);
}

// Hands an answer over on a later frame, as a read that took time would; without a running world
// there is no later frame, so it is handed over at once.
void Later(std::function<void()> answer)
{
    // The routine gets a copy of the answer, because it is still needed here when the handle comes
    // back empty. Without the direct call below, the caller would then wait forever.
    KorvelFramework::RoutineHandle handle = KorvelFramework::RoutineManager::Instance().Delay(0.0f, answer);
    if (handle.IsEmpty())
        answer();
}
} // namespace

bool KVFileBase::Save(const std::string& path, const std::string& text)
{
    if (base::Files::WriteAtomic(path, text))
        return true;
    LogFailure("Save", path, "cannot write");
    return false;
}

bool KVFileBase::Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The string is only a byte container here; built from iterators, it keeps zero bytes.
    return Save(path, std::string(bytes.begin(), bytes.end()));
}

std::string KVFileBase::Read(const std::string& path)
{
    std::optional<std::string> text = base::Files::ReadText(path);
    if (!text)
    {
        LogFailure("Read", path, "cannot read");
        return {};
    }
    return *text;
}

void KVFileBase::ReadAsync(const std::string& path, TextCallback suc, TextCallback fail)
{
    std::optional<std::string> text = base::Files::ReadText(path);
    Later([text = std::move(text), path, suc = std::move(suc), fail = std::move(fail)] {
        if (text)
        {
            if (suc)
                suc(*text);
        }
        else if (fail)
        {
            fail("cannot read " + path);
        }
    });
}

void KVFileBase::ReadAsync(const std::string& path, BytesCallback suc, TextCallback fail)
{
    std::optional<std::vector<std::uint8_t>> bytes = base::Files::ReadBytes(path);
    Later([bytes = std::move(bytes), path, suc = std::move(suc), fail = std::move(fail)] {
        if (bytes)
        {
            if (suc)
                suc(*bytes);
        }
        else if (fail)
        {
            fail("cannot read " + path);
        }
    });
}

std::vector<std::uint8_t> KVFileBase::ReadAllBytes(const std::string& path)
{
    std::optional<std::vector<std::uint8_t>> bytes = base::Files::ReadBytes(path);
    if (!bytes)
    {
        LogFailure("ReadAllBytes", path, "cannot read");
        return {};
    }
    return *bytes;
}

bool KVFileBase::ExistsFile(const std::string& path)
{
    std::error_code error;
    // An error while looking the path up counts as "does not exist" and is not logged.
    return fs::is_regular_file(path, error);
}

bool KVFileBase::DeleteFile(const std::string& path)
{
    std::error_code error;
    // A missing file sets no error, so deleting the same file twice returns true both times.
    fs::remove(path, error);
    if (!error)
        return true;
    LogFailure("DeleteFile", path, error.message());
    return false;
}

std::string KVFileBase::GetRootDirectory() { return engine::Paths::PersistentDataPath(); }

bool KVFileBase::ExistsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool KVFileBase::DeleteDirectory(const std::string& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (!error)
        return true;
    LogFailure("DeleteDirectory", path, error.message());
    return false;
}

bool KVFileBase::CreateDirectory(const std::string& path)
{
    std::error_code error;
    // A folder that already exists is no error, so callers need not test for it first.
    fs::create_directories(path, error);
    if (!error)
        return true;
    LogFailure("CreateDirectory", path, error.message());
    return false;
}

} // namespace KorvelSDK
