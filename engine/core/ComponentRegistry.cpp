/*
 * Keeps one process-wide table of factories by type name, and builds a component by looking up its
 * name, running the factory and then asking the reader whether a field failed.
 */
#include "engine/core/ComponentRegistry.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine
{
namespace
{
std::unordered_map<std::string, ComponentRegistry::Factory>& Factories()
{
    // Built on first use, so a registration cannot come before the table exists.
    static std::unordered_map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}
} // namespace

void ComponentRegistry::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }

void ComponentRegistry::Unregister(const std::string& type) { Factories().erase(type); }

bool ComponentRegistry::Has(const std::string& type) { return Factories().contains(type); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type, base::FieldReader& fields)
{
    const auto it = Factories().find(type);
    if (it == Factories().end())
    {
        fields.Fail("type", "unknown component type \"" + type + "\"");
        return nullptr;
    }
    // Factories report bad fields through the reader, so a half-read component can come back
    // non-null; the check below drops it.
    std::unique_ptr<Component> component = it->second(fields);
    if (!fields.Ok())
        return nullptr;
    return component;
}

} // namespace engine
