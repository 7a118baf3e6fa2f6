// A page layout in XML, as LoadPage reads it: parsed, styled, built by tag, laid out, painted and
// tapped. Only the sanitizers judge.
#include "fuzz/ui_pagina_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Muestra_Pagina(data, size, "pagina.xml");
    return 0;
}
