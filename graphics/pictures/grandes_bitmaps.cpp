/*
 * Default behaviour that large-image sources inherit. Raw pixel queries are answered from a strip
 * of rows that Lee_Zona_Ex fills; the base Lee_Zona_Ex reads nothing and returns false, so the
 * strip depends on a source's override. The strip and the palette belong to the object and go with
 * it.
 */
#include "graphics/pictures/grandes_bitmaps.h"

#include <cstdlib>

#include "graphics/pictures/dib_format.h"

TVisorGrandesBitmaps::~TVisorGrandesBitmaps() {
    delete strip;
    delete[] paleta;
}

bool TVisorGrandesBitmaps::Lee_Zona_Ex(const TRectIG&, const TRectIG&, TParamsSubTDib&) { return false; }

bool TVisorGrandesBitmaps::Cabe_Entero() { return ancho < 1100 && std::abs(alto) < 1100; }

TColorIG TVisorGrandesBitmaps::GetPixel(int x, int y, int) {
    TParamsSubTDib params;
    return GetPixelL(x, y, params);
}

TColorIG TVisorGrandesBitmaps::GetPixelL(int x, int y, TParamsSubTDib&) { return GetPixel(x, y, 0); }

uint32_t TVisorGrandesBitmaps::GetPixelIndex(int x, int y) {
    if (strip && x >= strip_rect.left && x < strip_rect.right && y >= strip_rect.top && y < strip_rect.bottom)
        return strip->GetPixelIndex(x - strip_rect.left, y - strip_rect.top);
    delete strip;
    strip = new TDibIGformat();
    // A miss fetches full-width rows from y down, cut at the image's end: at width 1000 that is
    // 128 rows, so walking down a column fetches again once every 128 rows.
    int h = ancho > 0 ? 128000 / ancho : 1;
    if (h < 1) h = 1;
    int alto_abs = std::abs(alto);
    int fondo = y + h < alto_abs ? y + h : alto_abs;
    strip_rect = TRectIG(0, y, ancho, fondo);
    TParamsSubTDib params;
    params.dib = strip;
    params.multithread = 0;
    Lee_Zona_Ex(strip_rect, TRectIG(0, 0, ancho, fondo - y), params);
    return strip->GetPixelIndex(x - strip_rect.left, y - strip_rect.top);
}

int TVisorGrandesBitmaps::MemoriaUsada() { return 48 + (strip ? strip->MemoriaUsada() : 0); }

// Widths 1000 and 100 give the ratio 10, which halves to 5, 2 and 1: the result is 3.
int TVisorGrandesBitmaps::Ratio_Niveles(const TRectIG& a, const TRectIG& b) {
    if (b.Width() < 2) return 0;
    int r = a.Width() / b.Width();
    int n = 0;
    while (r > 1) {
        r /= 2;
        ++n;
    }
    return n;
}
