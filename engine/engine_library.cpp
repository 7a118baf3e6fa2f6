// Entry points of the engine library that the main program checks before it starts the engine.
#include "engine/engine_library.h"

extern "C" const char* Quorv_Version_Engine() { return QUORV_ENGINE_VERSION; }
