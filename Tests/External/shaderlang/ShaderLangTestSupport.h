#pragma once
// Shared pieces of the shader language tests: a fixture with fresh global
// tables and a null device whose built-in values the lookups read, and a
// texture object whose properties a test sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/shaderlang/Library/bindabletexture.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

// Each test starts with empty name, tag and keyword tables.
class ShaderLangTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ShaderLang::CleanupShaderLang();
        SetGfxDevice(new NullGfxDevice);
        ShaderLang::InitShaderLang();
    }
    void TearDown() override
    {
        ShaderLang::CleanupShaderLang();
        DestroyGfxDevice();
        for (int dimension = 1; dimension <= 5; ++dimension)
            ShaderLang::SetDefaultTextureID(dimension, TextureID());
    }
};

class FakeTexture : public ShaderLang::BindableTexture
{
public:
    FakeTexture(uint32_t id, int dimension, int width = 64, int height = 32)
        : m_ID(id), m_Dimension(dimension), m_Width(width), m_Height(height)
    {
    }
    ~FakeTexture() override = default;

    TextureID GetTextureID() const override { return m_ID; }
    int GetDimension() const override { return m_Dimension; }
    float GetUVScaleX() const override { return uvScaleX; }
    float GetUVScaleY() const override { return uvScaleY; }
    float GetMipBias() const override { return mipBias; }
    float GetTexelSizeX() const override { return 1.0f / static_cast<float>(m_Width); }
    float GetTexelSizeY() const override { return 1.0f / static_cast<float>(m_Height); }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }

    float uvScaleX = 1.0f;
    float uvScaleY = 1.0f;
    float mipBias = 0.0f;

private:
    TextureID m_ID;
    int m_Dimension;
    int m_Width;
    int m_Height;
};
