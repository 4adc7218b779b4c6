#pragma once
// A mesh user for the tests: hears the mesh's three messages, and on the
// last one notes how many vertices the mesh still held.

#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/LodMesh.h"

class MeshListener : public Object
{
    ORVEX_DECLARE_OBJECT(MeshListener, Object, 213)
public:
    MeshListener(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode), node(this) {}
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }
    static void InitializeClass();
    void OnModified(MessageData&) { heard.push_back("modified"); }
    void OnBounds(MessageData&) { heard.push_back("bounds"); }
    void OnDelete(MessageData&);

    MeshUserNode node;
    Mesh* mesh = nullptr;
    std::vector<std::string> heard;
    // Shared with the device, so the order of the end is seen.
    static std::vector<std::string>* s_Events;
};
