#pragma once
// The project's quality levels, each a bundle of rendering options, and the
// level in force; a global manager of "mainData". Rendering, lighting,
// shadows, textures and LOD selection read the current level; applying a
// level pushes its texture and LOD values into their owners at once. A saved
// preference, "OrvexGraphicsQuality", overrides the level per device.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

struct QualitySetting
{
    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string name;
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 0;
    int shadowCascades = 1;
    float shadowDistance = 0.0f;
    int blendWeights = 1;
    int textureQuality = 0;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    int vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 1.0f;
    int maximumLODLevel = 0;
};

// The levels a new project starts with: "Fastest", "Fast", "Simple", "Good",
// "Beautiful", "Fantastic".
enum
{
    kDefaultQualityLevelCount = 6,
    kDefaultQualityLevel = 3,
};
const QualitySetting& GetDefaultQualitySetting(int level);

class QualitySettings : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(QualitySettings, GlobalGameManager, 47)
public:
    QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The six default levels, "Good" in force.
    void ResetDefaults() override;
    // Brings every level's values within their allowed sets and the current
    // index within the list; an empty list gets the "Good" level.
    void CheckConsistency() override;
    // Takes the saved level from the preferences when there is one, then
    // applies the level.
    void OnAfterLoad(int mode) override;

    // Pushes the current level's texture and LOD values into their owners.
    // With expensiveChanges, a change of anti-aliasing or vertical sync from
    // the previous level (-1: none) rebuilds the display surface.
    void ApplySettings(int previousIndex, bool expensiveChanges);

    int GetCurrentIndex() const { return m_CurrentQuality; }
    // The "Good" defaults while the list has no level at the index.
    const QualitySetting& GetCurrent() const;
    const std::vector<QualitySetting>& GetQualityLevels() const { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

private:
    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = kDefaultQualityLevel;
};

QualitySettings& GetQualitySettings();
// Null when there is none.
QualitySettings* GetQualitySettingsPtr();
