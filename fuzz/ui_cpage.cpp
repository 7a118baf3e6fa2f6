// A whole compiled page (".cpage"), as a page of a skin reads it: the page record, its boxes and
// their children, laid out, painted and tapped. Only the sanitizers judge.
#include "fuzz/ui_pagina_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Muestra_Pagina(data, size, "pagina.cpage");
    return 0;
}
