/*
 * Creates and releases a bitmap together with the memory context it is selected into. Both
 * creators start with Libera, so an object holds at most one pair, and select the bitmap last,
 * keeping the replaced object for Libera to put back. Only the section route fills pixels, so
 * BitsSize gives 0 after Crea_Compatible. A failed creation leaves the system code in error and
 * both handles null.
 */
#include "base/bitmaps/bitmap_ig.h"

bool Mascaras_RGB(uint32_t mascaras[3], int bits) {
    if (bits == 16) {
        mascaras[0] = 0xF800;
        mascaras[1] = 0x07E0;
        mascaras[2] = 0x001F;
        return true;
    }
    if (bits == 32) {
        mascaras[0] = 0xFF0000;
        mascaras[1] = 0x00FF00;
        mascaras[2] = 0x0000FF;
        return true;
    }
    return false;
}

void Pon_Mascaras_Cabecera(plat::TInfoDib& info) {
    // Depths without masks keep the compression the caller set: a 24-bit header is unchanged, a
    // 32-bit one switches to bit fields.
    if (Mascaras_RGB(info.colores, info.cab.bits)) info.cab.compresion = plat::COMPRESION_BITFIELDS;
}

void TBitmapIG::Libera() {
    if (hdc) {
        // The bitmap leaves the context before either is deleted.
        if (anterior_) plat::Contexto_Selecciona(hdc, anterior_);
        plat::Contexto_Borra(hdc);
    }
    if (hbitmap) plat::Superficie_Borra(hbitmap);
    // Null handles make a repeated call, such as the destructor's, do nothing.
    hdc = nullptr;
    hbitmap = nullptr;
    pixels = nullptr;
    anterior_ = nullptr;
}

bool TBitmapIG::Crea_Compatible(plat::TContexto* dc, int ancho_, int alto_) {
    Libera();
    ancho = ancho_;
    alto = alto_;
    hdc = plat::Contexto_Crea_Compatible(dc);
    if (hdc) hbitmap = plat::Superficie_Crea_Compatible(dc, ancho_, alto_);
    if (!hdc || !hbitmap) {
        // Read before Libera, whose platform calls could replace the code.
        error = plat::Error_Ultimo();
        Libera();
        return false;
    }
    // The bitmap's own depth: a memory source gives its selected bitmap's, not the context's.
    plat::TInfoSuperficie info;
    bits = plat::Superficie_Info(hbitmap, info) ? info.bits : plat::Contexto_Bits(hdc);
    anterior_ = plat::Contexto_Selecciona(hdc, hbitmap);
    return true;
}

bool TBitmapIG::Crea_DIB(int ancho_, int alto_, int bits_) {
    Libera();
    ancho = ancho_;
    alto = alto_;
    bits = bits_;
    plat::TContexto* pantalla = plat::Contexto_Pantalla();
    hdc = plat::Contexto_Crea_Compatible(pantalla);
    if (!hdc) {
        plat::Contexto_Suelta(pantalla);
        error = plat::Error_Ultimo();
        return false;
    }
    if (bits < 1) bits = plat::Contexto_Bits(pantalla);
    plat::TInfoDib info;
    info.cab.ancho = ancho;
    info.cab.alto = alto;
    info.cab.bits = static_cast<uint16_t>(bits);
    info.cab.compresion = bits == 16 ? plat::COMPRESION_BITFIELDS : plat::COMPRESION_RGB;
    int64_t fila = plat::Bytes_Fila_Dib(ancho, bits);
    // Widened before the sign change, since negating the lowest 32-bit value would overflow. With
    // rows of 304 bytes, a height of -10 gives 3040.
    int64_t alto_abs = alto < 0 ? -int64_t(alto) : alto;
    info.cab.tam_imagen = fila > 0 ? static_cast<uint32_t>(fila * alto_abs) : 0;
    Pon_Mascaras_Cabecera(info);
    hbitmap = plat::Superficie_Crea_Seccion(pantalla, info, 0, &pixels);
    plat::Contexto_Suelta(pantalla);
    if (!hbitmap) {
        error = plat::Error_Ultimo();
        Libera();
        return false;
    }
    anterior_ = plat::Contexto_Selecciona(hdc, hbitmap);
    return true;
}

bool TBitmapIG::Asegura(int ancho_, int alto_, int bits_) {
    // The sign of the height counts in the match. On a mismatch Crea_DIB drops the old pair first,
    // so a failure leaves none.
    if (hbitmap && hdc && ancho_ == ancho && alto_ == alto && bits_ == bits) return true;
    return Crea_DIB(ancho_, alto_, bits_);
}

int TBitmapIG::BitsSize() const {
    if (!pixels) return 0;
    int64_t fila = plat::Bytes_Fila_Dib(ancho, bits);
    int64_t alto_abs = alto < 0 ? -int64_t(alto) : alto;
    return fila > 0 ? static_cast<int>(fila * alto_abs) : 0;
}
