#include "sdk/core/IArchivesManager.h"

#include "framework/core/utility/Debug.h"

namespace KorvelSDK
{
using KorvelFramework::Utility::Debug;

IArchivesManager& IArchivesManager::Instance()
{
    if (!instance)
        instance = factory ? factory() : std::make_unique<IArchivesManager>();
    return *instance;
}

void IArchivesManager::Shutdown() { instance.reset(); }

void IArchivesManager::SetFactory(Factory made)
{
    factory = std::move(made);
    instance.reset();
}

void IArchivesManager::Init() { Debug::LogSDK("ArchivesManager.Init: no cloud archive service in this build"); }

void IArchivesManager::GetOnlineData(std::function<void(int status, const std::string& message)> callback)
{
    Debug::LogSDK("ArchivesManager.GetOnlineData: no cloud archive service in this build");
    // Answers before returning, with status 0. An empty callback has to be skipped, because
    // calling it would throw.
    if (callback)
        callback(0, "no cloud archive service");
}

void IArchivesManager::SetInt(const std::string&, int) {}
void IArchivesManager::SetFloat(const std::string&, float) {}
void IArchivesManager::SetString(const std::string&, const std::string&) {}
void IArchivesManager::DeleteKey(const std::string&) {}

void IArchivesManager::Flash() { Debug::LogSDK("ArchivesManager.Flash: no cloud archive service in this build"); }
void IArchivesManager::ForceDownload() {}
bool IArchivesManager::Downloaded() const { return false; }

} // namespace KorvelSDK
