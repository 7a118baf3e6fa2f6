// The geocode list: its ".gwpt" file, the order of home and favourites, the home entry, the
// itinerary's distances and texts, and the places on the map.
#include "elements/geocode/lista_geocodes.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/bitmaps/dib_ig.h"
#include "settings/units/unidades.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr int kCampoDistancia = 300;
constexpr TEnumUnidades kUnidadMinutos = 101;
constexpr TEnumUnidades kUnidadHoras = 102;
// Beyond this many metres per pixel the places are neither drawn nor found.
constexpr float kMaxMetrosPixel = 50.0f;

int Compara_GeoCodes(TGeoCode* a, TGeoCode* b, void*) {
    const bool casa_a = a->tipo_geocode == kGeoCodeCasa, casa_b = b->tipo_geocode == kGeoCodeCasa;
    if (casa_a != casa_b) return casa_a ? -1 : 1;
    const DString* claves_a[] = {&a->nombre_lugar, &a->ciudad, &a->calle, &a->nombre_calle};
    const DString* claves_b[] = {&b->nombre_lugar, &b->ciudad, &b->calle, &b->nombre_calle};
    for (size_t i = 0; i < std::size(claves_a); ++i)
        if (const int c = std::strcmp(claves_a[i]->c_str(), claves_b[i]->c_str())) return c;
    // Distinct items never compare equal, so the order does not depend on where the sort started.
    if (a == b) return 0;
    return std::less<const TGeoCode*>()(a, b) ? -1 : 1;
}

bool Es_Gwpt(const TStringNomFitx& fichero) {
    return fichero.es_extension("gwpt");
}

}  // namespace

TListaGeoCodes::TListaGeoCodes() : TElementoGPS(TOG_Ninguno, nullptr) {}

TListaGeoCodes::~TListaGeoCodes() = default;

// ---- the file -------------------------------------------------------------------------------------

bool TListaGeoCodes::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc*, const char*) {
    if (!Es_Gwpt(fichero)) return false;
    TFicheroKVX f;
    // A text file written new gets the UTF-8 mark when that is the strings' code page.
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO, &error)) return false;
    DString linea;
    for (int i = 0; i < geocodes.Num_Elem(); ++i) {
        if (!geocodes.Hay_Elem(i)) continue;
        linea = "";
        geocodes.Elem(i)->Guarda_Str_wptg(linea);
        linea << "\r\n";
        f.GuardaBytes(linea.c_str(), linea.strlen());
    }
    return f.CierraEx(true, &error);
}

bool TListaGeoCodes::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc*) {
    if (!Es_Gwpt(fichero)) return false;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO | ABRE_CACHE, &error)) return false;
    DString linea;
    while (f.get_linea_CR(linea)) {
        if (linea.IsEmpty()) {
            // The list ends at an empty line; what follows it is not the list's, but it is the user's.
            while (f.get_linea_CR(linea))
                if (!linea.IsEmpty()) lectura_incompleta = true;
            break;
        }
        auto* g = new TGeoCode();
        if (g->Lee_Str_wptg(linea.c_str())) {
            geocodes.Inserta(g);
        } else {
            delete g;
            lectura_incompleta = true;
        }
    }
    f.Cierra();
    return true;
}

bool TListaGeoCodes::Guarda_Conservando(DString& error) {
    if (lectura_incompleta && TFitxUtils::Verifica_Existencia_Archivo(nombre)) {
        TStringNomFitx copia;
        DString n = nombre.nom_total();
        n << ".bak";
        copia.Set_nom_total(n.c_str());
        if (!TFitxUtils::Copia_File(nombre, copia, false)) {
            error = "cannot keep ";
            error << nombre.nom_total() << " as " << n;
            return false;
        }
        DString linea = "destination list: ";
        linea << nombre.nom_total() << " held lines it could not read; the old file is kept as " << n;
        RegistraComun(linea.c_str());
    }
    if (!GravateI(error, nullptr)) return false;
    lectura_incompleta = false;
    return true;
}

int TListaGeoCodes::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (params && params->tipo != -1 && params->tipo != TOG_GeoCode) return 0;
    for (int i = 0; i < geocodes.Num_Elem(); ++i)
        if (geocodes.Hay_Elem(i)) out.Inserta(geocodes.Elem(i));
    return geocodes.Num_Elem();
}

// ---- order and home -------------------------------------------------------------------------------

void TListaGeoCodes::SortBy(int) {
    geocodes.Ordena(0, geocodes.Num_Elem() - 1, &Compara_GeoCodes);
}

