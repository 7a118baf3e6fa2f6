// A type both units take from one header: one definition, no clash.
#pragma once
#include <string>
struct TChoqueComun {
    int n = 0;
    std::string texto;
};
