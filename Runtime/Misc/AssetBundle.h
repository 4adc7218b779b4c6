#pragma once
// The table of contents of an asset bundle: which assets it holds under which
// names, which objects load with each of them, the main asset, and the script
// and engine classes the bundle was built against. A bundle is never destroyed
// as an ordinary object, and the unused-asset collection keeps it as a root
// without tracing its references.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"

class AssetBundle : public NamedObject
{
    ORVEX_DECLARE_OBJECT(AssetBundle, NamedObject, 142)
public:
    struct AssetInfo
    {
        static const char* GetTypeString() { return "AssetInfo"; }
        int preloadIndex = 0;
        int preloadSize = 0;
        PPtr<Object> asset;

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    struct ScriptInfo
    {
        static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
        std::string className;
        std::string nameSpace;
        std::string assemblyName;
        uint32_t hash = 0;

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // Released through its owner's release operation when the bundle dies.
    struct StreamDataReference
    {
        void (*release)(void* data) = nullptr;
        void* data = nullptr;
    };

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    bool ShouldSkipReferenceWalk() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<ScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int, uint32_t>> m_ClassCompatibility;
    std::vector<PPtr<Object>> m_PreloadTable;
    AssetInfo m_MainAsset;
    std::multimap<std::string, AssetInfo> m_Container;
    StreamDataReference m_StreamData;
    std::vector<std::string>* m_Attachment = nullptr;
    uint32_t m_Reserved = 0;
};