TGeoCode* TListaGeoCodes::GetHome() {
    for (int i = 0; i < geocodes.Num_Elem(); ++i)
        if (geocodes.Hay_Elem(i) && geocodes.Elem(i)->tipo_geocode == kGeoCodeCasa) return geocodes.Elem(i);
    return nullptr;
}

void TListaGeoCodes::Anyade_Home(TGeoCode* g) {
    if (!g) return;
    for (int i = geocodes.Num_Elem() - 1; i >= 0; --i)
        if (geocodes.Hay_Elem(i) && geocodes.Elem(i)->tipo_geocode == kGeoCodeCasa) geocodes.Elimina(i);
    g->tipo_geocode = kGeoCodeCasa;
    // idioma-lineas: MovingMap 109
    g->nombre_lugar = Texto_Idioma("MovingMap", 109);
    geocodes.Inserta(g, 0);
}

// ---- the itinerary --------------------------------------------------------------------------------

void TListaGeoCodes::RefreshItinerary(const TGeoCode& inicio) {
    const TGeoCode* anterior = &inicio;
    double acumulada = 0;
    for (int i = 0; i < geocodes.Num_Elem(); ++i) {
        if (!geocodes.Hay_Elem(i)) continue;
        TGeoCode* g = geocodes.Elem(i);
        g->tiempo = -1;
        acumulada += TPuntoCoord::Distancia(anterior->posicion, g->posicion, 1);
        g->distancia = acumulada;
        anterior = g;
    }
}

void TListaGeoCodes::FormateaDistancia(int i, DString& texto) {
    texto = "";
    TGeoCode* g = GeoCode(i);
    if (!g) return;
    TValCampo v;
    v.SetDouble(g->distancia);
    TParamsRetValCampo p;
    p.ConUnidad = true;
    Prepara_String_Campo_S(kCampoDistancia, v, p, Magnitud_Campo(kCampoDistancia));
    texto = v.texto;
}

void TListaGeoCodes::FormateaTiempo(int i, DString& texto) {
    texto = "";
    TGeoCode* g = GeoCode(i);
    if (!g) return;
    DString hm;
    TDifTemps(g->tiempo).A_String(hm, true, true, false);
    const TUnidades* u = Unidades();
    const char* horas = u ? u->Nombre_Unidad(kUnidadHoras) : "";
    const char* minutos = u ? u->Nombre_Unidad(kUnidadMinutos) : "";
    for (const char* c = hm.c_str(); *c; ++c) {
        if (*c == ':')
            texto << " " << horas << " ";
        else
            texto << *c;
    }
    texto << " " << minutos;
}

// ---- the map --------------------------------------------------------------------------------------

void TListaGeoCodes::Pinta(IDCcoord& dc) {
    if (geocodes.Num_Elem() == 0 || dc.Pixels_Por_Metro() > kMaxMetrosPixel) return;
    const int s = dc.escala_dispositivo;
    for (int i = geocodes.Num_Elem() - 1; i >= 0; --i) {
        if (!geocodes.Hay_Elem(i)) continue;
        TGeoCode* g = geocodes.Elem(i);
        TPuntoGrados grados;
        if (!g->posicion.Rellenado() || !g->posicion.Coord_a_Grados(grados)) continue;
        if (!dc.Zona_Visible.Contains(grados, 0)) continue;
        TDibIG* simbolo = g->CalculaSimbolo();
        TPointIG p;
        if (!simbolo || !dc.Coord_a_Pixel(g->posicion, p)) continue;
        const int w = simbolo->Width() * s, h = simbolo->AHeight() * s;
        const TRectIG destino(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h);
        dc.StretchDIBits_Transparent(destino, simbolo->Rect(), *simbolo, nullptr);
    }
}

TGeoCode* TListaGeoCodes::Busca_En(IDCcoord& dc, float tolerancia, const TPointIG& punto) {
    if (geocodes.Num_Elem() == 0 || dc.Pixels_Por_Metro() > kMaxMetrosPixel) return nullptr;
    for (int i = geocodes.Num_Elem() - 1; i >= 0; --i) {
        if (!geocodes.Hay_Elem(i)) continue;
        TGeoCode* g = geocodes.Elem(i);
        TPointIG p;
        if (!g->posicion.Rellenado() || !dc.Coord_a_Pixel(g->posicion, p)) continue;
        if (static_cast<float>(std::abs(p.x - punto.x) + std::abs(p.y - punto.y)) < tolerancia) return g;
    }
    return nullptr;
}
