// What the processor offers beyond the build's baseline, asked once.
#pragma once

namespace plat {

// True where 256-bit AVX2 instructions may be used (x86-64 with GCC or clang); false elsewhere.
bool Tiene_AVX2();

}  // namespace plat
