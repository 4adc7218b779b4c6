#include "Tools/PlayerBundle/SampleNavigation.h"

#include "Runtime/Misc/PreloadData.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

bool AddSampleNavMesh(DataFolderWriter& writer, int level, PreloadData& levelPreload)
{
    NavMeshSourceGeometry geometry;
    geometry.AddQuad(0, 0, 12, 12, 0);
    geometry.AddBox(Vector3f(5, 0, 0), Vector3f(6, 2, 8), NavMeshSourceGeometry::kNotWalkableLayer);
    geometry.AddBox(Vector3f(8, 0, 8), Vector3f(11, 1.5f, 11));
    NavMeshLinkSource ledge;
    ledge.start = Vector3f(7.0f, 0.0f, 9.5f);
    ledge.end = Vector3f(8.8f, 1.5f, 9.5f);
    NavMeshTileSet tiles;
    if (!BuildNavMeshTiles(geometry, {ledge}, NavMeshBuildSettings(), tiles))
        return false;

    auto* mesh = static_cast<NavMesh*>(Object::Produce(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetDefaults();
    mesh->SetName("Second NavMesh");
    FillNavMeshAsset(*mesh, tiles);
    if (!mesh->GetNavMesh())
        return false;
    writer.Add(DataFolderWriter::SharedAssetsFileName(level), *mesh);
    levelPreload.m_Assets.push_back(PPtr<Object>(mesh));
    return true;
}
