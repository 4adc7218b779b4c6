#pragma once
// The fixture font with the material labels draw it with: a shader that
// shows its main texture as it is. Shaders compile for the device there is,
// so a test without one gets the null device.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"

inline constexpr char kLabelShader[] = R"_(Shader "Label" {
Properties { _MainTex ("Texture", 2D) = "white" {} }
SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
})_";

struct LabelFont
{
    // Call under ASSERT_NO_FATAL_FAILURE: a shader that does not compile stops the set-up.
    void Make()
    {
        asset = NewFontAsset(kFixtureFont, "fixture");
        fontID = asset->GetInstanceID();
        if (!IsGfxDevice())
            SetGfxDevice(new NullGfxDevice());
        Shader* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shaderID = shader->GetInstanceID();
        ASSERT_TRUE(shader->SetScript(kLabelShader));
        material = Orvex::Material::CreateMaterial(shader, 0);
        materialID = material->GetInstanceID();
    }
    // Whatever of the three the test left alive.
    void Delete() const
    {
        for (int id : {fontID, materialID, shaderID})
            if (Object* object = Object::InstanceIDToLoadedObject(id))
                DeleteObject(object);
    }

    TextAsset* asset = nullptr;
    Orvex::Material* material = nullptr;
    int fontID = 0;
    int materialID = 0;
    int shaderID = 0;
};
