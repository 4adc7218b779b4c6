#pragma once
// The height-field asset (class 156): one heightmap with its resolutions,
// cell scale and 16-bit samples, as the navigation height query resolves it
// from the navigation mesh's list of placed height fields.

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Terrain/Heightmap.h"

class HeightField : public NamedObject
{
    ORVEX_DECLARE_OBJECT(HeightField, NamedObject, 156)
public:
    HeightField(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Stored as "m_ResolutionX", "m_ResolutionZ", "m_Scale" and "m_Heights".
    // A read resolution below 1, or fewer samples than it needs, is refused
    // with an error and leaves the heightmap empty.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    void SetHeightmap(Heightmap heightmap) { m_Heightmap = std::move(heightmap); }

private:
    Heightmap m_Heightmap;
};

// The terrain classes' entries in the start-up class list.
void RegisterTerrainClasses();
