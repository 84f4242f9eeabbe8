#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"

namespace engine
{

class Component;

/// Maps component type names used in templates to factories that build a component from its fields.
/// Each module registers its types once at start-up (explicitly: static libraries drop self-registering
/// globals).
class ComponentRegistry
{
public:
    /// Builds a component from the fields of its template entry; reports problems through the reader.
    using Factory = std::function<std::unique_ptr<Component>(base::FieldReader& fields)>;

    static void Register(const std::string& type, Factory factory);
    /// Registers a type whose fields are read by a static `ReadFields(T&, FieldReader&)` free of state.
    template <class T>
    static void Register(const std::string& type)
    {
        Register(type, [](base::FieldReader& fields) -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            SceneObject::NoteOverrides<T>(*component);
            T::ReadFields(*component, fields);
            return component;
        });
    }
    /// Forgets a type registered for one session only (a tool installed on request).
    static void Unregister(const std::string& type);
    static bool Has(const std::string& type);
    /// A new component, or null with the reader's error set when the type is unknown or a field is bad.
    static std::unique_ptr<Component> Create(const std::string& type, base::FieldReader& fields);
};

} // namespace engine
