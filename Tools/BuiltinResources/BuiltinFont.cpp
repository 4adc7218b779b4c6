/*
 * Builds a dynamic font with its cache texture and two materials, and hands all four to the data
 * folder writer. The font bytes are read and measured through FreeType first, so a failure there
 * returns before an engine object is created. The texture comes next because both materials bind
 * it, and the font last because it takes the bytes, the metrics and one of the materials. The
 * second material is only written, not linked to the font.
 */
#include "Tools/BuiltinResources/BuiltinFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
constexpr int kFontID = 10102;
constexpr int kCacheTextureID = 10103;
constexpr int kFontMaterialID = 10100;
constexpr int kGUITextMaterialID = 10104;
constexpr int kFontSize = 16;
constexpr int kCacheSize = 256;

struct FaceMetrics
{
    float ascent = 0;
    float lineSpacing = 0;
};

// Fills the metrics only when it returns true. FreeType reads from the caller's buffer without
// copying it, so the data must stay in place until the face is released below.
bool MeasureFace(const std::vector<char>& data, FaceMetrics& metrics)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool measured = false;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()),
                           0, &face) == 0)
    {
        if (FT_Set_Pixel_Sizes(face, 0, kFontSize) == 0)
        {
            // Scaled FreeType metrics are 26.6 fixed point, 64 units to the pixel: a stored 960
            // becomes 15.0.
            metrics.ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
            metrics.lineSpacing = static_cast<float>(face->size->metrics.height) / 64.0f;
            measured = true;
        }
        FT_Done_Face(face);
    }
    // Released on success and failure alike, and after the face, which belongs to the library.
    FT_Done_FreeType(library);
    return measured;
}

Material* NewFontMaterial(Shader* shader, Texture2D& cache, const char* name)
{
    Material* material = Material::CreateMaterial(shader, 0);
    material->SetName(name);
    material->SetTexture(FastPropertyName("_MainTex"), &cache);
    return material;
}
} // namespace

bool AddBuiltinFont(DataFolderWriter& writer, const char* fileName, Shader* fontShader,
                    std::vector<Object*>& objects)
{
    std::ifstream in(ORVEX_BUILTIN_FONT_FILE, std::ios::binary);
    // A file that can't be opened gives an empty vector, which the check below catches.
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FaceMetrics metrics;
    if (data.empty() || !MeasureFace(data, metrics))
    {
        ErrorString("The built-in font " ORVEX_BUILTIN_FONT_FILE " could not be read; install fonts-dejavu-core.");
        return false;
    }

    auto* cache = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    cache->SetName("Font Texture");
    cache->AllocateImage(kCacheSize, kCacheSize, kTexFormatAlpha8, 0, 1);
    Material* fontMaterial = NewFontMaterial(fontShader, *cache, "Font Material");
    Material* textMaterial = NewFontMaterial(fontShader, *cache, "Font");

    Font* font = CreateObject<Font>(kAfterLoadCreatedInCode, kMemFont);
    font->SetName("Arial");
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kFontSize);
    font->SetAscent(metrics.ascent);
    font->SetLineSpacing(metrics.lineSpacing);
    font->GetFontNames() = {"Arial"};
    // Moving empties the local buffer, so measuring has to come before this.
    font->GetFontData() = std::move(data);
    font->SetTexture(PPtr<Texture>(cache));
    font->SetMaterial(PPtr<Material>(fontMaterial));

    writer.Add(fileName, *font, kFontID);
    writer.Add(fileName, *cache, kCacheTextureID);
    writer.Add(fileName, *fontMaterial, kFontMaterialID);
    writer.Add(fileName, *textMaterial, kGUITextMaterialID);
    objects.insert(objects.end(), {font, cache, fontMaterial, textMaterial});

    // With an error code the copy reports failure without throwing, and the result stays true
    // either way.
    std::error_code ignored;
    std::filesystem::copy_file(ORVEX_BUILTIN_FONT_COPYRIGHT,
                               std::filesystem::path(writer.GetDataFolder()) / "DejaVu Sans copyright",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    return true;
}
