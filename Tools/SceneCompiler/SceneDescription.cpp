/*
 * Turns a parsed YAML document into a tree of object descriptions, checking keys and the shape of
 * values but not whether a class, field, tag or layer exists. The scene parser hands each root to
 * the object parser, which calls itself for children. Problems go into a shared list of refusals
 * and parsing carries on, so one run can report several. Success means that the list did not grow.
 * Component fields are not copied: the result points into the document, which has to outlive it.
 */
#include "Tools/SceneCompiler/SceneDescription.h"

#include "Tools/SceneCompiler/SceneYaml.h"

namespace
{
// FindObjectKey turns a place in this list into an ObjectKey, so both must keep the same order:
// "transform" at index 4 is kTransformKey. A new key goes into both at the same place.
const std::vector<std::string> kObjectKeys = {"name", "active", "tag", "layer", "transform", "components", "children"};
// The keys' places in kObjectKeys.
enum ObjectKey
{
    kUnknownKey = -1,
    kNameKey,
    kActiveKey,
    kTagKey,
    kLayerKey,
    kTransformKey,
    kComponentsKey,
    kChildrenKey,
};

// One comparison of lengths for most keys that are not it.
ObjectKey FindObjectKey(std::string_view key)
{
    for (size_t i = 0; i < kObjectKeys.size(); ++i)
    {
        if (key == kObjectKeys[i])
            return static_cast<ObjectKey>(i);
    }
    return kUnknownKey;
}
const std::vector<std::string> kTransformKeys = {"position", "rotation", "scale"};

bool ReadName(const YamlValue& node, std::string& name)
{
    if (!node.IsScalar())
        return false;
    name = node.Scalar();
    return true;
}

// Parts not named keep the defaults of ObjectDescription, so a transform with just a position has
// scale 1, 1, 1. After a bad key the rest are still read.
void ParseTransform(const YamlValue& node, const std::string& file, ObjectDescription& object, Refusals& refusals)
{
    if (!node.IsMap())
    {
        refusals.Add(file, LineOf(node), "\"transform\" takes a mapping of position, rotation and scale, not " +
                                             DescribeNode(node));
        return;
    }
    for (const YamlValue::Entry entry : node.Entries())
    {
        const std::string_view key = entry.key.Scalar();
        float* target = key == "position" ? object.position : key == "rotation" ? object.rotation
                        : key == "scale"  ? object.scale
                                          : nullptr;
        if (!target)
        {
            refusals.Add(file, LineOf(entry.key),
                         "unknown transform key \"" + std::string(key) + "\"" +
                             DidYouMean(std::string(key), kTransformKeys));
            continue;
        }
        if (!ReadFloats(entry.value, target, 3))
            refusals.Add(file, LineOf(entry.value),
                         "\"" + std::string(key) + "\" takes a list of 3 numbers, not " + DescribeNode(entry.value));
    }
}

void ParseComponents(const YamlValue& node, const std::string& file, ObjectDescription& object,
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
    // All entries are checked before the list is set, so each bad one gets its own refusal, and a
    // list that is set holds nothing but mappings and nulls as fields.
    bool refused = false;
    for (const YamlValue::Entry entry : node.Entries())
    {
        if (!IsNullNode(entry.value) && !entry.value.IsMap())
        {
            refusals.Add(file, LineOf(entry.value), "the fields of " + std::string(entry.key.Scalar()) +
                                                          " are a mapping, not " + DescribeNode(entry.value));
            refused = true;
        }
    }
    // Set keeps the address of the node, so this must be the value inside the document and not a
    // copy.
    if (!refused)
        object.components.Set(node);
}
} // namespace

