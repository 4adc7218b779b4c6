#pragma once
// The list of assets a level loads with it, kept at local identifier 1 of the
// level's shared asset file. The unused-asset pass keeps it when reached but
// does not follow its list: the assets stay only while something else holds them.

#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"

class PreloadData : public NamedObject
{
    ORVEX_DECLARE_OBJECT(PreloadData, NamedObject, 150)
public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    bool ShouldSkipReferenceWalk() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<PPtr<Object>> m_Assets;
};
