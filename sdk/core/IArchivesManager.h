#pragma once

#include <functional>
#include <memory>
#include <string>

namespace KorvelSDK
{

/// The cloud archive of the player's preferences as the SDK core uses it: started by the start-up
/// chain, fed every write of the storage manager, downloaded at start-up when the platform asks for
/// it, flushed after a delivery. Until the online services install their archive manager
/// (SetFactory), the instance is this base, which only logs.
class IArchivesManager
{
public:
    using Factory = std::function<std::unique_ptr<IArchivesManager>()>;

    virtual ~IArchivesManager() = default;

    /// The session's archive manager, made on first use by the installed factory (or the base).
    static IArchivesManager& Instance();
    /// Destroys it (KV::Shutdown); the factory stays installed.
    static void Shutdown();
    /// Installs the archive manager of the online services (once, at start-up).
    static void SetFactory(Factory factory);

    virtual void Init();
    /// Downloads the archive; `callback` gets a status code (0 when there is no archive service) and
    /// a message, exactly once.
    virtual void GetOnlineData(std::function<void(int status, const std::string& message)> callback);
    virtual void SetInt(const std::string& key, int val);
    virtual void SetFloat(const std::string& key, float val);
    virtual void SetString(const std::string& key, const std::string& val);
    virtual void DeleteKey(const std::string& key);
    /// Uploads what it holds at once.
    virtual void Flash();
    /// Nothing of the player's progress survives on this device: the start-up download runs whatever
    /// the local version says (when the server holds an archive), and nothing is uploaded before a
    /// download has succeeded.
    virtual void ForceDownload();
    /// True once a download of this run has written the server's archive into the preferences.
    virtual bool Downloaded() const;

private:
    static inline Factory factory;
    static inline std::unique_ptr<IArchivesManager> instance;
};

} // namespace KorvelSDK
