/*
 * Checks the name tables of the built-in shader parameters: matrices, vectors, stored matrices and
 * textures. Lookup sends a name to the function of the chosen table, so that both tests can run
 * from plain lists of cases. The first test pins chosen names, aliases and misses to fixed
 * indices; the second goes through every position of each table and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
enum Table
{
    kMatrices,
    kVectors,
    kStoredMatrices,
    kTextures,
};

bool Lookup(Table table, const char* name, int* index)
{
    switch (table)
    {
    case kMatrices:
        return IsBuiltinMatrixParamName(name, index);
    case kVectors:
        return IsBuiltinVectorParamName(name, index);
    case kStoredMatrices:
        return IsBuiltinStoredMatrixParamName(name, index);
    case kTextures:
        return IsBuiltinTextureParamName(name, index);
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return false;
}
} // namespace

TEST(BuiltinShaderParamsTest, NamesAndAliasesResolveToTheirIndices)
{
    const struct
    {
        Table table;
        const char* name;
        // The tables are separate: _glesNormalMatrix is matrix 15 but no vector. Several names may
        // share an index, as orvex_World2Shadow, orvex_World2Shadow0 and _World2Shadow all give 2,
        // and case matters, so "White" misses.
        int index; // -1: not in the table
    } cases[] = {
        {kVectors, "glstate_light2_position", 6},
        {kVectors, "orvex_LightPosition2", 6},
        {kVectors, "glstate_light0_diffuse", 0},
        {kVectors, "glstate_light3_attenuation", 15},
        {kVectors, "_Time", 48},
        {kVectors, "orvex_RandomRotation16_TexelSize", 78},
        {kVectors, "_glesFogParams", 95},
        {kVectors, "_glesNormalMatrix", -1},
        {kVectors, "glstate_light0_spotdirection", -1},
        {kMatrices, "_glesNormalMatrix", 15},
        {kMatrices, "glstate_matrix_mvp", 0},
        {kMatrices, "glstate_matrix_texture7", 14},
        {kStoredMatrices, "orvex_World2Shadow", 2},
        {kStoredMatrices, "orvex_World2Shadow0", 2},
        {kStoredMatrices, "_World2Shadow", 2},
        {kStoredMatrices, "orvex_World2Shadow3", 5},
        {kStoredMatrices, "_LightMatrix0", 11},
        {kTextures, "white", 0},
        {kTextures, "White", -1},
        {kTextures, "orvex_RandomRotation16", 13},
        {kTextures, "", -1},
        {kTextures, nullptr, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "null");
        // -7 is neither a valid index nor the -1 of the case list, so a miss that writes to the
        // output shows up.
        int index = -7;
        EXPECT_EQ(Lookup(c.table, c.name, &index), c.index >= 0);
        EXPECT_EQ(index, c.index >= 0 ? c.index : -7);
        // The index pointer may be null when only the presence of a name matters.
        EXPECT_EQ(Lookup(c.table, c.name, nullptr), c.index >= 0);
    }
}

TEST(BuiltinShaderParamsTest, EveryNameOfATableLooksUpToItsOwnPosition)
{
    const struct
    {
        Table table;
        int count;
        // Turns a position into its name, the reverse of Lookup; the count beside it must belong
        // to the same table.
        const char* (*name)(int);
    } tables[] = {
        {kMatrices, kShaderMatCount, &GetBuiltinMatrixParamName},
        {kVectors, kShaderVecCount, &GetBuiltinVectorParamName},
        {kStoredMatrices, kShaderStoredMatCount, &GetBuiltinStoredMatrixParamName},
        {kTextures, kShaderTexCount, &GetBuiltinTextureParamName},
    };
    for (const auto& t : tables)
    {
        for (int i = 0; i < t.count; ++i)
        {
            int index = -1;
            EXPECT_TRUE(Lookup(t.table, t.name(i), &index)) << t.name(i);
            // A name standing twice in a table fails here, because one lookup cannot return both
            // positions.
            EXPECT_EQ(index, i) << t.name(i);
        }
    }
    // The loop would still pass if names and enum constants were shifted against each other, since
    // it uses bare positions. These four lines tie constants to their names.
    EXPECT_STREQ(GetBuiltinVectorParamName(kShaderVecScale), "orvex_Scale");
    EXPECT_STREQ(GetBuiltinVectorParamName(kShaderVecFFMatShininess), "_glesFrontMaterial.shininess");
    EXPECT_STREQ(GetBuiltinStoredMatrixParamName(kShaderStoredMatGUIClipTexture), "_GUIClipTextureMatrix");
    EXPECT_STREQ(GetBuiltinTextureParamName(kShaderTexDitherMaskLOD), "_DitherMaskLOD");
}
