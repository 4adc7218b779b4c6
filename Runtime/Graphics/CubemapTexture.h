#pragma once
// Cube maps (class 89) and 3D textures (class 117): Texture2D with six
// square faces or one image per depth slice in the block, the same file form
// and pixel access, their own size rules and uploads. OpenGL ES 1.1 has
// neither: cube maps stay on the CPU there and 3D textures are refused by
// the device, so the engine only makes them when the device has them.

#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
    ORVEX_DECLARE_OBJECT(Cubemap, Texture2D, 89)
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    int GetDimension() const override { return kTexDimCube; }
    // Square power-of-two faces; the image count is always 6.
    bool AllocateImage(int width, int height, int format, unsigned flags, int imageCount) override;
    void UploadToDevice(bool fullUpload) override;
};

class Texture3D : public Texture2D
{
    ORVEX_DECLARE_OBJECT(Texture3D, Texture2D, 117)
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    int GetDimension() const override { return kTexDim3D; }
    // Power-of-two width, height and depth (the image count).
    bool AllocateImage(int width, int height, int format, unsigned flags, int depth) override;
    void UploadToDevice(bool fullUpload) override;
};
