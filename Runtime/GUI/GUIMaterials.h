#pragma once
// The GUI's three materials and the clip texture they sample. Each material
// is made once, on first use, from its built-in shader; making one also makes
// the clip texture: 16 x 16 Alpha8, transparent on its outer border, opaque
// inside, bound globally as "_GUIClipTexture" and sampled through
// "_GUIClipTextureMatrix" (which GUIClipState::SetGUIClipRect sets), so that
// whatever the GUI draws outside the clip rect is transparent.
//
// Main thread only.

namespace Orvex
{
class Material;
}

// Backgrounds, images, cursor and selection ("Internal-GUITextureClip.shader").
Orvex::Material* GetGUIClipMaterial();
// "Internal-GUITextureBlit.shader".
Orvex::Material* GetGUIBlitMaterial();
// Text, with "_Color" and "_MainTex" ("Internal-GUITextureClipText.shader").
Orvex::Material* GetGUITextMaterial();

// Once; later calls do nothing.
void InitializeGUIClipTexture();
// Tests and shutdown: forgets the materials and the texture (not deleted:
// they go with the objects of the run), so the next use makes them again.
void ForgetGUIMaterials();
