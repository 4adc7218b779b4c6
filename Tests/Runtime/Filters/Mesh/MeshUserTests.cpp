// What a mesh's users hear: changes, bounds, and the end, before anything
// is freed.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Tests/Runtime/Filters/Mesh/MeshListener.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// Runs one mesh through edits and deletion and compares the exact sequence of messages its user
// receives. The listener writes to its own `heard` list, while OnDelete and the recording device
// also append to one shared list, which lets the two kinds of event be ordered against each other.
// Both reach that list through this static pointer and check it for null first. The test points it
// at a local vector, so it has to be cleared again before that vector goes out of scope.
std::vector<std::string>* MeshListener::s_Events = nullptr;

ORVEX_IMPLEMENT_OBJECT(MeshListener)

void MeshListener::InitializeClass()
{
    ORVEX_REGISTER_MESSAGE(MeshListener, kOnDidModifyMesh, OnModified, kMessageParameterNone);
    ORVEX_REGISTER_MESSAGE(MeshListener, kOnDidModifyMeshBounds, OnBounds, kMessageParameterNone);
    ORVEX_REGISTER_MESSAGE(MeshListener, kOnDidModifyMeshDelete, OnDelete, kMessageParameterNone);
}

void MeshListener::OnDelete(MessageData&)
{
    heard.push_back("delete");
    // The count is read inside the handler, so the text shows whether the mesh still had its
    // vertices when the message arrived.
    if (s_Events && mesh)
        s_Events->push_back("told with " + std::to_string(mesh->GetVertexCount()) + " vertices");
}

namespace
{
const bool s_ListenerRegistered =
    AddObjectModelTestClass(&MeshListener::RegisterClass, &MeshListener::InitializeClass);

// Notes when the device deletes a vertex buffer.
class RecordingDevice : public NullGfxDevice
{
public:
    void DeleteVBO(VBO* vbo) override
    {
        // Noted before the base class does the deletion.
        if (MeshListener::s_Events)
            MeshListener::s_Events->push_back("buffer deleted");
        NullGfxDevice::DeleteVBO(vbo);
    }
};

TEST(MeshEditing, UsersHearChangesAndAreToldOfTheEndBeforeAnythingIsFreed)
{
    std::vector<std::string> events;
    MeshListener::s_Events = &events;
    // Installed before the mesh exists, so that its buffer is deleted through the override above.
    SetGfxDevice(new RecordingDevice());
    Mesh* mesh = NewMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 3);
    mesh->OnAfterLoad(kAfterLoadCreatedInCode);
    auto* listener = static_cast<MeshListener*>(Object::Produce(MeshListener::kClassID, 0, kMemBaseObject,
                                                                kCreateObjectDefault));
    listener->mesh = mesh;
    // Registered after the vertices are set, so `heard` starts with the messages of SetIndices32.
    mesh->AddObjectUser(listener->node);

    const UInt32 triangle[] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices32(triangle, 3, 0, false));
    EXPECT_EQ(listener->heard, std::vector<std::string>({"bounds", "modified"}));
    listener->heard.clear();
    mesh->SetBounds(AABB());
    // The first call adds the colour channel and sends "modified"; the second finds it present and
    // stays silent.
    mesh->FormatVertices(kShaderChannelMaskColor);
    mesh->FormatVertices(kShaderChannelMaskColor);
    EXPECT_EQ(listener->heard, std::vector<std::string>({"bounds", "modified"})) << "adding nothing says nothing";
    UInt32 missing = 0;
    ASSERT_NE(mesh->GetSharedVBO(kShaderChannelMaskVertex | kShaderChannelMaskNormal, missing), nullptr);
    // The mesh has positions but no normals: the buffer still comes back, and the mask names what
    // it lacks.
    EXPECT_EQ(missing, UInt32(kShaderChannelMaskNormal));

    DeleteObject(mesh);
    EXPECT_EQ(events, std::vector<std::string>({"told with 3 vertices", "buffer deleted"}));
    // Deleting the mesh unlinks its users, so the listener can be deleted after it.
    EXPECT_FALSE(listener->node.IsInList());
    DeleteObject(listener);
    MeshListener::s_Events = nullptr;
    SetGfxDevice(nullptr);
}
} // namespace
