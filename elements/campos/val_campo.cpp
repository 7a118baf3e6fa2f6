/*
 * Works on the field values of many elements: it tests whether a selection agrees on a value,
 * orders elements by a field and builds the list of map scales. Sorting pairs each element with
 * its value in a temporary record, orders the records and refills the caller's list from them. The
 * scale list takes the map's resolution from the density function, so Set_Densidad_Mapa has to run
 * before a drawing context can contribute one. That function pointer is the only state shared
 * between calls.
 */
#include "elements/campos/val_campo.h"

#include <cmath>

#include "base/services/servicios.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/punto_coord.h"

namespace {
FuncionDensidadMapa g_densidad = nullptr;

// The map's own resolution in metres per pixel; -1 without a context or a map.
double Resolucion_Mapa(IDCcoord* dc) {
    if (!dc || !g_densidad) return -1;
    const double densidad = g_densidad(*dc);
    // A density of 0.25 pixels per metre gives 4 metres per pixel. Values up to 1e-6 skip the
    // division, so a density of 0 comes back as 0 and fails the lower limits of the callers.
    return densidad > 1e-6 ? 1.0 / densidad : densidad;
}

void Anyade(VectorP<TValCampo>& lista, double valor, const DString& texto) {
    lista.Inserta(new TValCampo(valor, texto.c_str(), nullptr));
}
}  // namespace

void Set_Densidad_Mapa(FuncionDensidadMapa f) {
    g_densidad = f;
}

void TValCampo::OrdenaValCampo(VectorP<TValCampo>& lista) {
    const int n = lista.Num_Elem();
    for (int i = 0; i < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j) {
            if (!lista.Hay_Elem(j)) continue;
            if (!lista.Hay_Elem(menor) || lista.Elem(j)->texto < lista.Elem(menor)->texto) menor = j;
        }
        // Moved in front of the rest, which keeps equal texts in their order.
        if (menor != i) lista.Mueve(menor, i);
    }
}

bool Acumula_ValCampo(TValCampo& a, const TValCampo& b) {
    // Once cleared, the flag stays cleared: a later value equal to the first cannot restore it.
    // The kind held in a alone selects the comparison.
    if (!a.uniforme) return false;
    switch (a.tipo) {
        case kValEntero:
            // Only the whole parts count, so 3.2 and 3.9 agree.
            if (std::trunc(a.valor) != std::trunc(b.valor)) a.uniforme = false;
            break;
        case kValIcono:
            if (a.texto != b.texto) {
                a.uniforme = false;
                a.texto = "";
                a.icono = nullptr;
            }
            break;
        case kValNumero:
            if (std::fabs(a.valor - b.valor) > 1e-6) {
                a.uniforme = false;
                a.texto = "";
            }
            break;
        default:
            // Texts are never compared.
            break;
    }
    return a.uniforme;
}

int Compara_ElementoGPSyVal(TElementoGPSyVal* a, TElementoGPSyVal* b, void* param) {
    // The pair built by Ordena_Por_Campo: the direction, then the magnitude that selects text or
    // number order.
    const int* p = static_cast<const int*>(param);
    const int direccion = p[0];
    const TEnumTipoMagnitudes m = p[1];
    int r = 0;
    // The text magnitudes (names are 29, descriptions 32) sort by their texts too: their numbers are
    // all 0.
    const bool texto = m == 0 || m == 6 || m == 18 || m == 19 || m == 28 || m == 29 || m == 32 || m == 101;
    if (texto) {
        if (a->valor.texto < b->valor.texto)
            r = -1;
        else if (a->valor.texto > b->valor.texto)
            r = 1;
    } else {
        if (a->valor.valor < b->valor.valor)
            r = -1;
        else if (a->valor.valor > b->valor.valor)
            r = 1;
    }
    return r * direccion;
}

void Ordena_Por_Campo(VectorP<TElementoGPS>& lista, TEnumCampo campo, int direccion, TPuntoCoord* posicion) {
    VectorP<TElementoGPSyVal> registros(lista.Num_Elem() + 1, 100, true);
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        // Empty slots get no record, so they are gone from the refilled list.
        if (!lista.Hay_Elem(i)) continue;
        auto* r = new TElementoGPSyVal;
        r->elemento = lista.Elem(i);
        if (campo == kCampoDistanciaPosicion && posicion) {
            TPuntoCoord* propia = r->elemento->CoordPtr(-1);
            // An element without a position counts as distance 0 and so comes first in ascending
            // order.
            r->valor.valor = propia ? TPuntoCoord::Distancia(*posicion, *propia, 1) : 0;
        } else {
            r->elemento->Retorna_Val_Campo_Global1(campo, r->valor, true, false);
        }
        registros.Inserta(r);
    }
    int param[2] = {direccion, Magnitud_Campo(campo)};
    if (registros.Num_Elem() > 1)
        registros.Ordena(0, registros.Num_Elem() - 1, Compara_ElementoGPSyVal, param);
    // The caller's list does not own its elements: emptying it deletes nothing.
    lista.Vacia(false);
    for (int i = 0; i < registros.Num_Elem(); ++i) lista.Inserta(registros.Elem(i)->elemento);
}

void Texto_Escala_Mapa(DString& texto, int paso, double r, bool propia) {
    // A step of 25000 is 2.5 m/pix, written with one decimal and followed by "1:25000". Above 4
    // there are no decimals; up to 1 there are two.
    const double mpp = paso * 0.0001;
    DString numero;
    numero.SetPrecision_Floats(mpp > 4 ? 0 : (mpp > 1 ? 1 : 2));
    numero << mpp;
    texto << numero << " m/pix   ";
    if (propia) {
        texto << Texto_Idioma(SECCION_DUVIDAZI, 185);
        return;
    }
    texto << "1:" << paso;
    if (r > 1e-5) {
        texto << " (";
        texto << (r > mpp ? Texto_Idioma(SECCION_DUVIDAZI, 145) : Texto_Idioma(SECCION_DUVIDAZI, 144));
        texto << ")";
    }
}

void Lista_Escalas_Mapa(IDCcoord* dc, double c, VectorP<TValCampo>& lista) {
    const double r = Resolucion_Mapa(dc);
    lista.Vacia();
    Anyade(lista, 0, Texto_Idioma(SECCION_DUVIDAZI, 143));
    // The upper limit keeps the step inside an int: 2.5 becomes 25000, while values from 200000 up
    // get no entry.
    if (c > 1e-8 && c * 10000 < 2e9) {
        DString t;
        Texto_Escala_Mapa(t, static_cast<int>(std::trunc(c * 10000)), r, false);
        Anyade(lista, c, t);
    }
    if (r > 1e-7 && r * 10000 < 2e9) {
        DString t;
        Texto_Escala_Mapa(t, static_cast<int>(std::trunc(r * 10000)), r, true);
        Anyade(lista, r, t);
    }
    // Twelve steps from 5000000 down to 1000, that is from 500 to 0.1 metres per pixel.
    for (int s : {1000000, 100000, 10000, 1000}) {
        for (int paso : {5 * s, 2 * s, s}) {
            DString t;
            Texto_Escala_Mapa(t, paso, r, false);
            Anyade(lista, paso * 0.0001, t);
        }
    }
}
