#include "platform/draw/ventana.h"

#include <new>

#include "platform/draw/superficie_interna.h"

namespace plat {

class TVentana {
public:
    TSuperficie* superficie = nullptr;
    TContexto* dc = nullptr;
};

TVentana* Ventana_Crea_Headless(int ancho, int alto) {
    if (ancho < 1 || alto < 1) {
        Error_Pon(ERROR_PARAMETRO);
        return nullptr;
    }
    TInfoDib info;
    info.cab.ancho = ancho;
    info.cab.alto = -alto;
    info.cab.bits = 16;
    info.cab.compresion = COMPRESION_BITFIELDS;
    info.colores[0] = 0xF800;
    info.colores[1] = 0x07E0;
    info.colores[2] = 0x001F;
    auto* v = new (std::nothrow) TVentana;
    if (!v) {
        Error_Pon(ERROR_SIN_MEMORIA);
        return nullptr;
    }
    v->superficie = Superficie_Crea_Seccion(nullptr, info, 0, nullptr);
    v->dc = v->superficie ? Contexto_Crea_Compatible(nullptr) : nullptr;
    if (!v->dc) {
        if (v->superficie) Superficie_Borra(v->superficie);
        delete v;
        return nullptr;
    }
    v->dc->bits = 16;
    Contexto_Selecciona(v->dc, v->superficie);
    v->dc->ventana = v;
    return v;
}

void Ventana_Borra(TVentana* v) {
    if (!v) return;
    v->dc->ventana = nullptr;
    v->dc->sel = nullptr;
    v->superficie->en = nullptr;
    Contexto_Borra(v->dc);
    Superficie_Borra(v->superficie);
    delete v;
}

TContexto* Ventana_Contexto(TVentana* v) { return v ? v->dc : nullptr; }

void Ventana_Suelta_Contexto(TVentana*, TContexto*) {}

bool Ventana_Tamano(const TVentana* v, int& ancho, int& alto) {
    if (!v) return false;
    ancho = v->superficie->ancho;
    alto = -v->superficie->alto;
    return true;
}

const uint16_t* Ventana_Pixels(const TVentana* v, int* stride) {
    if (!v) return nullptr;
    if (stride) *stride = v->superficie->bytes_fila / 2;
    return reinterpret_cast<const uint16_t*>(v->superficie->pixels);
}

}  // namespace plat
