#pragma once

#include "gamekit/save/SaveObject.h"

namespace gamekit
{

/// A saved switch.
class SimpleBoolSave : public SaveObject
{
public:
    bool value = false;

    /// See SaveObject::Read.
    void Read(base::FieldReader& fields) override { value = fields.Bool("value", value); }
    /// See SaveObject::Write.
    void Write(RecordWriter& fields) const override { fields.Set("value", value); }
};

} // namespace gamekit
