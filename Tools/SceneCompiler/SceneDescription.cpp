#include "Tools/SceneCompiler/SceneDescription.h"

#include "Tools/SceneCompiler/SceneYaml.h"

namespace
{
const std::vector<std::string> kObjectKeys = {"name", "active", "tag", "layer", "transform", "components", "children"};
const std::vector<std::string> kTransformKeys = {"position", "rotation", "scale"};

bool IsKnown(const std::string& key, const std::vector<std::string>& keys)
{
    for (const std::string& known : keys)
    {
        if (key == known)
            return true;
    }
    return false;
}

bool ReadName(const YAML::Node& node, std::string& name)
{
    if (!node.IsScalar())
        return false;
    name = node.Scalar();
    return true;
}

void ParseTransform(const YAML::Node& node, const std::string& file, ObjectDescription& object, Refusals& refusals)
{
    if (!node.IsMap())
    {
        refusals.Add(file, LineOf(node), "\"transform\" takes a mapping of position, rotation and scale, not " +
                                             DescribeNode(node));
        return;
    }
    for (auto entry = node.begin(); entry != node.end(); ++entry)
    {
        const std::string key = entry->first.Scalar();
        float* target = key == "position" ? object.position : key == "rotation" ? object.rotation
                        : key == "scale"  ? object.scale
                                          : nullptr;
        if (!target)
        {
            refusals.Add(file, LineOf(entry->first),
                         "unknown transform key \"" + key + "\"" + DidYouMean(key, kTransformKeys));
            continue;
        }
        if (!ReadFloats(entry->second, target, 3))
            refusals.Add(file, LineOf(entry->second),
                         "\"" + key + "\" takes a list of 3 numbers, not " + DescribeNode(entry->second));
    }
}

void ParseComponents(const YAML::Node& node, const std::string& file, ObjectDescription& object,
                     Refusals& refusals)
{
    if (IsNullNode(node))
        return;
    if (!node.IsMap())
    {
        refusals.Add(file, LineOf(node), "\"components\" takes a mapping of class names to fields, not " +
                                             DescribeNode(node));
        return;
    }
    for (auto entry = node.begin(); entry != node.end(); ++entry)
    {
        ComponentDescription component;
        component.className = entry->first.Scalar();
        component.line = LineOf(entry->first);
        component.fields = entry->second;
        if (!IsNullNode(component.fields) && !component.fields.IsMap())
        {
            refusals.Add(file, LineOf(entry->second), "the fields of " + component.className +
                                                          " are a mapping, not " + DescribeNode(entry->second));
            continue;
        }
        object.components.push_back(std::move(component));
    }
}
} // namespace

bool ReadFloats(const YAML::Node& node, float* values, int count)
{
    if (!node.IsSequence() || static_cast<int>(node.size()) != count)
        return false;
    for (int i = 0; i < count; ++i)
    {
        double value = 0.0;
        if (!ReadNumber(node[i], value))
            return false;
        values[i] = static_cast<float>(value);
    }
    return true;
}

bool ParseObjectDescription(const YAML::Node& node, const std::string& file, ObjectDescription& object,
                            Refusals& refusals)
{
    const size_t before = refusals.Count();
    object.line = LineOf(node);
    if (!node.IsMap())
    {
        refusals.Add(file, LineOf(node), "an object is a mapping with a name, not " + DescribeNode(node));
        return false;
    }
    if (!node["name"] || !ReadName(node["name"], object.name) || object.name.empty())
        refusals.Add(file, LineOf(node), "an object needs a \"name\"");
    else if (object.name.find('/') != std::string::npos)
        refusals.Add(file, LineOf(node["name"]), "the object name \"" + object.name +
                                                     "\" holds a \"/\", which separates the names of a path");
    for (auto entry = node.begin(); entry != node.end(); ++entry)
    {
        const std::string key = entry->first.Scalar();
        const YAML::Node value = entry->second;
        if (!IsKnown(key, kObjectKeys))
            refusals.Add(file, LineOf(entry->first),
                         "unknown object key \"" + key + "\"" + DidYouMean(key, kObjectKeys));
        else if (key == "active" && !ReadTruth(value, object.active))
            refusals.Add(file, LineOf(value), "\"active\" is true or false, not " + DescribeNode(value));
        else if ((key == "tag" && !ReadName(value, object.tag)) || (key == "layer" && !ReadName(value, object.layer)))
            refusals.Add(file, LineOf(value), "\"" + key + "\" takes a name, not " + DescribeNode(value));
        else if (key == "transform")
            ParseTransform(value, file, object, refusals);
        else if (key == "components")
            ParseComponents(value, file, object, refusals);
        else if (key == "children")
        {
            if (IsNullNode(value))
                continue;
            if (!value.IsSequence())
            {
                refusals.Add(file, LineOf(value), "\"children\" takes a list of objects, not " + DescribeNode(value));
                continue;
            }
            for (const YAML::Node& child : value)
            {
                ObjectDescription description;
                if (ParseObjectDescription(child, file, description, refusals))
                    object.children.push_back(std::move(description));
            }
        }
        if (key == "tag")
            object.tagLine = LineOf(value);
        else if (key == "layer")
            object.layerLine = LineOf(value);
    }
    return refusals.Count() == before;
}

bool ParseSceneDescription(const YAML::Node& root, SceneDescription& scene, Refusals& refusals)
{
    const size_t before = refusals.Count();
    if (!root.IsMap())
    {
        refusals.Add(scene.file, LineOf(root), "a scene is a mapping with its \"objects\", not " + DescribeNode(root));
        return false;
    }
    for (auto entry = root.begin(); entry != root.end(); ++entry)
    {
        const std::string key = entry->first.Scalar();
        if (key != "objects")
        {
            refusals.Add(scene.file, LineOf(entry->first),
                         "unknown scene key \"" + key + "\"" + DidYouMean(key, {"objects"}));
            continue;
        }
        const YAML::Node objects = entry->second;
        if (IsNullNode(objects))
            continue;
        if (!objects.IsSequence())
        {
            refusals.Add(scene.file, LineOf(objects), "\"objects\" takes a list of objects, not " + DescribeNode(objects));
            continue;
        }
        for (const YAML::Node& node : objects)
        {
            ObjectDescription object;
            if (ParseObjectDescription(node, scene.file, object, refusals))
                scene.roots.push_back(std::move(object));
        }
    }
    return refusals.Count() == before;
}
