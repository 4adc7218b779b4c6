#pragma once
// Level 2's sprites: a backdrop camera over the whole screen and, in front
// of it, the sprite camera, whose script narrows it to a 480 x 320 view; the
// material the sprites draw with (texture times vertex colour, blended,
// unlit) on a texture of four coloured cells, on the skinned mesh renderer
// of the object whose script lays the sprites out; and what the script
// loads as resources under the given names: the texts' bitmap font (26
// capitals and digits) and the material of its glyphs, and the cross-fading
// twin of the sprites' material.

class DataFolderWriter;
class Object;
namespace Orvex
{
class GameObject;
}

// The paths the label's assets are loaded under, lower-cased as the
// resource table keeps them.
inline constexpr char kSpriteLabelFontPath[] = "spritelabelfont";
inline constexpr char kSpriteLabelMaterialPath[] = "spritelabelmaterial";
inline constexpr char kSpriteCrossFadeMaterialPath[] = "spritecrossfadematerial";

struct SpriteLevelResources
{
    Object* font;
    Object* material;
    Object* crossFadeMaterial;
};

SpriteLevelResources AddSpriteLevel(DataFolderWriter& writer, Orvex::GameObject& backdrop, Orvex::GameObject& camera,
                                 Orvex::GameObject& sprites);
