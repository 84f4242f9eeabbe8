#pragma once

#include "base/FieldReader.h"
#include "gamekit/save/RecordWriter.h"

namespace gamekit
{

/// A named record kept by the save-object store (SaveController). Derive from it for every kind of
/// record the game persists; the store creates it, reads it from the save file and writes it back.
class SaveObject
{
public:
    virtual ~SaveObject() = default;

    /// Reads the record's fields; a missing field keeps its default, a malformed one is reported through
    /// the reader (the store logs it) and keeps its default too.
    virtual void Read(base::FieldReader& fields) = 0;
    /// Writes the record's fields through the writer, over the record as the file held it.
    virtual void Write(RecordWriter& fields) const = 0;
    /// Called before every save, so that a record can copy live values into its fields first.
    virtual void Flush() {}
};

} // namespace gamekit
