// The fleet's destination lists: the history with its merging of near entries and its size limit,
// the own destinations with the home entry, the itinerary's stops, and the navigations started from
// the fleet with the text that lets the next start resume them.
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "engine/datos/control_flota.h"
#include "settings/config/config.h"

namespace {

// Adding a new destination to a full list makes 16 entries, and the one at the far end is then
// dropped.
constexpr int kMaxHistoricos = 15;
constexpr double kRadioMismoDestino = 50.0;  // metres: the same destination met again
constexpr double kRadioHistorico = 100.0;    // metres: the current destination is the newest entry
constexpr int kListaItinerario = 1;

// The resume text is written only when the user interface offers to continue at start-up.
bool Ofrece_Continuar() {
    // Without a configuration the answer is no, so neither way of starting a navigation writes a
    // resume text.
    TConfig* c = Config();
    if (!c) return false;
    return std::strstr(c->UIPageInitialSteps.c_str(), "stepShowContinueOrNewNavigation") != nullptr;
}

void Pon_Navegacion_Actual(const DString& texto) {
    if (TConfig* c = Config()) c->IsRoutingNow = texto;
}

}  // namespace

// The result is never null. A missing file gives an empty list that already carries its full path,
// so a later save knows where to write.
std::unique_ptr<TListaGeoCodes> TControlFlota::Lee_Lista_Destinos(const char* fichero) {
    auto l = std::make_unique<TListaGeoCodes>();
    l->nombre.Set_nom_total(fichero);
    l->nombre.Set_Path_AppData();
    if (TFitxUtils::Verifica_Existencia_Archivo(l->nombre)) {
        DString error;
        l->Lee(l->nombre, error, nullptr);
    }
    return l;
}

// Read from disk on the first call and kept; the fleet owns the list, so callers use the pointer
// without a null test and don't delete it.
TListaGeoCodes* TControlFlota::Get_Historicos() {
    if (!historics) historics = Lee_Lista_Destinos("historics.gwpt");
    return historics.get();
}

void TControlFlota::Anyade_Historico(const TGeoCode& g) {
    TListaGeoCodes& h = *Get_Historicos();
    // The scan runs to the end, so the last match counts: with entries 1 and 4 both within 50 m,
    // igual ends as 4.
    int igual = -1;
    for (int i = 0; i < h.Num_GeoCodes(); ++i)
        if (TGeoCode* e = h.GeoCode(i);
            e && TPuntoCoord::Distancia(e->posicion, g.posicion, 1) < kRadioMismoDestino)
            igual = i;
    if (igual >= 0) {
        // The entry object stays and takes the newer position, then moves to index 0, where
        // Primer_Historico looks for the latest destination.
        TGeoCode* e = h.GeoCode(igual);
        e->posicion = g.posicion;
        e->Completa_Con(g);
        h.geocodes.Mueve(igual, 0);
    } else {
        h.geocodes.Inserta(new TGeoCode(g), 0);
        if (h.Num_GeoCodes() > kMaxHistoricos) h.geocodes.Elimina(h.Num_GeoCodes() - 1);
    }
    DString error;
    h.GravateI(error, nullptr);
}

TGeoCode* TControlFlota::Primer_Historico() {
    return Get_Historicos()->GeoCode(0);
}

// The result is the fleet's own lastHistoric, refilled on each call: a pointer kept from an
// earlier call shows the newer destination, and the caller must not delete it.
TBaliza* TControlFlota::Ultimo_Historico() {
    TGeoCode* g = Primer_Historico();
    if (!g) return nullptr;
    lastHistoric.Asigna_GeoCode(*g);
    // The destination's name is what the map page's destination line shows: the address on one
    // line, the city once and the house number kept.
    DString nombre;
    g->A_StrLinea(nombre);
    lastHistoric.SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
    return &lastHistoric;
}

TListaGeoCodes* TControlFlota::Get_Lista_Destinos(int tipo) {
    if (tipo == kListaItinerario) {
        if (!itinerary) itinerary = Lee_Lista_Destinos("Itinerary.gwpt");
        // The newest history entry can serve as the itinerary's start in Refresca_Itinerario, so
        // the history is loaded along with it.
        Get_Historicos();
        return itinerary.get();
    }
    if (!myDestinations) {
        myDestinations = Lee_Lista_Destinos("MyDestinations.gwpt");
        // Sorted only when loaded; later calls return the list in whatever order it has by then.
        myDestinations->SortBy(0);
    }
    return myDestinations.get();
}

