#pragma once

#include <memory>
#include <string>

namespace KorvelSDK
{

/// The SDK's key-value store on the persistent preferences: with SDKConfig.ArchivesAddPrefix on,
/// every key gets SDKConfig.GameName in front (no separator); every write and delete is mirrored,
/// under the same key, into the cloud archive. It also owns the names of the SDK's preference keys.
class StoragerManager
{
public:
    /// The one store of the session, made on first use.
    static StoragerManager& Instance();
    /// Destroys it (KV::Shutdown); the preferences themselves stay.
    static void Shutdown();

    int GetInt(const std::string& key, int defaultVal) const;
    void SetInt(const std::string& key, int val);
    float GetFloat(const std::string& key, float defaultVal) const;
    void SetFloat(const std::string& key, float val);
    std::string GetString(const std::string& key, const std::string& defaultVal) const;
    void SetString(const std::string& key, const std::string& val);
    bool HasKey(const std::string& key) const;
    /// Deletes the preference (a missing one is harmless) and mirrors the delete.
    void DeleteKey(const std::string& key);
    /// The key as stored: with or without the game-name prefix.
    static std::string StoredKey(const std::string& key);

    // The SDK's preference keys -------------------------------------------------------------------
    const std::string kv_first_create_order = "kv_first_create_order";
    const std::string kv_login_times = "kv_login_times";
    const std::string kv_login_days = "kv_login_days";
    const std::string kv_cur_login_date = "kv_cur_login_date";
    const std::string kv_all_key = "kv_all_key";
    const std::string kv_tt_openId = "kv_tt_openId";
    const std::string kv_isVerified = "kv_isVerified";
    const std::string kv_isPrivacy = "kv_isPrivacy";
    const std::string kv_cache_order_info = "kv_cache_order_info";
    const std::string switchBGMKey = "kv_switchBGMKey";
    const std::string switchEffectAudioKey = "kv_SwitchEffectAudioKey";
    const std::string switchVibrateKey = "kv_SwitchVibrateKey";
    const std::string bgmVolumeKey = "kv_bgmVolumeKey";
    const std::string effectVolumeKey = "kv_effectVolumeKey";
    const std::string kv_removedad = "kv_removedad";
    const std::string kv_archives_version = "kv_archives_version";
    const std::string kv_cur_level = "kv_cur_level";
    const std::string kv_cur_level_model = "kv_cur_level_model";
    const std::string intersTime = "kv_show_inters_times";
    const std::string rewardTime = "kv_show_reward_times";
    const std::string bannerTime = "kv_show_banner_times";

private:
    StoragerManager() = default;
    static inline std::unique_ptr<StoragerManager> instance;
};

} // namespace KorvelSDK
