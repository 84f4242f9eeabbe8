/*
 * Requests one picture per invite record, reports each on the panel and answers the press once at
 * the end. Start creates the press and calls Load; each texture comes back through Arrived, while
 * Deadline reports those still missing, and both lead to Finish, which the `finished` flag lets
 * through once. The image callbacks hold only weak references; the deadline routine holds the
 * strong one that keeps the press alive between frames.
 */
#include "devtools/DevInvitePictures.h"

#include "engine/render/Texture.h"
#include "framework/core/http/HttpManager.h"
#include "framework/ui/assets/ImageLoder.h"
#include "framework/ui/routine/RoutineManager.h"
#include "sdk/core/records/InviteDataList.h"

namespace KorvelDevTools
{
namespace
{
constexpr const char* FILE_SCHEME = "file://";
}

void DevInvitePictures::Start(const std::vector<KorvelSDK::DataStruct::InviteDataList>& records, std::string panelId,
                              DevReply reply)
{
    // The constructor is private, so make_shared cannot reach it. The press must belong to a
    // shared_ptr before Load runs, because Load asks for weak and shared references to itself.
    std::shared_ptr<DevInvitePictures> press(new DevInvitePictures(std::move(panelId), std::move(reply)));
    for (const auto& record : records)
        press->entries.push_back({record.id, record.nickName, record.avatar, false});
    press->Load();
}

DevInvitePictures::DevInvitePictures(std::string panel, DevReply answer)
    : panelId(std::move(panel)), reply(std::move(answer))
{
    // Without a service the token stays empty, which counts as expired, so Panels() answers null
    // for this press's whole life.
    if (DevPanels* panels = DevPanels::Existing())
        panelsAlive = panels->Alive();
}

// The token belongs to the service the press began with; once it expires, a service created later
// is not written to either.
DevPanels* DevInvitePictures::Panels() const { return panelsAlive.expired() ? nullptr : DevPanels::Existing(); }

std::string DevInvitePictures::Name(const Entry& entry) const
{
    return "avatar " + std::to_string(entry.id) + " " + entry.nickName;
}

void DevInvitePictures::Load()
{
    std::vector<std::string> captions;
    for (const Entry& entry : entries)
        captions.push_back(entry.nickName);
    // One caption per record, in record order, so an entry's index is also its place in the row.
    // The returned generation goes back with every SetPicture to name the row it was meant for.
    if (DevPanels* panels = Panels())
        generation = panels->ClearPictures(panelId, captions);
    bool waiting = false;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // Reported at once and never requested; such an entry does not make the press wait, but
        // Finish still counts it as missing.
        if (entries[i].address.empty())
        {
            if (DevPanels* panels = Panels())
                panels->AddLine(panelId, "  " + Name(entries[i]) + ": no picture (no address)");
            continue;
        }
        waiting = true;
        // A memory or disk hit answers at once, inside this call; the rest on later frames.
        std::weak_ptr<DevInvitePictures> weak = weak_from_this();
        KorvelFramework::HttpManager::Instance().GetImageLoder().GetTexture(
            entries[i].address,
            KorvelFramework::ImageLoder::TextureUrlCallback(
                [weak, i](const std::shared_ptr<engine::Texture>& texture, const std::string& loadedUrl) {
                    // A picture may come after the press is gone; the lock then fails and the
                    // picture is ignored.
                    if (const auto press = weak.lock())
                        press->Arrived(i, texture, loadedUrl);
                }),
            true, true);
    }
    // Either nothing was requested, and Finish answers now, or cache hits completed the press
    // inside the loop, and Finish returns at once. In both cases no deadline is started.
    if (!waiting || finished)
    {
        Finish();
        return;
    }
    // The press keeps itself alive until its deadline; an early finish stops the deadline.
    deadline = KorvelFramework::RoutineManager::Instance().Delay(DEADLINE_SECONDS,
                                                                  [self = shared_from_this()] { self->Deadline(); });
}

void DevInvitePictures::Arrived(std::size_t index, const std::shared_ptr<engine::Texture>& texture,
                                const std::string& loadedUrl)
{
    // Drops answers that come after the reply, a second answer for the same entry and null
    // textures. A null texture leaves the entry open, so the deadline reports it.
    if (finished || index >= entries.size() || entries[index].arrived || !texture)
        return;
    entries[index].arrived = true;
    if (DevPanels* panels = Panels())
    {
        // rfind with position 0 tests for a prefix only, without searching the rest of the
        // address.
        const bool fromDisk = loadedUrl.rfind(FILE_SCHEME, 0) == 0;
        panels->AddLine(panelId, "  " + Name(entries[index]) + ": loaded " + std::to_string(texture->GetWidth()) + "x" +
                                     std::to_string(texture->GetHeight()) + (fromDisk ? " (disk cache)" : ""));
        panels->SetPicture(panelId, generation, index, texture);
    }
    // Entries Load has not requested yet count as open too, so a cache hit early in its loop
    // cannot finish the press too soon.
    for (const Entry& entry : entries)
        if (!entry.address.empty() && !entry.arrived)
            return;
    Finish();
}

void DevInvitePictures::Deadline()
{
    // Running inside the deadline's own routine: it ends by itself.
    deadline = {};
    if (finished)
        return;
    // Entries without an address are skipped because Load already wrote their line.
    for (const Entry& entry : entries)
        if (!entry.address.empty() && !entry.arrived)
            if (DevPanels* panels = Panels())
                panels->AddLine(panelId, "  " + Name(entry) + ": no picture (timed out)");
    Finish();
}

void DevInvitePictures::Finish()
{
    if (finished)
        return;
    // Set before the reply goes out, so a further call to Finish cannot answer twice.
    finished = true;
    // Stopping the deadline lets go of the reference it holds to this press.
    const std::shared_ptr<DevInvitePictures> keep = shared_from_this();
    if (!deadline.IsEmpty())
        KorvelFramework::RoutineManager::Instance().Stop(deadline);
    std::size_t arrived = 0;
    std::size_t addressed = 0;
    for (const Entry& entry : entries)
    {
        arrived += entry.arrived ? 1 : 0;
        addressed += entry.address.empty() ? 0 : 1;
    }
    const std::string counts = std::to_string(entries.size()) + " records, " + std::to_string(arrived) + " of " +
                               std::to_string(entries.size()) + " pictures";
    // An empty list gives 0 == 0 and answers "ok". A missing address outranks the time-out: of 3
    // records with 1 lacking an address and 2 loaded, the answer is "failure" with "3 records, 2
    // of 3 pictures; 1 without an avatar address".
    if (arrived == entries.size())
        reply("ok", counts);
    else if (addressed < entries.size())
        reply("failure", counts + "; " + std::to_string(entries.size() - addressed) + " without an avatar address");
    else
        reply("time-out", counts + " within " + std::to_string(static_cast<int>(DEADLINE_SECONDS)) + " s");
}

} // namespace KorvelDevTools
