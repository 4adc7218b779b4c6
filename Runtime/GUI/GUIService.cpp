#include "Runtime/GUI/GUIService.h"

#include "Runtime/GUI/NullGUIService.h"

ORVEX_DEFINE_SERVICE(GUIService, NullGUIService)
