/*
 * Expands the macro that implements the abstract audio base as an object class.
 */
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(AudioBehaviour)
