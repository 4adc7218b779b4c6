/*
 * Runs a camera's picture through a list of full-screen filters, each reading one texture and
 * writing another. Prepare takes two textures from the pool, GetTargetTexture names the one that
 * holds the picture, and DoRender runs the opaque or the final list, handing the pair back once
 * the final stage ends. A pool texture is held either by a member or loosely by one DoRender call,
 * and that holder has to return it. While a callback runs, the file-level source and destination
 * let SetImageFilterRenderTarget recognise the chain's last output. Blit draws the quad that
 * filters and BlitCopy use.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>
#include <optional>

#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "math/ColorSpace.h"

namespace
{
// The running chain: engine-wide, since chains never nest.
bool s_InCallback = false;
// DoRender sets both before its first callback and leaves them set afterwards, so they count only
// while s_InCallback is true.
PPtr<RenderTexture> s_ChainSource;
PPtr<RenderTexture> s_ChainDestination;
bool s_ReportedUnsupported = false;
// Kept for the run; by reference, since a level change may unload it.
PPtr<Orvex::Material> s_BlitCopyMaterial;

const FastPropertyName& MainTexName()
{
    static const FastPropertyName name("_MainTex");
    return name;
}

// When this is false Prepare takes no temporaries and DoRender returns true without drawing, so
// both have to ask the same question.
bool FiltersSupported()
{
    return RenderTexture::IsEnabled() && GetGraphicsCaps().npotRenderTextureSupport != 0;
}

// A null target, or one without a game object, gives -1 and sorts ahead of indices from 0 up.
int ComponentIndexOf(const Orvex::Component* target)
{
    Orvex::GameObject* gameObject = target ? target->GetGameObjectPtr() : nullptr;
    return gameObject ? gameObject->GetComponentIndex(target) : -1;
}

// The camera-sized temporary the chain renders through.
RenderTexture* FilterTemporary(bool withDepth, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (!pool)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const bool linear = GetCurrentColorSpace() == 1;
    const int format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // sRGB conversion is asked for only with a low range format in linear colour space; HDR
    // textures and the other colour space use plain reads and writes.
    const int readWrite = !linear || hdr ? RenderBufferManager::kRWLinear : RenderBufferManager::kRWsRGB;
    RenderTexture* texture = pool->GetTempBuffer(-1, -1, withDepth ? kDepthFormat24 : kDepthFormatNone, format, false,
                                                 false, readWrite);
    if (texture)
        texture->FlipTexelSizeY(true);
    return texture;
}

// Each texture coordinate is set before its vertex, because an immediate vertex takes the current
// one. Unflipped, the corners at y 0 get v 0 and those at y 1 get v 1; flipped swaps the two.
void DrawFullScreenQuad(GfxDevice& device, bool flipped)
{
    const float top = flipped ? 1.0f : 0.0f;
    const float bottom = flipped ? 0.0f : 1.0f;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, top, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, bottom, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(1.0f, bottom, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(1.0f, top, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}
} // namespace

ImageFilters::~ImageFilters()
{
    ReturnToPool(m_FirstTemporary);
    ReturnToPool(m_SecondTemporary);
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    const int index = ComponentIndexOf(filter.target);
    auto at = list.begin();
    // Searches from the back for the last entry whose index is not above the new one. With indices
    // 1, 3, 3 a new 3 goes to the end, a new 2 goes right after the 1, and a new 0 finds nothing
    // and goes to the front.
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (ComponentIndexOf(it->target) <= index)
        {
            at = it + 1;
            break;
        }
    }
    list.insert(at, filter);
}

// Only target and callback are compared, so the caller need not know the flags the filter was
// added with; both lists are searched and duplicates go too.
void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (std::vector<ImageFilter>* list : {&m_OpaqueFilters, &m_FinalFilters})
        std::erase_if(*list, [&](const ImageFilter& f) { return f.SameAs(filter); });
}

// Compares the stored pointers without following them, so it can be asked about a filter whose
// component is already destroyed.
bool ImageFilters::IsListed(const ImageFilter& filter, bool afterOpaque) const
{
    const std::vector<ImageFilter>& list = afterOpaque ? m_OpaqueFilters : m_FinalFilters;
    return std::any_of(list.begin(), list.end(), [&](const ImageFilter& f) { return f.SameAs(filter); });
}

void ImageFilters::ReturnToPool(PPtr<RenderTexture>& texture)
{
    // The pointer is read before the reference is cleared. A texture destroyed in the meantime
    // reads as null here, and then only the reference is dropped.
    RenderTexture* live = texture;
    texture = PPtr<RenderTexture>();
    if (!live)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseTempBuffer(live);
}

void ImageFilters::Prepare(bool opaqueIntermediate, bool hdr)
{
    if (!HasImageFilters() && !opaqueIntermediate)
        return;
    if (!FiltersSupported())
    {
        if (!s_ReportedUnsupported)
            LogString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_ReportedUnsupported = true;
        return;
    }
    // A render that stopped before its end stage left these taken.
    ReturnToPool(m_FirstTemporary);
    ReturnToPool(m_SecondTemporary);
    // The first texture has depth because the camera's geometry is drawn into it. The second
    // receives the opaque chain's output, so it can be low range as soon as one opaque filter
    // converts.
    m_FirstTemporary = FilterTemporary(true, hdr);
    const bool opaqueToLDR = std::any_of(m_OpaqueFilters.begin(), m_OpaqueFilters.end(),
                                         [](const ImageFilter& f) { return f.transformsToLDR; });
    m_SecondTemporary = FilterTemporary(false, hdr && !opaqueToLDR);
}

RenderTexture* ImageFilters::GetTargetTexture(bool opaqueIntermediate, bool grabbed) const
{
    // With opaque filters present, this picks the second texture in exactly the cases where
    // DoRender's opaque pass writes to it: an opaque intermediate, or final filters without a
    // grab. The two conditions have to change together, or the final pass would read the wrong
    // texture.
    if (m_OpaqueFilters.empty() || (m_FinalFilters.empty() && !opaqueIntermediate) || (grabbed && !opaqueIntermediate))
        return m_FirstTemporary;
    return m_SecondTemporary;
}

bool ImageFilters::DoRender(RenderTexture* destination, bool opaqueIntermediate, bool afterOpaquePass, bool grabbed,
                            bool hdr)
{
    if (!FiltersSupported())
        return true;
    GfxDevice& device = GetGfxDevice();
    // Stays the result if no filter runs and nothing is copied.
    m_CurrentTarget = device.GetActiveRenderTexture();

    PPtr<RenderTexture> source;
    PPtr<RenderTexture> chainDestination;
    std::vector<ImageFilter> filters;
    if (afterOpaquePass)
    {
        source = m_FirstTemporary;
        chainDestination = (!m_FinalFilters.empty() && !grabbed) || opaqueIntermediate ? m_SecondTemporary.Get()
                                                                                        : destination;
        // A copy, since callbacks may add to or remove from the member list during the loop.
        filters = m_OpaqueFilters;
    }
    else
    {
        source = GetTargetTexture(opaqueIntermediate, grabbed);
        chainDestination = destination;
        filters = m_FinalFilters;
    }
    s_ChainSource = source;
    s_ChainDestination = chainDestination;

    // A texture of the pool that this call holds and no member keeps.
    const auto isLoose = [&](const PPtr<RenderTexture>& texture, const PPtr<RenderTexture>& first,
                             const PPtr<RenderTexture>& second) {
        // The members' values come in as parameters because the lambda is also used after the
        // camera, and this object with it, is gone.
        return !texture.IsNull() && texture != first && texture != second && texture != chainDestination &&
               texture.GetInstanceID() != PPtr<RenderTexture>(destination).GetInstanceID();
    };

    bool chainHDR = hdr;
    bool ran = false;
    PPtr<RenderTexture> spare;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter filter = filters[i];
        // An earlier filter may have removed this one (or destroyed its component).
        if (!IsListed(filter, afterOpaquePass))
            continue;
        // Worked out again before each callback, since earlier ones may have removed later
        // filters. If A of A, B, C removes C, then B is last and writes to the chain's
        // destination.
        bool last = true;
        for (size_t k = i + 1; k < filters.size() && last; ++k)
            last = !IsListed(filters[k], afterOpaquePass);

        PPtr<RenderTexture> output;
        if (last)
            output = chainDestination;
        else
        {
            if (filter.transformsToLDR && chainHDR)
            {
                // The spare at hand is still high range, so a low range texture takes its place.
                // If a member held the old one, the member gets the new one before the old goes
                // back; otherwise the end stage would return the same texture twice.
                if (!spare.IsNull())
                {
                    PPtr<RenderTexture> fresh = FilterTemporary(false, false);
                    if (spare == m_FirstTemporary)
                        m_FirstTemporary = fresh;
                    else if (spare == m_SecondTemporary)
                        m_SecondTemporary = fresh;
                    ReturnToPool(spare);
                    spare = fresh;
                }
                chainHDR = false;
            }
            // Null for the first filter and after a converting step; a reference without a live
            // texture means a filter destroyed it.
            if (spare.IsNull() || !spare.Get())
                spare = FilterTemporary(false, chainHDR);
            output = spare;
        }

        // Taken before the callback, as the members cannot be read once the owner is destroyed.
        const PPtr<RenderTexture> first = m_FirstTemporary;
        const PPtr<RenderTexture> second = m_SecondTemporary;
        std::optional<AliveWatch> owner;
        if (m_Owner)
            owner.emplace(*m_Owner);
        s_InCallback = true;
        filter.callback(filter.target, source, output);
        s_InCallback = false;
        ran = true;
        if (owner && !owner->IsAlive())
        {
            // The camera and this record are gone; its destructor returned the
            // members, so only what this call held goes back.
            if (RenderBufferManager* pool = GetRenderBufferManager())
            {
                // Textures that were members at the time of the call are left out, since the
                // destructor has handled them; the destination is not the pool's to take back
                // here.
                for (const PPtr<RenderTexture>& held : {source, spare})
                {
                    if (isLoose(held, first, second) && held.Get())
                        pool->ReleaseTempBuffer(held);
                }
            }
            device.SetSRGBWrite(false);
            return false;
        }

        // The source of a converting filter must not become the spare, because later outputs are
        // low range. It goes back now, and any member naming it lets go first so that it is
        // returned once. Clearing source leaves the next spare null, so the next filter that needs
        // one takes a new texture.
        if (filter.transformsToLDR && hdr && !chainHDR)
        {
            if (source == m_FirstTemporary)
                m_FirstTemporary = PPtr<RenderTexture>();
            else if (source == m_SecondTemporary)
                m_SecondTemporary = PPtr<RenderTexture>();
            if (source != chainDestination)
                ReturnToPool(source);
            source = PPtr<RenderTexture>();
        }
        if (RenderTexture* live = source)
            live->FlipTexelSizeY(true);
        // The last filter wrote past the spare, which the step below would
        // otherwise drop without returning it.
        if (last && isLoose(spare, m_FirstTemporary, m_SecondTemporary))
            ReturnToPool(spare);
        // Output becomes source and source becomes spare, so two textures serve a chain of any
        // length. With F the first source, T a new temporary and no conversion, four filters go F
        // to T, T to F, F to T, T to destination.
        const PPtr<RenderTexture> previous = source;
        source = output;
        spare = previous;
    }

    bool copied = false;
    // No final filter will move the picture out of the intermediate texture, so it is copied to
    // the destination here.
    if (!afterOpaquePass && opaqueIntermediate && m_FinalFilters.empty())
    {
        BlitCopy(source, destination);
        copied = true;
    }
    if (ran || copied)
        m_CurrentTarget = destination;

    for (PPtr<RenderTexture>* held : {&spare, &source})
    {
        if (isLoose(*held, m_FirstTemporary, m_SecondTemporary))
            ReturnToPool(*held);
    }
    // After the opaque pass the members stay taken, because the final pass still reads from them.
    if (!afterOpaquePass)
    {
        ReturnToPool(m_FirstTemporary);
        // Compared before the return below, which clears m_SecondTemporary; the current target
        // must not go on naming a texture that is back in the pool.
        if (m_CurrentTarget == m_SecondTemporary)
            m_CurrentTarget = PPtr<RenderTexture>();
        ReturnToPool(m_SecondTemporary);
    }
    device.SetSRGBWrite(false);
    return true;
}

void ImageFilters::SetImageFilterRenderTarget(RenderTexture* texture, unsigned flags)
{
    RenderTexture* source = s_ChainSource;
    // The sizes have to match because the source's depth surface is bound together with this
    // texture's colour.
    if (s_InCallback && texture && source && texture == s_ChainDestination.Get() &&
        texture->GetWidth() == source->GetWidth() && texture->GetHeight() == source->GetHeight())
    {
        if (!texture->IsCreated())
            texture->Create();
        RenderTexture::SetActiveWithDepth(texture, source->GetDepthSurface(), flags);
    }
    else
        RenderTexture::SetActive(texture, -1, flags);
    RenderTexture::SetSRGBWriteFor(texture);
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination, Orvex::Material* material, int pass,
                        bool setRenderTarget)
{
    // Happens before the material and pass checks, so the target is bound even when nothing is
    // drawn.
    if (setRenderTarget)
        SetImageFilterRenderTarget(destination, 0);
    if (!material)
        return;
    bool flipped = false;
    if (source)
    {
        if (material->HasProperty(MainTexName()))
            material->SetTexture(MainTexName(), source);
        // A negative texel height marks a source whose rows run the other way; the quad then swaps
        // its v coordinates.
        flipped = source->GetTexelSizeY() < 0.0f;
    }
    GfxDevice& device = GetGfxDevice();
    const int passes = material->GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passes))
    {
        ErrorString("Invalid pass number for Graphics.Blit");
        return;
    }
    SavedDeviceMatrices saved(device);
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
    // Whatever object was drawn last must not move the quad.
    device.SetWorldMatrix(Matrix4x4f::identity);
    // -1 covers passes 0 to the count less one; pass 2 gives the range 2 to 3 and so draws once.
    const int firstPass = pass == -1 ? 0 : pass;
    const int endPass = pass == -1 ? passes : pass + 1;
    for (int p = firstPass; p < endPass; ++p)
    {
        if (material->SetPass(p))
            DrawFullScreenQuad(device, flipped);
    }
}

Orvex::Material* GetInternalEffectMaterial(PPtr<Orvex::Material>& cache, const char* shaderFileName)
{
    Orvex::Material* material = cache;
    if (material && material->GetShader())
        return material;
    Shader* shader = GetBuiltinResource<Shader>(shaderFileName);
    if (!shader)
        return material;
    // A cached material that lost its shader gets the new one in place, so pointers to it stay
    // valid. If the shader is not found, the result is whatever the cache held, possibly null.
    if (material)
        material->SetShader(shader);
    else
        cache = material = Orvex::Material::CreateMaterial(shader, 13);
    return material;
}

Orvex::Material* ImageFilters::GetBlitCopyMaterial()
{
    return GetInternalEffectMaterial(s_BlitCopyMaterial, "Internal-BlitCopy.shader");
}

void ImageFilters::BlitCopy(Texture* source, RenderTexture* destination)
{
    Blit(source, destination, GetBlitCopyMaterial(), -1, true);
}

bool ImageFilters::IsInCallback()
{
    return s_InCallback;
}
