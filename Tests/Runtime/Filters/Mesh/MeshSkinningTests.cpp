#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "math/Matrix4x4.h"

namespace
{
// Two bones, position + normal + one UV set + tangent (the common packed
// layout), hand-checked on the generic loop.
TEST(SkinGeneric, TwoBonesBlendTheirMatricesByTheStoredWeights)
{
    Matrix4x4f palette[2];
    palette[1] = Matrix4x4f::MakeTranslation(Vector3f(4.0f, 0.0f, 0.0f));
    const float source[14] = {1, 2, 3, 0, 1, 0, 0.25f, 0.75f, 1, 0, 0, -1};
    struct
    {
        float weight[2];
        int32_t bone[2];
    } influence = {{0.5f, 0.25f}, {0, 1}};
    float dest[12] = {};
    SkinJob job = {};
    job.bonesPerVertex = 2;
    job.influences = &influence;
    job.boneCount = 2;
    job.sourceVertices = source;
    job.destVertices = dest;
    job.sourceStride = job.destStride = 48;
    job.normalOffset = 12;
    job.copyOffset = 24;
    job.copySize = 8;
    job.tangentOffset = 32;
    job.hasNormals = job.hasTangents = true;
    job.vertexCount = 1;
    job.boneMatrices = palette;
    DeformSkinnedMesh(job);
    const float expected[12] = {0.75f + 1.0f, 1.5f, 2.25f, 0, 0.75f, 0, 0.25f, 0.75f, 0.75f, 0, 0, -1};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(dest[i], expected[i]) << i;
}
} // namespace