TGeoCode* TControlFlota::Get_Home() {
    return Get_Lista_Destinos(0)->GetHome();
}

void TControlFlota::Set_Home(const TGeoCode& g) {
    Get_Lista_Destinos(0)->Anyade_Home(new TGeoCode(g));
}

bool TControlFlota::Guarda_Mis_Destinos(DString& error) {
    // A list that was never asked for has nothing to save: the answer is false and error stays as
    // it was.
    if (!myDestinations) return false;
    return myDestinations->Guarda_Conservando(error);
}

// A mobile with a route is heading for the route's last point; only without a route does its
// target count. A route with no points answers false and the target is not tried.
bool TControlFlota::Destino_Actual(TGeoCode& p) {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) return false;
    TBaliza* destino = nullptr;
    if (m->route) {
        const int n = m->route->Num_Balizas();
        if (n == 0) return false;
        destino = m->route->GetBaliza(n - 1);
    } else {
        destino = m->target;
    }
    if (!destino) return false;
    p = *destino;
    // A newest history entry less than 100 m away replaces p whole, position included: one at 80 m
    // is taken, one at exactly 100 m is not.
    if (TGeoCode* h = Primer_Historico();
        h && TPuntoCoord::Distancia(h->posicion, p.posicion, 1) < kRadioHistorico)
        p = *h;
    return true;
}

void TControlFlota::Prepara_Itinerario() {
    TListaGeoCodes& l = *Get_Lista_Destinos(kListaItinerario);
    // Only an empty itinerary is seeded; stops already in it are left alone.
    if (l.Num_GeoCodes() > 0) return;
    auto g = std::make_unique<TGeoCode>();
    if (Destino_Actual(*g)) l.geocodes.Inserta(g.release());
}

void TControlFlota::Refresca_Itinerario(int tipo, DString& error) {
    if (tipo != kListaItinerario) return;
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) m = Movil_Propio();
    if (!m) return;
    // The mobile's own geocode wins while its position is valid; otherwise the newest history
    // entry is the start.
    const TGeoCode* inicio =
        (m->geocode && m->geocode->posicion.Es_Valido()) ? m->geocode : Primer_Historico();
    if (!inicio || !inicio->posicion.Es_Valido()) {
        // idioma-lineas: MovingMap 172
        error = Texto_Idioma("MovingMap", 172);
        if (!inicio) return;
    }
    // The itinerary is not loaded here, so this does nothing until Get_Lista_Destinos has been
    // asked for it.
    if (itinerary) itinerary->RefreshItinerary(*inicio);
}

void TControlFlota::Navega_A_Baliza(TBaliza* w) {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) m = Movil_Propio();
    if (!m) return;
    m->Ini_Navegacion(w);
    // A null waypoint still reaches Ini_Navegacion, but leaves the resume text and the history
    // untouched.
    if (!w) return;
    if (Ofrece_Continuar()) {
        DString texto("#HISTORIC");
        if (TElementoGPS* fichero = w->GetPadre()) {
            DString nombre;
            w->Nom__Elemento(nombre);
            // A waypoint "Hut" in the file /d/a.gwpt gives "N>W>/d/a.gwpt>Hut"; one without a
            // parent keeps "#HISTORIC".
            texto = "N>W>";
            texto << fichero->nombre.nom_total() << ">" << nombre;
        }
        Pon_Navegacion_Actual(texto);
    }
    TGeoCode g;
    g = *w;
    Anyade_Historico(g);
}

void TControlFlota::Navega_A_Ruta(TTrackRutaBase* r, int indice, bool opcion) {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m) m = Movil_Propio();
    if (!m) return;
    // Set before Ini_Navegacion, so the option is already in place when the navigation starts.
    m->navOption = opcion ? 1 : 0;
    m->Ini_Navegacion(r, indice);
    if (!r || !Ofrece_Continuar()) return;
    if (opcion) {
        Pon_Navegacion_Actual(DString("#HISTORIC"));
        return;
    }
    DString nombre;
    r->Nom__Elemento(nombre);
    DString texto("N>T>");
    texto << nombre;
    // Route "Ridge" from index 2, a point named "Hut", gives "N>T>Ridge>Hut"; an index outside the
    // route leaves "N>T>Ridge".
    if (indice >= 0 && indice < r->Num_Balizas()) {
        DString punto;
        r->GetBaliza(indice)->Nom__Elemento(punto);
        texto << ">" << punto;
    }
    Pon_Navegacion_Actual(texto);
}
