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
    void Write(nlohmann::ordered_json& record) const override { record["value"] = value; }
};

} // namespace gamekit
