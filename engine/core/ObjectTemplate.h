#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Result.h"

namespace engine
{

class SceneObject;

/// A scene object described in data, with its children and components, copied any number of times.
///
///     {"name": "Crate", "active": true, "layer": 0,
///      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
///      "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
///      "children": [{"name": "Lid"}, {"template": "Props/Label", "name": "Tag"}]}
///
/// "rotation" is in Euler degrees; "template" nests another template (its fields may be overridden).
/// A copy's creation callbacks run once the whole copy exists, so components may look up siblings.
class ObjectTemplate
{
public:
    /// Checks the description's shape; a failure with the problem when malformed.
    static base::Result<std::shared_ptr<ObjectTemplate>> FromJson(const nlohmann::ordered_json& description,
                                                                  const std::string& label);

    /// Makes a copy under the parent (a root when null). Components that cannot be built are logged
    /// and left out; the copy itself is always made.
    SceneObject* Instantiate(SceneObject* parent) const;
    const nlohmann::ordered_json& GetDescription() const { return description; }
    const std::string& GetLabel() const { return label; }

private:
    ObjectTemplate(nlohmann::ordered_json json, std::string name) : description(std::move(json)), label(std::move(name)) {}

    nlohmann::ordered_json description;
    std::string label;
};

} // namespace engine
