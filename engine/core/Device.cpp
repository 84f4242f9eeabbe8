/*
 * Holds device facts in file-level variables that the platform and render layers fill in through
 * setters and the rest of the program reads. The language and the identifier are worked out when
 * asked for: the language from an override or the environment, the identifier from memory, then
 * the stored file, then fresh random digits.
 */
#include "engine/core/Device.h"

#include <cctype>
#include <cstdlib>
#include <random>

#include "base/Files.h"
#include "base/Log.h"
#include "base/StoredFile.h"
#include "engine/core/Paths.h"

namespace engine
{
namespace
{
int gWidth = 720;
int gHeight = 1280;
std::string gLanguage;
std::string gIdentifier;
std::string gGpuName;
std::string gGpuVersion;
} // namespace

int Device::ScreenWidth() { return gWidth; }
int Device::ScreenHeight() { return gHeight; }

void Device::SetScreenSize(int width, int height)
{
    // Zero or negative sizes become 1, so a ratio of width to height never divides by zero.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

std::string Device::SystemLanguage()
{
    if (!gLanguage.empty())
        return gLanguage;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        // Two leading letters are required: "de_DE.UTF-8" gives "de", while "C" or an empty value
        // moves on to the next variable.
        if (value && std::isalpha(static_cast<unsigned char>(value[0])) && std::isalpha(static_cast<unsigned char>(value[1])))
            return {static_cast<char>(std::tolower(value[0])), static_cast<char>(std::tolower(value[1]))};
    }
    return "en";
}

void Device::SetSystemLanguage(const std::string& language) { gLanguage = language; }

std::string Device::DeviceModel() { return "Desktop Linux"; }

std::string Device::GpuName() { return gGpuName; }
std::string Device::GpuVersion() { return gGpuVersion; }

void Device::SetGpu(const std::string& name, const std::string& version)
{
    gGpuName = name;
    gGpuVersion = version;
}

std::string Device::UniqueIdentifier()
{
    const std::string path = base::Files::Join(Paths::PersistentDataPath(), "device_id");
    if (!gIdentifier.empty())
        return gIdentifier;
    // 32 hex digits; anything else there (a link to a device included) is replaced by a new one.
    if (const base::StoredFile stored = base::StoredFile::Load(path, 32); stored.Read() && stored.contents.size() == 32)
        return gIdentifier = stored.contents;
    std::random_device source;
    static const char* const hex = "0123456789abcdef";
    std::string made;
    // Sixteen divides the generator's range evenly, so each hex digit is equally likely.
    for (int i = 0; i < 32; ++i)
        made += hex[source() % 16];
    base::Files::WriteAtomic(path, made);
    // Kept in memory too, so later calls in this run return the same identifier without touching
    // the file.
    return gIdentifier = made;
}

void Device::Vibrate(int milliseconds) { base::Log::Info("Device.Vibrate " + std::to_string(milliseconds) + " ms"); }

} // namespace engine
