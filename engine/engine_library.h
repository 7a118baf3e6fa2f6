// The engine library's identity, checked by the main program for compatibility.
#pragma once

#define QUORV_ENGINE_VERSION "_Version__2.3.8.g"

extern "C" const char* Quorv_Version_Engine();
