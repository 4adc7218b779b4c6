// OrvexEngine.Graphics.Blit: the image filters' full-screen quad for scripts.
// A null or destroyed destination draws into the back buffer.

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Neither argument is tested here and no error is raised for one that does not resolve.
void Graphics_Internal_BlitCopy(MonoObject* source, MonoObject* destination)
{
    ImageFilters::BlitCopy(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination));
}

void Graphics_Internal_Blit(MonoObject* source, MonoObject* destination, MonoObject* material, int pass)
{
    // The material is resolved before anything is drawn, because unlike source and destination it
    // is required: without it the call records a null error for the material and returns with no
    // drawing done.
    Orvex::Material* resolved = ScriptingObjectToObject<Orvex::Material>(material);
    if (!resolved)
    {
        RaiseNullExceptionObject(material);
        return;
    }
    ImageFilters::Blit(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination),
                       resolved, pass, true);
}

// The string must match the managed method's full name, since that is how the runtime finds the
// function.
const InternalCallEntry kGraphicsInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Graphics::Internal_BlitCopy", Graphics_Internal_BlitCopy),
    ORVEX_INTERNAL_CALL("OrvexEngine.Graphics::Internal_Blit", Graphics_Internal_Blit),
};
} // namespace

InternalCallTable GetGraphicsInternalCalls()
{
    return MakeInternalCallTable(kGraphicsInternalCalls);
}
