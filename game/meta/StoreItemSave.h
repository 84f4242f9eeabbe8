#pragma once

#include "gamekit/save/SaveObject.h"

namespace game
{

/// The saved state of one store product, kept under "Store Product:" + its unique id: whether it is
/// owned and how many rewarded videos have been watched towards it.
class StoreItemSave : public gamekit::SaveObject
{
public:
    /// Save name prefix; the product's unique id follows directly.
    static constexpr const char* SAVE_PREFIX = "Store Product:";

    bool isUnlocked = false;
    int rewardedVideoWatchedAmount = 0;

    /// See gamekit::SaveObject::Read.
    void Read(base::FieldReader& fields) override
    {
        isUnlocked = fields.Bool("isUnlocked", isUnlocked);
        rewardedVideoWatchedAmount = fields.Int("rewardedVideoWatchedAmount", rewardedVideoWatchedAmount);
    }
    /// See gamekit::SaveObject::Write.
    void Write(gamekit::RecordWriter& fields) const override
    {
        fields.Set("isUnlocked", isUnlocked);
        fields.Set("rewardedVideoWatchedAmount", rewardedVideoWatchedAmount);
    }
};

} // namespace game
