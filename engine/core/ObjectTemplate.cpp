/*
 * Checks a described object tree once and then builds copies of it in the current world. FromJson
 * runs Check over the tree, so Build can rely on the shape of names, template paths, component
 * lists and child lists. Values such as positions, the existence of nested templates and the
 * component types come to light in Build, which logs a problem and carries on. Check and Build
 * both recurse through the children, and Build also through nested templates.
 */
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
// Bounds Build's recursion, where a child and a nested template each add one level. It is what
// stops a template that refers to itself: depths 0 to 16 are built, 17 is refused.
constexpr int MAX_NESTING = 16;

// Stops at the first problem and puts its place in error. The place grows with the recursion, as
// in "Crate.children[2].components[0]". Nested templates are not opened here.
bool Check(const base::FieldReader& node, const std::string& where, std::string& error)
{
    if (!node.IsObject())
    {
        error = where + ": expected an object";
        return false;
    }
    if (node.Has("name") && !node.Member("name").IsText())
    {
        error = where + ".name: expected a text";
        return false;
    }
    if (node.Has("template") && !node.Member("template").IsText())
    {
        error = where + ".template: expected a resource path";
        return false;
    }
    if (node.Has("components"))
    {
        const base::FieldReader components = node.Member("components");
        if (!components.IsArray())
        {
            error = where + ".components: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < components.Size(); ++i)
        {
            const base::FieldReader component = components.Item(i);
            if (!component.IsObject() || !component.Member("type").IsText())
            {
                error = where + ".components[" + std::to_string(i) + "]: expected an object with a \"type\"";
                return false;
            }
        }
    }
    if (node.Has("children"))
    {
        const base::FieldReader children = node.Member("children");
        if (!children.IsArray())
        {
            error = where + ".children: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < children.Size(); ++i)
            if (!Check(children.Item(i), where + ".children[" + std::to_string(i) + "]", error))
                return false;
    }
    return true;
}

// Returns null when the depth limit is passed; the caller then makes a plain object for a nested
// template, or goes without that child.
SceneObject* Build(World& world, const nlohmann::ordered_json& node, SceneObject* parent, const std::string& label,
                   int depth)
{
    if (depth > MAX_NESTING)
    {
        base::Log::Error("ObjectTemplate: " + label + " nests templates too deeply");
        return nullptr;
    }
    base::FieldReader fields(node, label);
    SceneObject* object = nullptr;
    if (fields.Has("template"))
    {
        const std::string path = fields.Member("template").AsText();
        // The nested template is built first, complete with its components and children, directly
        // under this node's parent. The rest of this function then changes that same object, so
        // the node's own components and children are added to the nested ones.
        if (const auto nested = Resources::LoadTemplate(path))
            object = Build(world, nested->GetDescription(), parent, path, depth + 1);
        else
            base::Log::Error("ObjectTemplate: " + label + " refers to a missing template \"" + path + "\"");
    }
    // Reached without a "template" and also when the nested one is missing or too deep, so the
    // node's remaining fields still have an object to go to.
    if (!object)
    {
        object = world.CreateObject(fields.Has("name") ? fields.Member("name").AsText() : "SceneObject", parent);
    }
    else if (fields.Has("name"))
    {
        object->SetName(fields.Member("name").AsText());
    }

    Transform& transform = object->GetTransform();
    // The current value is the fallback, so a field left out keeps what the nested template set: a
    // nested scale of 2 survives a node that gives just a position. Rotation and active are
    // touched only when present, for the same reason.
    transform.SetLocalPosition(fields.Vec3("position", transform.GetLocalPosition()));
    if (fields.Has("rotation"))
        transform.SetLocalEulerAngles(fields.Vec3("rotation", glm::vec3(0.0f)));
    transform.SetLocalScale(fields.Vec3("scale", transform.GetLocalScale()));
    // Out-of-range layers move to the nearest end: 40 becomes 31 and -1 becomes 0.
    object->SetLayer(std::clamp(fields.Int("layer", object->GetLayer()), 0, 31));
    if (fields.Has("active"))
        object->SetActive(fields.Bool("active", true));
    if (!fields.Ok())
        base::Log::Error("ObjectTemplate: " + fields.Error());

    const base::FieldReader components = fields.Member("components");
    for (std::size_t i = 0; i < components.Size(); ++i)
    {
        const nlohmann::ordered_json& description = components.Item(i).Json();
        // Each component gets its own reader, so an error names its place in the list and does not
        // spill over to the next component.
        base::FieldReader componentFields(description, label, "components[" + std::to_string(i) + "]");
        const std::string type = componentFields.Member("type").AsText();
        std::unique_ptr<Component> component = ComponentRegistry::Create(type, componentFields);
        if (!component)
        {
            base::Log::Error("ObjectTemplate: " + componentFields.Error());
            continue;
        }
        // Set before attaching, so the object receives the component already in its described
        // state.
        if (componentFields.Has("enabled"))
            component->SetEnabled(componentFields.Bool("enabled", true));
        object->AttachComponent(std::move(component));
    }
    const base::FieldReader children = fields.Member("children");
    for (std::size_t i = 0; i < children.Size(); ++i)
        Build(world, children.Item(i).Json(), object, label, depth + 1);
    return object;
}
} // namespace

base::Result<std::shared_ptr<ObjectTemplate>> ObjectTemplate::FromJson(const nlohmann::ordered_json& description,
                                                                       const std::string& label)
{
    using Built = base::Result<std::shared_ptr<ObjectTemplate>>;
    if (std::string error; !Check(base::FieldReader(description, label), label, error))
        return Built::Failure(error);
    // The constructor is private, which rules out make_shared. The template keeps its own copy of
    // the description, so the caller's JSON may go away.
    return Built::Success(std::shared_ptr<ObjectTemplate>(new ObjectTemplate(description, label)));
}

SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const
{
    World* world = World::Current();
    if (!world)
        return nullptr;
    return world->BuildHeld([&] { return Build(*world, description, parent, label, 0); });
}

} // namespace engine
