#pragma once

#include "gamekit/save/SaveObject.h"

namespace gamekit
{

/// A saved whole number (the level number "Level Id", a currency amount).
class SimpleIntSave : public SaveObject
{
public:
    int value = 0;

    /// See SaveObject::Read.
    void Read(base::FieldReader& fields) override { value = fields.Int("value", value); }
    /// See SaveObject::Write.
    void Write(RecordWriter& fields) const override { fields.Set("value", value); }
};

} // namespace gamekit
