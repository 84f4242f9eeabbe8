#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "devtools/DevPanels.h"
#include "framework/core/RoutineHandle.h"

namespace engine
{
class Texture;
}

namespace KorvelSDK::DataStruct
{
struct InviteDataList;
}

namespace KorvelDevTools
{

/// One press of the Invitations panel's "Query": loads each invite record's avatar as a web image and
/// writes a pane line per record as its picture arrives ("avatar 2 test2: loaded 64x64"). A failed
/// image download never answers, so the press keeps its own deadline of DEADLINE_SECONDS of game
/// time; records still without a picture then read "no picture (timed out)". The press is answered
/// once: "ok" when every record's picture arrived; "failure" when a record has no address to load
/// from (nothing could ever arrive for it); otherwise "time-out" when the deadline left some or all
/// without one. A partial result is thus a time-out, and its answer says how many arrived.
class DevInvitePictures : public std::enable_shared_from_this<DevInvitePictures>
{
public:
    static constexpr float DEADLINE_SECONDS = 5.0f;

    /// Starts loading the pictures of `records` for the panel `panelId`; `reply` answers the press.
    static void Start(const std::vector<KorvelSDK::DataStruct::InviteDataList>& records, std::string panelId,
                      DevReply reply);

private:
    struct Entry
    {
        int id = 0;
        std::string nickName;
        std::string address;
        bool arrived = false;
    };

    DevInvitePictures(std::string panelId, DevReply reply);
    void Load();
    void Arrived(std::size_t index, const std::shared_ptr<engine::Texture>& texture, const std::string& loadedUrl);
    void Deadline();
    /// Answers the press once, from what has arrived.
    void Finish();
    /// The service while it is the one this press started with; null after DevPanels::Shutdown.
    DevPanels* Panels() const;
    std::string Name(const Entry& entry) const;

    std::string panelId;
    DevReply reply;
    std::weak_ptr<const bool> panelsAlive;
    std::vector<Entry> entries;
    KorvelFramework::RoutineHandle deadline;
    std::size_t generation = 0; // of the panel's row of pictures this press fills
    bool finished = false;
};

} // namespace KorvelDevTools
