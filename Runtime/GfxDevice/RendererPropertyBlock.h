#pragma once
// A renderer's own shader values: records name a property, its type and
// where its floats start in the value array. The render loops apply them to
// the renderer's material; the renderer also hands them to the device for
// its next draw (GfxDevice::SetMaterialProperties), which the OpenGL ES 2.0
// device sends straight to the uniforms of the material's program.

#include <cstdint>
#include <vector>

enum RendererPropertyType : uint16_t
{
    kRendererPropertyFloat = 0x101,
    kRendererPropertyVector = 0x401,
    kRendererPropertyMatrix = 0x404,
};

struct RendererProperty
{
    int nameID = 0;
    uint16_t type = 0;
    uint32_t offset = 0;
};

struct RendererPropertyBlock
{
    std::vector<RendererProperty> properties;
    std::vector<float> values;

    // Whether a record's count floats lie inside the value array: a record
    // pointing past it is skipped by every reader.
    bool HasValues(const RendererProperty& property, size_t count) const
    {
        return property.offset <= values.size() && values.size() - property.offset >= count;
    }
};
