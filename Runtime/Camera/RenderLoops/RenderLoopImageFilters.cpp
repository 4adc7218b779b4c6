/*
 * Runs one stage of the camera's image filters, first copying the screen into a filter texture
 * when the camera draws straight to the back buffer, and reports false once a filter has destroyed
 * the camera.
 */
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/RenderTexture.h"

bool RenderLoopImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaquePass)
{
    Camera& camera = *loop.camera;
    ImageFilters& filters = loop.imageFilters;
    const bool opaqueIntermediate = camera.UsesImageFilterTarget();
    const bool grabbed = filters.HasImageFilters() && camera.RendersToBackBufferDirectly();
    if (grabbed)
    {
        RenderTexture* texture =
            afterOpaquePass ? filters.GetFirstTemporary() : filters.GetTargetTexture(opaqueIntermediate, true);
        if (texture)
        {
            const RectInt r = RectfToRectInt(camera.GetPixelRect());
            texture->GrabPixels(r.x, r.y, r.width, r.height);
            texture->FlipTexelSizeY(false);
        }
    }
    const bool hdr = camera.GetHDR() && camera.IsHDRInUse();
    if (!filters.DoRender(destination, opaqueIntermediate, afterOpaquePass, grabbed, hdr))
        return false;
    // Without a grab the camera goes on in the filters' target, so what is drawn next, the
    // transparent queue, lands there.
    if (afterOpaquePass && !grabbed)
        camera.SetCurrentTargetTexture(filters.GetTargetTexture(opaqueIntermediate, false));
    return true;
}
