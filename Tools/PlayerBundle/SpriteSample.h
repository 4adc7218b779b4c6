#pragma once
// Level 2's sprites: a backdrop camera over the whole screen and, in front
// of it, the sprite camera, whose script narrows it to a 480 x 320 view; the
// material the sprites draw with (texture times vertex colour, blended,
// unlit) on a texture of four coloured cells, on the skinned mesh renderer
// of the object whose script lays the sprites out.

class DataFolderWriter;
namespace Orvex
{
class GameObject;
}

void AddSpriteLevel(DataFolderWriter& writer, Orvex::GameObject& backdrop, Orvex::GameObject& camera,
                    Orvex::GameObject& sprites);
