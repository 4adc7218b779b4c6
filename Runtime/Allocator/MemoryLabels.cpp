/*
 * Looks up label names in a table generated from the same list as the enum, so position and label
 * value agree.
 */
#include "Runtime/Allocator/MemoryLabels.h"

namespace
{
const char* const kMemoryLabelNames[kMemLabelCount] = {
#define ORVEX_LABEL_NAME(name) #name,
#define ORVEX_TEMP_LABEL_NAME(name) #name "Temp",
    ORVEX_MEMORY_LABELS(ORVEX_LABEL_NAME)
    "MemLabelSeperator",
    ORVEX_MEMORY_LABELS(ORVEX_TEMP_LABEL_NAME)
#undef ORVEX_LABEL_NAME
#undef ORVEX_TEMP_LABEL_NAME
};
} // namespace

const char* GetMemoryLabelName(MemoryLabel label)
{
    // Both -1 and 147 give "Custom".
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kMemoryLabelNames[label];
}
