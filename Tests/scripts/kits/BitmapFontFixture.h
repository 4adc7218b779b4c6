/*
 * Supplies the description text and a helper that wraps it, or an edited copy, in a named text
 * asset for script code to parse.
 */
#pragma once
// A hand-written bitmap font: a negative size (stored as its absolute
// value), one 256 x 256 page, nine glyphs in 16 x 16 cells and A-V kerning.

#include <string>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Scripting/TextAsset.h"

// Tests break this text by replacing the first match of exact fragments such as "size=-16", so
// spelling, spacing and key order matter. Ids are character codes: 65 is A, 86 is V.
inline constexpr char kFixtureFont[] =
    "info face=\"Fixture\" size=-16 bold=0\n"
    "common lineHeight=18 base=14 scaleW=256 scaleH=256 pages=1\n"
    "chars count=9\n"
    "char id=65 x=0 y=0 width=16 height=16 xoffset=1 yoffset=2 xadvance=10 page=0\n"
    "char id=86 x=16 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=11 page=0\n"
    "char id=97 x=32 y=0 width=16 height=16 xoffset=0 yoffset=4 xadvance=8 page=0\n"
    "char id=98 x=48 y=0 width=16 height=16 xoffset=0 yoffset=4 xadvance=8 page=0\n"
    "char id=99 x=64 y=0 width=16 height=16 xoffset=0 yoffset=4 xadvance=8 page=0\n"
    "char id=100 x=80 y=0 width=16 height=16 xoffset=0 yoffset=4 xadvance=8 page=0\n"
    "char id=32 x=96 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
    "char id=120 x=112 y=0 width=16 height=16 xoffset=0 yoffset=4 xadvance=6 page=0\n"
    "char id=46 x=128 y=0 width=16 height=16 xoffset=0 yoffset=12 xadvance=3 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// Nothing here keeps track of the new asset, so the caller has to delete it. The name lets a test
// recognise the asset in logged messages.
inline TextAsset* NewFontAsset(const std::string& text, const char* name)
{
    auto* asset = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetScriptTextPlain(text);
    asset->SetName(name);
    return asset;
}
