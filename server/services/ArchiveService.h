#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/Result.h"
#include "server/http/Router.h"
#include "server/services/ServiceContext.h"

namespace korvel::server
{

/// The cloud archives of both channels, kept per player and game version: channel 1 exchanges Base64
/// text inside the envelope, channel 2 gzip bytes. An upload names the version the device's archive
/// is at (0..ArchiveVersion::MAX, else 400). One below the version held is refused with code 409 and
/// changes nothing: that device has not seen the newer archive and downloads it first. Any other merges
/// its entries (a newer value of a key replaces the older) and puts the archive at the sent version + 1,
/// so every other device of the player sees a newer archive at its next login. Versions are stored as
/// 64-bit integers and never go down.
class ArchiveService
{
public:
    /// Largest text a gzip upload may inflate to.
    static constexpr std::size_t MAX_INFLATED = 16u * 1024u * 1024u;

    explicit ArchiveService(ServiceContext& context) : context(context) {}
    void Register(Router& router);

    Reply SaveText(const Call& call);
    Reply SaveGzip(const Call& call);
    Reply GetText(const Call& call);
    Reply GetGzip(const Call& call);

    /// Reads a batch (JSON object key -> Category text); a failure when any entry is not a Category
    /// {"t": 0..2, "k": key, "v": value}.
    static base::Result<std::map<std::string, std::string>> ParseBatch(const std::string& text);

private:
    struct Archive
    {
        std::int64_t version = 0;
        std::string content;
    };
    Reply Save(const Call& call, const std::string& batchText, const std::string& versionText,
               const std::string& gameVersionText);
    static std::int64_t StoredVersion(StorageSession& session, const std::string& player, std::int64_t gameVersion);
    base::Result<> Load(const std::string& player, std::int64_t gameVersion, Archive& archive);
    /// The archive a get request names (calling player, "gameVersion" query), or the refusal to send back:
    /// a bad request for a missing player or version, a storage failure when reading fails.
    std::optional<Reply> LoadRequested(const Call& call, Archive& archive);

    ServiceContext& context;
};

} // namespace korvel::server
