/*
 * Registers Font and TextMesh by class ID; TextMesh also passes InitializeClass, which hooks up
 * its message callback.
 */
#include "Runtime/Filters/Misc/TextClasses.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"

void RegisterTextClasses()
{
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(TextMesh::kClassID, &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr);
}
