#pragma once
// A camera's chain of full-screen effects: the components on its game
// object that draw a source picture into a destination ("OnRenderImage"
// scripts). The opaque list runs right after the opaque geometry, the final
// list at the end of the camera. While filters exist the camera renders
// into temporary textures from the pool, and the chain hands each filter's
// output to the next, the last one writing to the camera's destination.
//
// Filters are scripts: a callback may destroy its own component, another
// filter's, the camera or its game object, or add filters. The chain walks
// a copy of its list, skips filters removed meanwhile, and stops (returning
// every texture it holds) once the camera is gone.
//
// Main thread only; chains never nest.

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace Orvex
{
class Component;
class Material;
} // namespace Orvex

using ImageFilterCallback = void (*)(Orvex::Component* target, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Orvex::Component* target = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;

    bool SameAs(const ImageFilter& other) const { return target == other.target && callback == other.callback; }
};

// A material of object flags 13 on a built-in shader, made on first use and
// kept in the cache; looked up again while the shader is not there (a
// program without the resources file, or after they were unloaded).
Orvex::Material* GetInternalEffectMaterial(PPtr<Orvex::Material>& cache, const char* shaderFileName);

class ImageFilters
{
public:
    ImageFilters() = default;
    // Returns the temporaries it still holds.
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // The object whose destruction ends a running chain (the camera).
    void SetOwner(const Object* owner) { m_Owner = owner; }

    // Ordered by the target's index among its game object's components; a
    // filter goes after those of its own index.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool HasImageFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    bool HasOpaqueFilters() const { return !m_OpaqueFilters.empty(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    void Prepare(bool opaqueIntermediate, bool hdr);
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    RenderTexture* GetTargetTexture(bool opaqueIntermediate, bool grabbed) const;
    // Runs the opaque list (afterOpaquePass) or the final list. False when
    // the owner was destroyed by a filter: this object is gone too, and the
    // caller must not touch it (or the camera) again.
    bool DoRender(RenderTexture* destination, bool opaqueIntermediate, bool afterOpaquePass, bool grabbed, bool hdr);

    // A full-screen quad with the material's pass (-1: every pass), the
    // source as its "_MainTex".
    static void Blit(Texture* source, RenderTexture* destination, Orvex::Material* material, int pass,
                     bool setRenderTarget);
    // Blit with the built-in copy material, every pass.
    static void BlitCopy(Texture* source, RenderTexture* destination);
    // While a filter runs, its final destination of the chain's source size
    // is bound with the source's depth buffer; otherwise SetActive.
    static void SetImageFilterRenderTarget(RenderTexture* texture, unsigned flags);
    // The copy material (built-in "Internal-BlitCopy.shader"); null without it.
    static Orvex::Material* GetBlitCopyMaterial();
    // True while a filter's callback runs.
    static bool IsInCallback();

private:
    bool IsListed(const ImageFilter& filter, bool afterOpaque) const;
    void ReturnToPool(PPtr<RenderTexture>& texture);

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_FinalFilters;
    // Textures are held by reference: a filter may destroy the one it was given.
    PPtr<RenderTexture> m_FirstTemporary;
    PPtr<RenderTexture> m_SecondTemporary;
    PPtr<RenderTexture> m_CurrentTarget;
    const Object* m_Owner = nullptr;
};
