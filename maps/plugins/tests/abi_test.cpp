// The plug-in contract's layouts, checked by the C++ compiler; the same checks compiled as C live
// in abi_c.c.
#include <gtest/gtest.h>

#include <cstddef>

#include "maps/plugins/plugin_abi.h"

#include "maps/plugins/tests/abi_offsets.h"

extern "C" int Abi_C_Compilada(void);

TEST(PlugInAbi, CAndCppAgreeOnTheRasterRecord) { EXPECT_EQ(Abi_C_Compilada(), int(sizeof(TInfoRasterPlugIn))); }
