/*
 * Checks how navigation layers and settings are stored, and how loading settings chooses the mesh
 * that the navigation runtime uses. The layer and settings tests compare type trees and written
 * bytes with fixed expectations. The last test bakes a small mesh, puts it in an asset and follows
 * it through several after-load calls into the runtime. That runtime is global state: it is set up
 * by InitializeClass and must be taken down by CleanupClass before the test ends.
 */
#include <gtest/gtest.h>

#include "Runtime/Dynamics/NavMeshLayers.h"
#include "Runtime/Dynamics/NavMeshSettings.h"
#include "Runtime/NavMesh/NavMeshAllocator.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

namespace
{
// The variable exists only so that the call runs during static initialization, which adds the
// class and its allocator setup before the tests start.
[[maybe_unused]] const bool s_NavMeshRegistered = AddObjectModelTestClass(&NavMesh::RegisterClass, &InstallNavMeshAllocator);
}

TEST(NavMeshLayersTest, DefaultsAndStoredNamesOfTheLayers)
{
    ScopedObject<NavMeshLayers> layers;
    struct Case
    {
        int index;
        const char* field;
        const char* name;
        float cost;
        int editType;
    };
    // Three built-in layers come first, so user layer n has index n + 3: index 31 is User Layer
    // 28.
    const Case cases[] = {
        {0, "Built-in Layer 0", "Default", 1.0f, 2},
        {1, "Built-in Layer 1", "Not Walkable", 1.0f, 0},
        {2, "Built-in Layer 2", "Jump", 2.0f, 2},
        {3, "User Layer 0", "", 1.0f, 3},
        {31, "User Layer 28", "", 1.0f, 3},
    };
    TypeTree tree;
    GenerateTypeTree(*layers, tree);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(layers->GetLayer(c.index).name, c.name);
        EXPECT_EQ(layers->GetLayer(c.index).cost, c.cost);
        EXPECT_EQ(layers->GetLayer(c.index).editType, c.editType);
        const TypeTree* record = FindTypeTreeChild(tree, c.field);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_Type, "NavMeshLayerData");
        // Fields the project may not edit are hidden (alignment marks aside).
        auto flags = [&](const char* field) {
            return FindTypeTreeChild(*record, field)->m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag);
        };
        // Bit 1 of the edit type opens the name and bit 2 the cost; 16 marks a hidden field.
        // Default has 2, so only its cost can be edited, Not Walkable has 0 and shows neither, and
        // user layers have 3 and show both.
        EXPECT_EQ(flags("name"), (c.editType & 1) ? 0 : 16);
        EXPECT_EQ(flags("cost"), (c.editType & 2) ? 0 : 16);
        // The edit type itself stays hidden on every layer, whatever its value.
        EXPECT_EQ(flags("editType"), 17);
    }

    // A record is its name (length, characters padded to four), cost and edit type.
    std::vector<uint8_t> bytes = WriteBytes(*layers);
    StreamBuilder expected;
    // Default has 7 characters padded to 8, so its record takes 4 + 8 + 4 + 4 = 20 bytes, and Not
    // Walkable takes 24. Only these first two records are compared; the bytes of the later layers
    // are not looked at.
    expected.String("Default").Float(1.0f).Int(2).String("Not Walkable").Float(1.0f).Int(0);
    EXPECT_TRUE(std::equal(expected.Bytes().begin(), expected.Bytes().end(), bytes.begin()));
}

TEST(NavMeshSettingsTest, NamesItsMeshAsANavMeshReference)
{
    ScopedObject<NavMeshSettings> settings;
    // No mesh with this ID is made here: the reference has to survive writing and reading as a
    // bare ID.
    settings->SetNavMeshInstanceID(42);
    TypeTree tree;
    GenerateTypeTree(*settings, tree);
    const TypeTree* mesh = FindTypeTreeChild(tree, "m_NavMesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_Type, "PPtr<NavMesh>");
    EXPECT_NE(FindTypeTreeChild(*mesh, "m_FileID"), nullptr);
    ScopedObject<NavMeshSettings> copy;
    ReadObjectFromBytes(*copy, WriteBytes(*settings));
    EXPECT_EQ(copy->GetNavMeshInstanceID(), 42);
}

TEST(NavMeshSettingsTest, LoadingHandsTheNamedMeshToTheRuntime)
{
    NavMeshSettings::InitializeClass();
    NavMeshSourceGeometry geometry;
    geometry.AddQuad(0, 0, 6, 6, 0);
    NavMeshTileSet tiles;
    ASSERT_TRUE(BuildNavMeshTiles(geometry, {}, NavMeshBuildSettings(), tiles));
    NavMesh* asset = CreateObject<NavMesh>(kAfterLoadCreatedInCode, kMemBaseObject);
    FillNavMeshAsset(*asset, tiles);
    // If the asset had no mesh, the comparisons below could pass by matching null with null.
    ASSERT_NE(asset->GetNavMesh(), nullptr);

    ScopedObject<NavMeshSettings> settings;
    ScopedObject<NavMeshSettings> none;
    settings->SetNavMeshInstanceID(asset->GetInstanceID());
    settings->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(GetNavMesh(), asset->GetNavMesh());

    // A default made while playing keeps what the level loaded.
    none->OnAfterLoad(kAfterLoadDefault);
    EXPECT_EQ(GetNavMesh(), asset->GetNavMesh());
    // Settings read from disk do replace the current mesh, even when they name none.
    none->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(GetNavMesh(), nullptr);

    // Puts the mesh back, so that deleting the asset has something to take out of the runtime.
    settings->OnAfterLoad(kAfterLoadFromDisk);
    ASSERT_EQ(GetNavMesh(), asset->GetNavMesh());
    DeleteObject(asset);
    EXPECT_EQ(GetNavMesh(), nullptr) << "the crowd goes with its mesh";
    NavMeshSettings::CleanupClass();
    EXPECT_EQ(GetNavigationRuntime(), nullptr);
}
