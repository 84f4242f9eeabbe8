#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/SceneObject.h"

namespace engine
{

/// Field reading shared by the user-interface components' template readers.
class UiFields
{
public:
    /// Reads a named choice; an unknown name fails the reader with the list of accepted names.
    template <class E>
    static E Choice(base::FieldReader& fields, const std::string& key,
                    std::initializer_list<std::pair<const char*, E>> names, E fallback)
    {
        if (!fields.Has(key))
            return fallback;
        const std::string text = fields.String(key, "");
        std::string accepted;
        for (const auto& [name, value] : names)
        {
            if (text == name)
                return value;
            accepted += (accepted.empty() ? "" : ", ") + std::string(name);
        }
        // The same words as FieldReader::ReadEnum.
        fields.Fail(key, "unknown value \"" + text + "\" (expected one of " + accepted + ")");
        return fallback;
    }

    /// The component of a type on the object at a path below the owner ("." or empty: the owner
    /// itself); null and one log line naming the owner when it is missing.
    template <class T> static T* FindBelow(SceneObject& owner, const std::string& path, const char* role)
    {
        SceneObject* object = path.empty() || path == "." ? &owner : owner.FindChild(path);
        T* found = object ? object->GetComponent<T>() : nullptr;
        if (!found)
            base::Log::Error(owner.GetPath() + ": no " + role + " at \"" + path + "\"");
        return found;
    }

    /// Reads four numbers (margins, rectangles); anything else fails the reader.
    static glm::vec4 Vec4(base::FieldReader& fields, const std::string& key, const glm::vec4& fallback)
    {
        return fields.Vec4(key, fallback);
    }
};

} // namespace engine
