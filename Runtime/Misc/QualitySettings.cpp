#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/iPhonePreferences.h"
#include "Runtime/Camera/RenderingService.h"
#include "Runtime/Graphics/TextureService.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(QualitySettings)

namespace
{
constexpr const char* kGraphicsQualityPreference = "OrvexGraphicsQuality";
constexpr int kQualityMetaFlags = 0x800;

QualitySetting MakeQualityLevel(const char* name, int pixelLightCount, int shadows, int shadowResolution,
                                int shadowCascades, float shadowDistance, int blendWeights, int textureQuality,
                                int anisotropicTextures, int antiAliasing, bool softParticles, bool softVegetation,
                                int vSyncCount, float lodBias)
{
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = pixelLightCount;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowProjection = 1;
    level.shadowCascades = shadowCascades;
    level.shadowDistance = shadowDistance;
    level.blendWeights = blendWeights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropicTextures;
    level.antiAliasing = antiAliasing;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.vSyncCount = vSyncCount;
    level.lodBias = lodBias;
    level.maximumLODLevel = 0;
    return level;
}

const QualitySetting* DefaultQualityLevels()
{
    static const QualitySetting levels[kDefaultQualityLevelCount] = {
        MakeQualityLevel("Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f),
        MakeQualityLevel("Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f),
        MakeQualityLevel("Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f),
        MakeQualityLevel("Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f),
        MakeQualityLevel("Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f),
        MakeQualityLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f),
    };
    return levels;
}

// Cascades and blend weights come in 1, 2 or 4.
int ClampToOneTwoFour(int value)
{
    if (value <= 1)
        return 1;
    if (value <= 3)
        return 2;
    return 4;
}

int ClampAntiAliasing(int value)
{
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 2;
    if (value <= 7)
        return 4;
    return 8;
}

void ClampQualityLevel(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, 2);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
    level.shadowCascades = ClampToOneTwoFour(level.shadowCascades);
    level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
    level.shadowDistance = std::max(level.shadowDistance, 0.0f);
    level.blendWeights = ClampToOneTwoFour(level.blendWeights);
    level.textureQuality = std::clamp(level.textureQuality, 0, 3);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
    // Written so that NaN ends at 0 too.
    if (!(level.lodBias > 0.0f))
        level.lodBias = 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
}

int ClampLevelIndex(int index, size_t levelCount)
{
    return levelCount == 0 ? 0 : std::clamp(index, 0, static_cast<int>(levelCount) - 1);
}
} // namespace

const QualitySetting& GetDefaultQualitySetting(int level)
{
    return DefaultQualityLevels()[std::clamp(level, 0, kDefaultQualityLevelCount - 1)];
}

// The two flags follow "vSyncCount" in memory but "antiAliasing" in the stream.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name", kQualityMetaFlags);
    transfer.TransferWithTypeString(pixelLightCount, "pixelLightCount", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(shadows, "shadows", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(shadowResolution, "shadowResolution", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(shadowProjection, "shadowProjection", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(shadowCascades, "shadowCascades", "int", kQualityMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityMetaFlags);
    transfer.TransferWithTypeString(blendWeights, "blendWeights", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(textureQuality, "textureQuality", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(anisotropicTextures, "anisotropicTextures", "int", kQualityMetaFlags);
    transfer.TransferWithTypeString(antiAliasing, "antiAliasing", "int", kQualityMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kQualityMetaFlags | 0x1);
    transfer.Align();
    transfer.TransferWithTypeString(vSyncCount, "vSyncCount", "int", kQualityMetaFlags);
    transfer.Transfer(lodBias, "lodBias", kQualityMetaFlags);
    transfer.TransferWithTypeString(maximumLODLevel, "maximumLODLevel", "int", kQualityMetaFlags);
}

// Other code writes and reads levels as fields of its own.
template void QualitySetting::Transfer<WriteTransfer>(WriteTransfer&);
template void QualitySetting::Transfer<ReadTransfer>(ReadTransfer&);
template void QualitySetting::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void QualitySetting::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.TransferWithTypeString(m_CurrentQuality, "m_CurrentQuality", "int", kQualityMetaFlags);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityMetaFlags);
    transfer.TransferWithTypeString(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel", "int");
}

void QualitySettings::ResetDefaults()
{
    Super::ResetDefaults();
    m_QualitySettings.assign(DefaultQualityLevels(), DefaultQualityLevels() + kDefaultQualityLevelCount);
    m_CurrentQuality = kDefaultQualityLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetDefaultQualitySetting(kDefaultQualityLevel));
    for (QualitySetting& level : m_QualitySettings)
        ClampQualityLevel(level);
    m_CurrentQuality = ClampLevelIndex(m_CurrentQuality, m_QualitySettings.size());
}

void QualitySettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The engine only reads the preference; the game's own settings screen writes it.
    const int saved = PlayerPrefs::GetInt(kGraphicsQualityPreference, m_CurrentQuality);
    m_CurrentQuality = ClampLevelIndex(saved, m_QualitySettings.size());
    ApplySettings(-1, false);
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    if (m_CurrentQuality < 0 || m_CurrentQuality >= static_cast<int>(m_QualitySettings.size()))
        return GetDefaultQualitySetting(kDefaultQualityLevel);
    return m_QualitySettings[m_CurrentQuality];
}

void QualitySettings::ApplySettings(int previousIndex, bool expensiveChanges)
{
    if (m_CurrentQuality < 0 || m_CurrentQuality >= static_cast<int>(m_QualitySettings.size()))
        return;
    const QualitySetting& level = m_QualitySettings[m_CurrentQuality];
    TextureService& textures = GetService<TextureService>();
    textures.SetAnisotropicFiltering(level.anisotropicTextures);
    textures.SetMasterTextureLimit(level.textureQuality, true);
    RenderingService& rendering = GetService<RenderingService>();
    rendering.SetLODBias(level.lodBias);
    // A build that stripped the finer LOD levels cannot show them.
    int maximumLODLevel = level.maximumLODLevel;
    if (IsInPlayMode())
        maximumLODLevel = std::max(maximumLODLevel, m_StrippedMaximumLODLevel);
    rendering.SetMaximumLODLevel(maximumLODLevel);

    if (!expensiveChanges || previousIndex < 0 || previousIndex >= static_cast<int>(m_QualitySettings.size()))
        return;
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    if ((previous.antiAliasing != level.antiAliasing || previous.vSyncCount != level.vSyncCount) &&
        IsScreenManager())
    {
        // The same size, full-screen state and refresh rate again: the
        // display surface is rebuilt with the new sampling and sync.
        ScreenManager& screen = GetScreenManager();
        const Resolution current = screen.GetCurrentResolution();
        screen.SetResolutionImmediate(current.width, current.height, screen.IsFullscreen(), current.refreshRate);
    }
}

QualitySettings& GetQualitySettings()
{
    return static_cast<QualitySettings&>(GetGlobalManager(kQualitySettings));
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetGlobalManagerPtr(kQualitySettings));
}
