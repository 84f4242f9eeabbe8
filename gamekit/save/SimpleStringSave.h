#pragma once

#include <string>

#include "gamekit/save/SaveObject.h"

namespace gamekit
{

/// A saved text (the selected product of a store tab).
class SimpleStringSave : public SaveObject
{
public:
    std::string value;

    /// See SaveObject::Read.
    void Read(base::FieldReader& fields) override { value = fields.String("value", value); }
    /// See SaveObject::Write.
    void Write(RecordWriter& fields) const override { fields.Set("value", value); }
};

} // namespace gamekit
