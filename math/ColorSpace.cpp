#include "math/ColorSpace.h"

namespace
{
int g_CurrentColorSpace = 0;
}

int GetCurrentColorSpace()
{
    return g_CurrentColorSpace;
}

void SetCurrentColorSpace(int colorSpace)
{
    g_CurrentColorSpace = colorSpace;
}
