#pragma once

#include "engine/core/Component.h"

namespace base
{
class FieldReader;
} // namespace base

namespace KorvelFramework
{

/// Marks the object under which the framework's object pools keep their pooled copies as one that
/// survives scene loads.
class PoolHost : public engine::Component
{
public:
    static void ReadFields(PoolHost& host, base::FieldReader& fields);

protected:
    void OnCreate() override;
};

} // namespace KorvelFramework
