/*
 * Builds a level's navigation mesh from geometry written out in code, and adds the agents that
 * walk on it. The mesh goes through three forms: source boxes and a link, then built tiles, then a
 * NavMesh asset that the level's settings name by instance ID. The agents are made separately from
 * a fixed table, whose positions are chosen to suit that geometry.
 */
#include "Tools/PlayerBundle/SampleNavigation.h"

#include "Runtime/Dynamics/NavMeshSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

bool AddSampleNavMesh(DataFolderWriter& writer, int level, PreloadData& levelPreload)
{
    NavMeshSourceGeometry geometry;
    geometry.AddQuad(0, 0, 12, 12, 0);
    // The wall ends at z = 8 on a floor that runs to 12, which leaves a way round it. Its layer
    // keeps its top from becoming walkable.
    geometry.AddBox(Vector3f(5, 0, 0), Vector3f(6, 2, 8), NavMeshSourceGeometry::kNotWalkableLayer);
    geometry.AddBox(Vector3f(8, 0, 8), Vector3f(11, 1.5f, 11));
    NavMeshLinkSource ledge;
    // Starts on the floor one unit before the ledge's side at x = 8 and ends 0.8 inside it, at the
    // height of its top, 1.5.
    ledge.start = Vector3f(7.0f, 0.0f, 9.5f);
    ledge.end = Vector3f(8.8f, 1.5f, 9.5f);
    NavMeshTileSet tiles;
    // Both failure returns come before the first writer.Add, so a failed build registers nothing.
    if (!BuildNavMeshTiles(geometry, {ledge}, NavMeshBuildSettings(), tiles))
        return false;

    auto* mesh = static_cast<NavMesh*>(Object::Produce(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetDefaults();
    mesh->SetName("Second NavMesh");
    FillNavMeshAsset(*mesh, tiles);
    if (!mesh->GetNavMesh())
        return false;
    writer.Add(DataFolderWriter::SharedAssetsFileName(level), *mesh);
    // Lists the mesh to be loaded with the level.
    levelPreload.m_Assets.push_back(PPtr<Object>(mesh));

    auto* settings = static_cast<NavMeshSettings*>(
        Object::Produce(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->ResetDefaults();
    // The settings hold just the ID, so the mesh has to exist first. They go in the level's file,
    // the mesh in its shared assets.
    settings->SetNavMeshInstanceID(mesh->GetInstanceID());
    writer.Add(DataFolderWriter::LevelFileName(level), *settings);
    return true;
}

namespace
{
// One row of the agent table; the position is relative to the root.
struct SampleAgent
{
    const char* name;
    Vector3f position;
    float speed;
};

// The walkers swap ends west of the wall. The climbers stand west of the
// ledge's link, the slow one at its foot: the other reaches the link while
// it is still crossing, and waits.
constexpr SampleAgent kSampleAgents[] = {
    {"Walker A", Vector3f(1.0f, 0.0f, 2.0f), 3.5f},
    {"Walker B", Vector3f(4.0f, 0.0f, 6.0f), 3.5f},
    {"Climber 1", Vector3f(6.4f, 0.0f, 9.9f), 1.0f},
    {"Climber 2", Vector3f(5.4f, 0.0f, 10.6f), 3.5f},
};

template <class T>
T& Produce()
{
    // Produce makes the bare object; ResetDefaults then gives it its starting values, so it has to
    // come before any setter.
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetDefaults();
    return *object;
}
} // namespace

void AddSampleAgents(GameObject& root)
{
    for (const SampleAgent& entry : kSampleAgents)
    {
        GameObject& agent = Produce<GameObject>();
        agent.SetName(entry.name);
        Transform& transform = Produce<Transform>();
        // The transform joins its game object before it is given a parent. Its position is set
        // after that, so it counts from the root.
        agent.AddComponentInternal(&transform);
        transform.SetParent(&root.GetComponent<Transform>(), Transform::kLocalPoseStays);
        transform.SetLocalPosition(entry.position);
        NavMeshAgent& navigation = Produce<NavMeshAgent>();
        navigation.SetSpeed(entry.speed);
        agent.AddComponentInternal(&navigation);
        // Saved active; nothing of it runs in this tool.
        agent.SetActiveFlagInternal(true);
    }
}
