/*
 * Builds the world a shader test runs in and takes it down again around each test. SetUp gives the
 * GL fake its strings and limits first, because the device is created over them, then renews the
 * language tables and puts a ScriptMapper in the manager slot. A test either calls Compile for a
 * bare IntShader or AddShader for a Shader object that the fixture remembers and deletes. Device,
 * keyword mask, colour space and manager slot outlive a fixture, so TearDown resets them for the
 * next test.
 */
#pragma once
// What the shader and material tests share: the OpenGL ES 1.1 device over the
// recording GL fake (so its capabilities and calls are the real device's),
// fresh shader language tables, a shader name map in its manager slot, and
// shader objects made from texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGL.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderCompiler.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "math/ColorSpace.h"

// The registrations form the initialiser of one inline variable, so they run once per program
// however many test sources include this header. The chain stops at the first one that returns
// false.
inline const bool s_ShaderTestClassesRegistered = AddObjectModelTestClass(&Shader::RegisterClass) &&
                                                  AddObjectModelTestClass(&Material::RegisterClass) &&
                                                  AddObjectModelTestClass(&ScriptMapper::RegisterClass);

class ShaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ShaderLang::CleanupShaderLang();
        gl.SetString(GL_RENDERER, "Fake Renderer");
        gl.SetString(GL_VENDOR, "Fake Vendor");
        gl.SetString(GL_VERSION, "OpenGL ES-CM 1.1");
        gl.SetString(GL_EXTENSIONS, "GL_OES_framebuffer_object");
        // textureUnits is read here, so a derived fixture must change it before this SetUp runs,
        // for example in its constructor.
        gl.SetIntegers(GL_MAX_TEXTURE_UNITS, {textureUnits});
        gl.SetIntegers(GL_MAX_TEXTURE_SIZE, {2048});
        // Output of device creation is captured and dropped. gtest allows one stdout capture at a
        // time, so this one ends before a test can start its own.
        testing::internal::CaptureStdout();
        SetGfxDevice(CreateGfxDeviceGLES());
        testing::internal::GetCapturedStdout();
        ShaderLang::InitShaderLang();
        mapper = CreateObject<ScriptMapper>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kScriptMapper, mapper);
        // Forgets the GL calls made during set-up, so a test finds only those it caused.
        gl.ClearCalls();
    }
    void TearDown() override
    {
        // Newest first, and while the mapper and the device still exist.
        for (auto it = shaders.rbegin(); it != shaders.rend(); ++it)
            DeleteObject(*it);
        SetGlobalManager(kScriptMapper, nullptr);
        DeleteObject(mapper);
        Shader::CleanupShaders();
        DestroyGfxDevice();
        ResetGraphicsCaps();
        ShaderLang::SetGlobalKeywordMask(0);
        SetCurrentColorSpace(0);
    }

    // Compiled straight from the text; errors receives the messages.
    std::unique_ptr<ShaderLang::IntShader> Compile(const std::string& text, ShaderErrors& errors)
    {
        std::unique_ptr<ShaderLang::ParserShader> parsed;
        std::unique_ptr<ShaderLang::IntShader> shader =
            ShaderLang::CreateIntShader(text.data(), text.size(), parsed, errors, kGfxRendererOpenGLES);
        // A null result is handed on, so callers check the pointer as well as errors.
        if (shader)
            shader->ChooseSubShaders();
        return shader;
    }
    // A shader object with the text, in the name map under its parsed name;
    // printed holds what the compile printed.
    Shader* AddShader(const std::string& text, std::string* printed = nullptr)
    {
        auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        // Remembered before the compile, so TearDown deletes the object even when the text has
        // errors.
        shaders.push_back(shader);
        // Because of this capture, AddShader cannot be called while a test is capturing stdout
        // itself.
        testing::internal::CaptureStdout();
        shader->SetScript(text);
        const std::string output = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = output;
        // Comes after SetScript, since the name is taken from the text.
        mapper->AddShader(shader, shader->GetName());
        return shader;
    }
    std::vector<std::string> Messages(LogType type) const
    {
        std::vector<std::string> messages;
        for (const LogCapture::Entry& entry : log.Entries())
        {
            if (entry.type == type)
                messages.push_back(entry.message);
        }
        return messages;
    }
    static std::vector<std::string> ErrorTexts(const ShaderErrors& errors)
    {
        std::vector<std::string> texts;
        for (const ShaderErrors::ShaderError& error : errors.GetErrors())
            texts.push_back(error.message);
        return texts;
    }

    int textureUnits = 2;
    RecordingGL gl;
    LogCapture log;
    // TearDown deletes the mapper and each entry of shaders, so a test must not delete them
    // itself.
    ScriptMapper* mapper = nullptr;
    std::vector<Shader*> shaders;
};
