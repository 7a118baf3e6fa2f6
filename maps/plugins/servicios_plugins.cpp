/*
 * Answers the file registry, the waypoint lists, the tracks and the map element by passing their
 * questions on to the plug-in list. One static object serves the two interfaces, while free
 * functions fill the track and map hooks. The queries fetch the list on each call and answer
 * false, or add nothing, when it is null, so they hold no pointer that could outlive it. Records
 * travel the other way, from the plug-in through a callback to the caller's function.
 */
#include "maps/plugins/servicios_plugins.h"

#include "elements/ficheros/registro_formatos.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/registro_baliza_externo.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/plugins/lista_plugins.h"
#include "tracks/vol_gps.h"

namespace {

// The waypoint records a plug-in hands to the request's item function.
struct TContextoBalizas {
    FuncionRegistroBaliza f;
    void* usuario;
};

// Runs once for each record the plug-in delivers. contexto has to be the TContextoBalizas set up
// by Lee_Fichero and datos a TRegistroBalizaExterno, since the casts cannot tell; a null record is
// dropped and the reading goes on.
void Item_Baliza(void* contexto, const void* datos) {
    auto* c = static_cast<TContextoBalizas*>(contexto);
    if (c && c->f && datos) c->f(c->usuario, *static_cast<const TRegistroBalizaExterno*>(datos));
}

class TServiciosPlugIns : public IFormatosPlugIns, public IHostPlugInsBalizas {
public:
    bool Es_Track(const TStringNomFitx& f) override { return L() && L()->Hay_PlugIn_Track(f.nom_total()); }
    bool Es_Balizas(const TStringNomFitx& f) override { return L() && L()->Soporta_Fichero_Tipo(f.nom_total()); }
    bool Es_Mapa(const TStringNomFitx& f) override {
        const char* n = f.nom_total();
        return L() && (L()->Busca_PlugIn_Raster(n, false) >= 0 || L()->Hay_PlugIn_Mapa(n) || L()->Hay_PlugIn_Celdas(n));
    }
    bool Es_Relieve(const TStringNomFitx& f) override {
        return L() && (L()->Hay_PlugIn_DEM(f.nom_total()) || L()->Hay_PlugIn_Raster_DEM(f.nom_total()));
    }
    void Anyade_Formatos(TVecDatosSubtipo& lista, DString& filtro, ECategoriaPlugIn categoria, bool guardando) override {
        if (!L()) return;
        std::vector<TTipoDialogoPlugIn> tipos;
        DString propio;
        switch (categoria) {
            case PLUGIN_TRACKS: L()->Filtro_Tracks(tipos, propio, guardando); break;
            case PLUGIN_BALIZAS: L()->Filtro_Wpts(tipos, propio, guardando); break;
            case PLUGIN_MAPAS:
                // When saving, propio stays empty and the early return below leaves the dialog
                // without map types.
                if (!guardando) L()->Filtro_Mapas(tipos, propio);
                break;
            case PLUGIN_IMAGENES: L()->Filtro_Rasters(tipos, propio, guardando); break;
        }
        if (propio.IsEmpty()) return;
        // The bar goes only between two non-empty texts: "A|*.a" followed by "B|*.b" gives
        // "A|*.a|B|*.b", while an empty filtro takes the new text as it is. A leading bar would
        // shift every name and pattern pair after it.
        if (!filtro.IsEmpty()) filtro << "|";
        filtro << propio;
        for (const auto& t : tipos) {
            auto* e = new TDatosSubtipo;
            e->extensiones.Inserta(new DString(t.extension));
            e->carpeta = t.carpeta;
            e->codigo = t.formato;
            lista.Inserta(e);
        }
    }
    bool Soporta_Fichero_Tipo(const char* f) override { return L() && L()->Soporta_Fichero_Tipo(f); }
    bool Lee_Fichero(const char* fichero, DString& texto, DString& error, FuncionRegistroBaliza f, void* usuario) override {
        if (!L()) return false;
        // The context and the request live on this stack frame, so the plug-in may use them only
        // until Lee_Wpts returns. The braces zero the request fields that are not set here.
        TContextoBalizas c{f, usuario};
        TPeticionDatosPlugIn p{};
        p.tam = sizeof p;
        p.contexto = &c;
        p.item = Item_Baliza;
        return L()->Lee_Wpts(fichero, texto, &error, &p);
    }

private:
    static TListaMapasPlugIn* L() { return ListaPlugIns(); }
};

TServiciosPlugIns g_servicios;

bool Tipo_Track(const TStringNomFitx& f) {
    TListaMapasPlugIn* l = ListaPlugIns();
    return l && l->Hay_PlugIn_Track(f.nom_total());
}

// What the map element asks of the plug-ins: the kinds they declare and the calibration texts they
// produce. Vector maps are not read through a plug-in here.
bool Mapa_Soporta(const TStringNomFitx& f, TTipoPlugInMapa tipo) {
    TListaMapasPlugIn* l = ListaPlugIns();
    if (!l) return false;
    const char* n = f.nom_total();
    switch (tipo) {
        case TTipoPlugInMapa::Calibracion: return l->Hay_PlugIn_Mapa(n);
        case TTipoPlugInMapa::Raster: return l->Busca_PlugIn_Raster(n, false) >= 0;
        case TTipoPlugInMapa::Vectorial: return l->Hay_PlugIn_Vectorial(n);
        case TTipoPlugInMapa::Cualquiera: return l->Soporta_Fichero(n, false);
        case TTipoPlugInMapa::RelieveRaster: return l->Hay_PlugIn_Raster_DEM(n);
    }
    return false;
}

bool Mapa_Calibracion(const TStringNomFitx& f, DString& texto, int max, DString& error) {
    TListaMapasPlugIn* l = ListaPlugIns();
    if (!l) return false;
    DString t;
    // The text is read into a local, so texto keeps its old value when the plug-in fails. On
    // success it is cut to max: with max 100, a text of 250 characters gives its first 100.
    if (!l->Lee_Calibracion(f.nom_total(), t, &error)) return false;
    texto = t.strlen() > max ? t.Mid(0, max) : t;
    return true;
}

// The chart queries of the map element: the request carries the options text and the record callback.
bool Mapa_Lee_Datos(const TStringNomFitx& f, const char* opciones, void (*item)(void*, const void*), void* contexto,
                    DString& error) {
    TListaMapasPlugIn* l = ListaPlugIns();
    if (!l) {
        // The same words as the list gives for a type no plug-in serves, so callers see one
        // message for both cases.
        error = "There is No plugIn for this extension";
        return false;
    }
    TPeticionDatosPlugIn p{};
    p.tam = sizeof p;
    p.contexto = contexto;
    p.item = item;
    p.opciones = opciones;
    return l->Lee_Datos(f.nom_total(), &error, &p);
}

}  // namespace

void Instala_Servicios_PlugIns() {
    Set_Formatos_PlugIns(&g_servicios);
    Set_Host_PlugIns_Balizas(&g_servicios);
    Set_Tipo_Track_PlugIn(Tipo_Track);
    // The hooks are copied, changed and set again as a whole, so members other than these three
    // keep what was installed before. Starting from an empty THooksMapa would wipe them.
    THooksMapa h = Hooks_Mapa();
    h.soporta = Mapa_Soporta;
    h.calibracion = Mapa_Calibracion;
    h.lee_datos = Mapa_Lee_Datos;
    Set_Hooks_Mapa(h);
}

void Quita_Servicios_PlugIns() {
    Set_Formatos_PlugIns(nullptr);
    Set_Host_PlugIns_Balizas(nullptr);
    Set_Tipo_Track_PlugIn(nullptr);
    THooksMapa h = Hooks_Mapa();
    h.soporta = nullptr;
    h.calibracion = nullptr;
    h.lee_datos = nullptr;
    Set_Hooks_Mapa(h);
}
