/* The plug-in contract's layouts, compiled as C: a plug-in written in C sees the same offsets. */
#include <stddef.h>

#include "maps/plugins/plugin_abi.h"

#include "maps/plugins/tests/abi_offsets.h"

int Abi_C_Compilada(void) { return (int)sizeof(TInfoRasterPlugIn); }
