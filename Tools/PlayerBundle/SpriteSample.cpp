#include "Tools/PlayerBundle/SpriteSample.h"

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"

namespace
{
using sample::Make;
using sample::AddInactiveComponent;
constexpr int kLevel = 2;
constexpr int kCell = 32;

// Red, green, blue and yellow cells, each with a white rim a pixel wide so
// that a cell's edges show on screen.
Texture2D& MakeCells()
{
    static const uint8_t kColours[4][3] = {{220, 40, 40}, {40, 200, 60}, {50, 80, 230}, {240, 210, 40}};
    auto& texture = Make<Texture2D>();
    texture.SetName("SpriteCells");
    texture.AllocateImage(2 * kCell, 2 * kCell, kTexFormatRGBA32, 0, 1);
    uint8_t* pixel = texture.GetImageData();
    for (int y = 0; y < 2 * kCell; ++y)
    {
        for (int x = 0; x < 2 * kCell; ++x, pixel += 4)
        {
            const int cx = x % kCell, cy = y % kCell;
            const bool rim = cx == 0 || cy == 0 || cx == kCell - 1 || cy == kCell - 1;
            const uint8_t* colour = kColours[(y / kCell) * 2 + x / kCell];
            for (int c = 0; c < 3; ++c)
                pixel[c] = rim ? 255 : colour[c];
            pixel[3] = 255;
        }
    }
    return texture;
}
} // namespace

void AddSpriteLevel(DataFolderWriter& writer, Orvex::GameObject& backdrop, Orvex::GameObject& camera,
                    Orvex::GameObject& sprites)
{
    Camera& back = AddInactiveComponent<Camera>(backdrop);
    back.SetClearFlags(kClearSolidColor);
    back.SetBackgroundColor(ColorRGBAf(0.08f, 0.08f, 0.1f, 1.0f));
    // Depth orders the cameras in a manager this tool does not have.
    backdrop.SetActiveFlagInternal(false);
    back.SetDepth(-1.0f);
    backdrop.SetActiveFlagInternal(true);
    back.SetCullingMask(0);
    Camera& front = AddInactiveComponent<Camera>(camera);
    front.SetClearFlags(kClearSolidColor);
    front.SetBackgroundColor(ColorRGBAf(0.15f, 0.2f, 0.3f, 1.0f));
    front.SetFov(50.0f);
    front.SetFar(60.0f);

    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->SetScript(sample::SpriteShaderText("Sample/Sprite"));
    shader->SetName("Sample/Sprite");
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *shader);
    Texture2D& cells = MakeCells();
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), cells);
    Orvex::Material* material = Orvex::Material::CreateMaterial(shader, 0);
    material->SetName("Sprites");
    material->SetTexture(FastPropertyName("_MainTex"), &cells);
    writer.Add(DataFolderWriter::SharedAssetsFileName(kLevel), *material);

    auto& renderer = AddInactiveComponent<SkinnedMeshRenderer>(sprites);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orvex::Material>(material), 0);
    // Sprites move their bones anywhere in the view.
    renderer.SetUpdateWhenOffscreen(true);
}
