/*
 * Puts one key rule in front of two stores. Reads ask the preferences alone, while writes and
 * deletes go to the preferences first and then to the cloud archive. The object holds no stored
 * values, so it can be destroyed and made again without losing any.
 */
#include "sdk/core/StoragerManager.h"

#include "engine/core/Preferences.h"
#include "sdk/core/IArchivesManager.h"
#include "sdk/core/SDKConfig.h"

namespace KorvelSDK
{
StoragerManager& StoragerManager::Instance()
{
    if (!instance)
        instance.reset(new StoragerManager());
    return *instance;
}

void StoragerManager::Shutdown() { instance.reset(); }

std::string StoragerManager::StoredKey(const std::string& key)
{
    // With GameName "Foo" and the prefix on, "kv_cur_level" becomes "Fookv_cur_level". The
    // settings are read on each call, so changing either one after values are saved makes lookups
    // use different keys and miss the earlier entries.
    return SDKConfig::ArchivesAddPrefix ? SDKConfig::GameName + key : key;
}

int StoragerManager::GetInt(const std::string& key, int defaultVal) const
{
    return engine::Preferences::GetInt(StoredKey(key), defaultVal);
}

void StoragerManager::SetInt(const std::string& key, int val)
{
    engine::Preferences::SetInt(StoredKey(key), val);
    // Callers pass the plain key; passing an already stored key would add the prefix twice.
    IArchivesManager::Instance().SetInt(StoredKey(key), val);
}

float StoragerManager::GetFloat(const std::string& key, float defaultVal) const
{
    return engine::Preferences::GetFloat(StoredKey(key), defaultVal);
}

void StoragerManager::SetFloat(const std::string& key, float val)
{
    engine::Preferences::SetFloat(StoredKey(key), val);
    IArchivesManager::Instance().SetFloat(StoredKey(key), val);
}

std::string StoragerManager::GetString(const std::string& key, const std::string& defaultVal) const
{
    return engine::Preferences::GetString(StoredKey(key), defaultVal);
}

void StoragerManager::SetString(const std::string& key, const std::string& val)
{
    engine::Preferences::SetString(StoredKey(key), val);
    IArchivesManager::Instance().SetString(StoredKey(key), val);
}

bool StoragerManager::HasKey(const std::string& key) const { return engine::Preferences::HasKey(StoredKey(key)); }

void StoragerManager::DeleteKey(const std::string& key)
{
    engine::Preferences::DeleteKey(StoredKey(key));
    IArchivesManager::Instance().DeleteKey(StoredKey(key));
}

} // namespace KorvelSDK
