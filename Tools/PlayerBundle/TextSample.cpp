/*
 * Turns five game objects supplied by the caller into the first level's camera layer, screen
 * texts, badge and 3D label. The screen elements share PlaceOnScreen, which positions them in
 * fractions of the screen, while the cube label sits in its parent's space. The badge texture is
 * stored in the level's shared assets, and the label's material is taken from the built-in
 * resources.
 */
#include "Tools/PlayerBundle/TextSample.h"

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"
#include "math/Quaternion.h"

namespace
{
using sample::AddInactiveComponent;
using sample::FindBuiltin;
using sample::Make;

constexpr int kBadgeSize = 16;
constexpr int kBadgeFrame = 4;

// x and y are fractions of the screen from its lower left corner: 0.5, 0.97 is the middle, just
// below the top edge.
void PlaceOnScreen(GameObject& gameObject, float x, float y, float z = 0.0f)
{
    Transform& transform = gameObject.GetComponent<Transform>();
    transform.SetLocalPosition(Vector3f(x, y, z));
    // GUI elements take their size from the pixel inset alone.
    transform.SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
}

// A dark blue frame four texels wide around a pale yellow middle.
Texture2D& MakeBadgeTexture()
{
    auto& texture = Make<Texture2D>();
    texture.SetName("Badge");
    texture.AllocateImage(kBadgeSize, kBadgeSize, kTexFormatRGBA32, 0, 1);
    uint8_t* pixel = texture.GetImageData();
    for (int y = 0; y < kBadgeSize; ++y)
    {
        for (int x = 0; x < kBadgeSize; ++x, pixel += 4)
        {
            // Texels 0 to 3 and 12 to 15 on either axis are frame, leaving an 8 x 8 middle.
            const bool frame = x < kBadgeFrame || y < kBadgeFrame || x >= kBadgeSize - kBadgeFrame ||
                               y >= kBadgeSize - kBadgeFrame;
            pixel[0] = frame ? 30 : 250;
            pixel[1] = frame ? 50 : 235;
            pixel[2] = frame ? 120 : 150;
            pixel[3] = 255;
        }
    }
    return texture;
}

GUIText& AddGUIText(GameObject& gameObject, const char* text, SInt16 anchor)
{
    auto& element = AddInactiveComponent<GUIText>(gameObject);
    element.SetText(text);
    element.m_Anchor = anchor;
    return element;
}
} // namespace

void AddFirstLevelText(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, const SampleText& level)
{
    // GUI texts and textures are drawn by the camera's GUI layer; without it none of them would
    // show.
    AddInactiveComponent<GUILayer>(level.camera);

    PlaceOnScreen(level.title, 0.5f, 0.97f);
    AddGUIText(level.title, "Orvex sample", 1);
    // Its text is the mover's position, which the script writes each frame.
    PlaceOnScreen(level.moverLine, 0.03f, 0.02f);
    AddGUIText(level.moverLine, "Mover", 6);

    Texture2D& badgeTexture = MakeBadgeTexture();
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), badgeTexture);
    PlaceOnScreen(level.badge, 0.85f, 0.93f);
    auto& badge = AddInactiveComponent<GUITexture>(level.badge);
    // Offset by half its size, so the 120 x 40 badge is centred on its screen position.
    badge.SetPixelInset(Rectf(-60.0f, -20.0f, 120.0f, 40.0f));
    // The borders equal the frame's width in the texture, so the frame keeps its four pixels while
    // the middle stretches to 112 x 32.
    badge.SetBorders(kBadgeFrame, kBadgeFrame, kBadgeFrame, kBadgeFrame);
    badge.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    badge.SetTexture(PPtr<Texture>(&badgeTexture));

    // Above the cube, turned back to face the camera (the mover is turned 30 degrees).
    Transform& label = level.cubeLabel.GetComponent<Transform>();
    label.SetLocalPosition(Vector3f(0.0f, 0.75f, 0.0f));
    // The conversion takes radians, so -30 degrees becomes about -0.524; it cancels the parent's
    // turn.
    label.SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -30.0f, 0.0f) * (3.14159265f / 180.0f)));
    auto& text = AddInactiveComponent<TextMesh>(level.cubeLabel);
    text.SetText("Cube");
    text.m_Anchor = 7;
    text.m_CharacterSize = 0.15f;
    auto& renderer = AddInactiveComponent<MeshRenderer>(level.cubeLabel);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orvex::Material>(FindBuiltin<Orvex::Material>(builtins, "Font Material")), 0);
}