// Numbers before a bad element are already written when this returns false: [1, x, 3] changes the
// first float. ParseTransform can live with that because its refusal drops the whole object.
bool ReadFloats(const YamlValue& node, float* values, int count)
{
    if (!node.IsSequence() || static_cast<int>(node.Size()) != count)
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

bool ParseObjectDescription(const YamlValue& node, const std::string& file, ObjectDescription& object,
                            Refusals& refusals)
{
    // Compared with the count at the end, so refusals from the helpers and from nested children
    // count against this object too. If a grandchild has a bad scale, it is dropped from its
    // parent, and then that parent and the object above it are refused as well.
    const size_t before = refusals.Count();
    object.line = LineOf(node);
    if (!node.IsMap())
    {
        refusals.Add(file, LineOf(node), "an object is a mapping with a name, not " + DescribeNode(node));
        return false;
    }
    const YamlValue& name = node.Find("name");
    if (!ReadName(name, object.name) || object.name.empty())
        refusals.Add(file, LineOf(node), "an object needs a \"name\"");
    else if (object.name.find('/') != std::string::npos)
        refusals.Add(file, LineOf(name), "the object name \"" + object.name +
                                                     "\" holds a \"/\", which separates the names of a path");
    // The conditions do the reading: a good "active", "tag" or "layer" is stored by the test
    // itself and then matches no branch. "name" matches none either, as it was read above, where a
    // missing one can be refused too.
    for (const YamlValue::Entry entry : node.Entries())
    {
        const std::string_view key = entry.key.Scalar();
        const YamlValue& value = entry.value;
        const ObjectKey known = FindObjectKey(key);
        if (known == kUnknownKey)
            refusals.Add(file, LineOf(entry.key),
                         "unknown object key \"" + std::string(key) + "\"" + DidYouMean(std::string(key), kObjectKeys));
        else if (known == kActiveKey && !ReadTruth(value, object.active))
            refusals.Add(file, LineOf(value), "\"active\" is true or false, not " + DescribeNode(value));
        else if ((known == kTagKey && !ReadName(value, object.tag)) ||
                 (known == kLayerKey && !ReadName(value, object.layer)))
            refusals.Add(file, LineOf(value), "\"" + std::string(key) + "\" takes a name, not " + DescribeNode(value));
        else if (known == kTransformKey)
            ParseTransform(value, file, object, refusals);
        else if (known == kComponentsKey)
            ParseComponents(value, file, object, refusals);
        else if (known == kChildrenKey)
        {
            if (IsNullNode(value))
                continue;
            if (!value.IsSequence())
            {
                refusals.Add(file, LineOf(value), "\"children\" takes a list of objects, not " + DescribeNode(value));
                continue;
            }
            object.children.reserve(value.Size());
            // Read where it is kept, not moved there; a refused one dropped.
            for (const YamlValue& child : value.Items())
            {
                if (!ParseObjectDescription(child, file, object.children.emplace_back(), refusals))
                    object.children.pop_back();
            }
        }
        if (known == kTagKey)
            object.tagLine = LineOf(value);
        else if (known == kLayerKey)
            object.layerLine = LineOf(value);
    }
    return refusals.Count() == before;
}

// The caller sets scene.file beforehand, as refusals are reported under it. An empty mapping or a
// null "objects" gives a scene without roots and still succeeds.
bool ParseSceneDescription(std::shared_ptr<const YamlDocument> document, SceneDescription& scene,
                           Refusals& refusals)
{
    // The scene takes ownership first, since the component lists filled below point into this
    // document. It must not be null: Root() is called on it at once.
    scene.document = std::move(document);
    const YamlValue& root = scene.document->Root();
    const size_t before = refusals.Count();
    if (!root.IsMap())
    {
        refusals.Add(scene.file, LineOf(root), "a scene is a mapping with its \"objects\", not " + DescribeNode(root));
        return false;
    }
    for (const YamlValue::Entry entry : root.Entries())
    {
        const std::string_view key = entry.key.Scalar();
        if (key != "objects")
        {
            refusals.Add(scene.file, LineOf(entry.key),
                         "unknown scene key \"" + std::string(key) + "\"" + DidYouMean(std::string(key), {"objects"}));
            continue;
        }
        const YamlValue& objects = entry.value;
        if (IsNullNode(objects))
            continue;
        if (!objects.IsSequence())
        {
            refusals.Add(scene.file, LineOf(objects), "\"objects\" takes a list of objects, not " + DescribeNode(objects));
            continue;
        }
        scene.roots.reserve(scene.roots.size() + objects.Size());
        for (const YamlValue& node : objects.Items())
        {
            // A refused root is removed and the next one still parsed, so the scene may hold some
            // of its roots when the result is false.
            if (!ParseObjectDescription(node, scene.file, scene.roots.emplace_back(), refusals))
                scene.roots.pop_back();
        }
    }
    return refusals.Count() == before;
}
