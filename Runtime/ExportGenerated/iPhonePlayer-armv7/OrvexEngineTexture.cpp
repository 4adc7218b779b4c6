// OrvexEngine.Texture, OrvexEngine.Texture2D and OrvexEngine.RenderTexture:
// sizes, textures made by scripts, and pixel access.
//
// Pixel blocks and colour arrays from scripts are hostile: a block is checked
// against its mip level before the colour array for it is made, so a bad
// block costs a log entry and an empty array, never a large allocation or a
// touch outside the texture.

#include <climits>
#include <cstdint>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
constexpr const char* kNotReadableMessage =
    "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
    "readable in the Texture Import Settings.";

// Pixel access needs the readable flag: null, with the exception recorded,
// for an unresolved or unreadable texture.
Texture2D* ResolveReadableTexture(MonoObject* self)
{
    Texture2D* texture = ResolveScriptingSelf<Texture2D>(self);
    if (texture && !texture->IsReadable())
    {
        RaiseMonoException(kNotReadableMessage, texture->GetName());
        return nullptr;
    }
    return texture;
}

// Texture and RenderTexture ----------------------------------------------------------------

int Texture_Internal_GetWidth(MonoObject* self)
{
    Texture* texture = ResolveScriptingSelf<Texture>(self);
    return texture ? texture->GetWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* self)
{
    Texture* texture = ResolveScriptingSelf<Texture>(self);
    return texture ? texture->GetHeight() : 0;
}

int RenderTexture_Internal_GetWidth(MonoObject* self)
{
    RenderTexture* texture = ResolveScriptingSelf<RenderTexture>(self);
    return texture ? texture->GetWidth() : 0;
}

int RenderTexture_Internal_GetHeight(MonoObject* self)
{
    RenderTexture* texture = ResolveScriptingSelf<RenderTexture>(self);
    return texture ? texture->GetHeight() : 0;
}

// Texture2D ------------------------------------------------------------------------------

// The texture is checked before the script object is bound to it, so a
// refused one is deleted with nothing pointing at it.
void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, ScriptingBool mipmap,
                               ScriptingBool linear)
{
    void* memory = AllocateWithLabel(sizeof(Texture2D), kMemTexture, __FILE__, __LINE__);
    if (!memory)
    {
        RaiseMonoException("Failed to create texture because of invalid parameters.");
        return;
    }
    auto* texture = new (memory) Texture2D(kMemTexture, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(texture);
    texture->ResetDefaults();
    if (!texture->AllocateImage(width, height, format, mipmap ? Texture2D::kMipMapFlag : 0, 1))
    {
        DeleteObject(texture);
        RaiseMonoException("Failed to create texture because of invalid parameters.");
        return;
    }
    texture->SetStoredColorSpace(linear ? 0 : 1);
    BindScriptingObject(self, texture);
    texture->OnAfterLoad(kAfterLoadCreatedInCode);
}

// A positive block whose pixel count does not fit 32 bits answers null; any
// other bad block (not positive, outside the level, no such level) is logged
// and answers an empty array. Two negative sides multiply to a positive
// count, so the sign of the sides is what counts.
MonoArray* Texture2D_GetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, int level)
{
    Texture2D* texture = ResolveReadableTexture(self);
    if (!texture)
        return nullptr;
    const int64_t count = static_cast<int64_t>(blockWidth) * blockHeight;
    if (blockWidth > 0 && count > INT_MAX)
        return nullptr;
    MonoClass* colorClass = GetMonoManager().GetCommonClasses().color;
    if (!texture->CheckPixelBlock(x, y, blockWidth, blockHeight, level))
        return mono_array_new(mono_domain_get(), colorClass, 0);
    MonoArray* colors = mono_array_new(mono_domain_get(), colorClass, static_cast<uintptr_t>(count));
    if (!texture->GetPixels(x, y, blockWidth, blockHeight, level, mono_array_addr(colors, ColorRGBAf, 0)))
        return mono_array_new(mono_domain_get(), colorClass, 0);
    return colors;
}

// The array's length goes along: the texture refuses a block the array
// cannot fill, and a null array is one of no colours.
void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors,
                         int level)
{
    Texture2D* texture = ResolveReadableTexture(self);
    if (!texture)
        return;
    const int count = GetMonoArrayLength(colors);
    const ColorRGBAf* first = count > 0 ? mono_array_addr(colors, ColorRGBAf, 0) : nullptr;
    texture->SetPixels(x, y, blockWidth, blockHeight, count, first, level);
}

void Texture2D_Apply(MonoObject* self, ScriptingBool updateMipmaps, ScriptingBool makeNoLongerReadable)
{
    if (Texture2D* texture = ResolveReadableTexture(self))
        texture->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

const InternalCallEntry kTextureInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture::Internal_GetWidth", Texture_Internal_GetWidth),
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture::Internal_GetHeight", Texture_Internal_GetHeight),
    ORVEX_INTERNAL_CALL("OrvexEngine.RenderTexture::Internal_GetWidth", RenderTexture_Internal_GetWidth),
    ORVEX_INTERNAL_CALL("OrvexEngine.RenderTexture::Internal_GetHeight", RenderTexture_Internal_GetHeight),
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture2D::Internal_Create", Texture2D_Internal_Create),
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture2D::GetPixels", Texture2D_GetPixels),
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture2D::SetPixels", Texture2D_SetPixels),
    ORVEX_INTERNAL_CALL("OrvexEngine.Texture2D::Apply", Texture2D_Apply),
};
} // namespace

InternalCallTable GetTextureInternalCalls()
{
    return MakeInternalCallTable(kTextureInternalCalls);
}
