#include "engine/core/ObjectTemplate.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine
{
namespace
{
constexpr int MAX_NESTING = 16;

bool Check(const nlohmann::ordered_json& node, const std::string& where, std::string& error)
{
    if (!node.is_object())
    {
        error = where + ": expected an object";
        return false;
    }
    if (node.contains("name") && !node["name"].is_string())
    {
        error = where + ".name: expected a text";
        return false;
    }
    if (node.contains("template") && !node["template"].is_string())
    {
        error = where + ".template: expected a resource path";
        return false;
    }
    if (node.contains("components"))
    {
        const auto& components = node["components"];
        if (!components.is_array())
        {
            error = where + ".components: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            if (!components[i].is_object() || !components[i].contains("type") || !components[i]["type"].is_string())
            {
                error = where + ".components[" + std::to_string(i) + "]: expected an object with a \"type\"";
                return false;
            }
        }
    }
    if (node.contains("children"))
    {
        const auto& children = node["children"];
        if (!children.is_array())
        {
            error = where + ".children: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!Check(children[i], where + ".children[" + std::to_string(i) + "]", error))
                return false;
    }
    return true;
}

SceneObject* Build(World& world, const nlohmann::ordered_json& node, SceneObject* parent, const std::string& label,
                   int depth)
{
    if (depth > MAX_NESTING)
    {
        base::Log::Error("ObjectTemplate: " + label + " nests templates too deeply");
        return nullptr;
    }
    SceneObject* object = nullptr;
    if (node.contains("template"))
    {
        const std::string path = node["template"].get<std::string>();
        if (const auto nested = Resources::LoadTemplate(path))
            object = Build(world, nested->GetDescription(), parent, path, depth + 1);
        else
            base::Log::Error("ObjectTemplate: " + label + " refers to a missing template \"" + path + "\"");
    }
    if (!object)
    {
        object = world.CreateObject(node.value("name", std::string("SceneObject")), parent);
    }
    else if (node.contains("name"))
    {
        object->SetName(node["name"].get<std::string>());
    }

    base::FieldReader fields(node, label);
    Transform& transform = object->GetTransform();
    transform.SetLocalPosition(fields.Vec3("position", transform.GetLocalPosition()));
    if (fields.Has("rotation"))
        transform.SetLocalEulerAngles(fields.Vec3("rotation", glm::vec3(0.0f)));
    transform.SetLocalScale(fields.Vec3("scale", transform.GetLocalScale()));
    object->SetLayer(std::clamp(fields.Int("layer", object->GetLayer()), 0, 31));
    if (fields.Has("active"))
        object->SetActive(fields.Bool("active", true));
    if (!fields.Ok())
        base::Log::Error("ObjectTemplate: " + fields.Error());

    if (node.contains("components"))
    {
        const auto& components = node["components"];
        for (std::size_t i = 0; i < components.size(); ++i)
        {
            base::FieldReader componentFields(components[i], label, "components[" + std::to_string(i) + "]");
            const std::string type = components[i]["type"].get<std::string>();
            std::unique_ptr<Component> component = ComponentRegistry::Create(type, componentFields);
            if (!component)
            {
                base::Log::Error("ObjectTemplate: " + componentFields.Error());
                continue;
            }
            if (componentFields.Has("enabled"))
                component->SetEnabled(componentFields.Bool("enabled", true));
            object->AttachComponent(std::move(component));
        }
    }
    if (node.contains("children"))
        for (const auto& child : node["children"])
            Build(world, child, object, label, depth + 1);
    return object;
}
} // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const nlohmann::ordered_json& description,
                                                         const std::string& label, std::string& error)
{
    if (!Check(description, label, error))
        return nullptr;
    return std::shared_ptr<ObjectTemplate>(new ObjectTemplate(description, label));
}

SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const
{
    World* world = World::Current();
    if (!world)
        return nullptr;
    return world->BuildHeld([&] { return Build(*world, description, parent, label, 0); });
}

} // namespace engine
