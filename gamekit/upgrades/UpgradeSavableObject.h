#pragma once

#include "gamekit/save/SaveObject.h"

namespace gamekit
{

/// The saved part of an upgrade: the index of its current stage.
class UpgradeSavableObject : public SaveObject
{
public:
    int upgradeLevel = 0;

    /// See SaveObject::Read.
    void Read(base::FieldReader& fields) override
    {
        upgradeLevel = fields.Int("upgradeLevel", upgradeLevel);
    }
    /// See SaveObject::Write.
    void Write(RecordWriter& fields) const override { fields.Set("upgradeLevel", upgradeLevel); }
};

} // namespace gamekit
