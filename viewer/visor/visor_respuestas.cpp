// What the viewer does once a dialog has been answered (new elements, the map rotation, the
// mobile's thresholds, layer saves, sorting, the demonstrations, the language change) and the
// destination operations the engine interface forwards: going to a place, finding a place's
// position, the routing map's default country and the simulator's last places.
#include <cmath>
#include <cstdlib>

#include "base/files/fitx_utils.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/colecciones/colecciones.h"
#include "elements/ficheros/registro_log_data.h"
#include "elements/geocode/geocode.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "settings/lang/textos_traducidos.h"
#include "settings/units/unidades.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Element flag of an element made by a new-element page and not accepted yet.
constexpr uint32_t kFlagElementoNuevo = 0x40;
// Element type of a route, whose waypoint list names its new points with the prefix "r".
constexpr int kTipoRuta = 1;
// A rotation this far from north turns the moving map track-up.
constexpr float kRotacionTrackUp = 0.01f;
constexpr float kGradosARadianes = 0.0174532924f;
// Kinds of place given by position: the demonstration's destination, and the search kinds
// that never come from the user's own lists.
constexpr int32_t kGeoCodePosicion = 10;
// The demonstration's codes: on-road and off-road.
constexpr int kDemoOnRoad = 26;
constexpr int kDemoOffRoad = 33;


// The name in the first data folder with the extension.
TStringNomFitx En_Carpeta_Datos(const char* nombre, const char* extension) {
    TConfig* c = Config();
    const DString datos = c ? c->Dir_Datos(0) : Config_LeeString("Directorios", "Data", "");
    TStringNomFitx f;
    f.Set_Path_y_Fitx(datos.c_str(), nombre);
    f.Cambia_Ext(extension);
    return f;
}

// The position the waypoints are sorted about (the sort passes its comparison no parameter; it
// runs on the window's thread only).
TPuntoCoord g_centro_orden;

// Distance order of waypoints about g_centro_orden.
int Compara_Distancia(TBaliza* a, TBaliza* b, void*) {
    const TPuntoCoord& p = g_centro_orden;
    const double da = TPuntoCoord::Distancia(p, a->coord, 0), db = TPuntoCoord::Distancia(p, b->coord, 0);
    return da < db ? -1 : (da > db ? 1 : 0);
}

// The address search of the maps; none until one is installed.
TBuscaGeoCode g_busca_geocode = nullptr;

// The slow process of the language change: the language number rides in the user word.
bool Cambia_Idioma_Proceso(void* user, DString&, TMonitorProc*) {
    auto* p = static_cast<std::pair<TVisor_QuorvGPSPocket*, int>*>(user);
    return p->first->Cambia_Idioma_Lento(p->second);
}

}  // namespace

TBuscaGeoCode Pon_Busca_GeoCode(TBuscaGeoCode f) {
    const TBuscaGeoCode antes = g_busca_geocode;
    g_busca_geocode = f;
    return antes;
}

// ---- new elements ----------------------------------------------------------------------------

int TVisor_QuorvGPSPocket::Nueva_Baliza_GeoCode(TElementoGPS* lista, const TPuntoCoord& p, TBaliza* origen) {
    if (!Datos) return -1;
    if (!Datos->Es_Elemento_Conocido(lista)) lista = Datos->Get_Balizas_Actual();
    auto* balizas = dynamic_cast<TBalizasBase*>(lista);
    TCallbacksHost* h = CallbacksEngine();
    if (!balizas || !h || !h->Hay_Properties()) return -1;
    auto* b = new TBaliza(lista);
    if (origen) {
        b->Copia(*origen);
    } else {
        balizas->Nombre_Automatico(*b, lista->Tipo_Obj() == kTipoRuta ? "r" : nullptr);
        b->SetSubString(TBaliza::TEXTO_SIMBOLO, Config_LeeString("Balizas", "Simbolo", "Waypoint").c_str());
    }
    if (p.Rellenado()) b->coord = p;
    // A new place takes its address, where the maps know one, as its description.
    TGeoCode direccion;
    DString texto;
    if (!origen && b->coord.Rellenado() && Datos->Coords_a_Geocode(b->coord, 0, direccion, 16) &&
        !direccion.ciudad.IsEmpty() && direccion.A_StrTot(texto, false))
        b->SetSubString(TBaliza::TEXTO_DESCRIPCION, texto.c_str());
    b->Set_Flag(kFlagElementoNuevo, true);
    balizas->Anyade_Baliza(b, -1, true);
    Avisa_Properties(b, 1);
    DlgStat = 4;
    return -1;
}

bool TVisor_QuorvGPSPocket::Nuevo_Track_Punto(TElementoGPS* e, const char* nombre) {
    if (!Datos) return false;
    TPuntoCoord p;
    if (!Pantalla_A_Coord(Pos_Pulsado, p)) return false;
    auto* t = new TVolGPS(&Datos->tracks);
    if (!Datos->Busca_Baliza(e)) {
        const float h = Datos->Altura_Relieve(p);
        if (h >= 0) p.altura = h;
    }
    t->nombre = TStringNomFitx("NewTrackEditing");
    auto* punto = new TPuntVol();
    punto->coord = p;
    t->Inserta_Punt(punto, -1, false);
    if (nombre) {
        t->nombre = En_Carpeta_Datos(nombre, "trk");
        t->Set_Flag(bNuevo, false);
    }
    Datos->tracks.Anyade_Vuelo(t, -1);
    Avisa_DatosModif(t);
    // Editing the new track: it is the selection, with its only point selected.
    Selecciona_Elemento(t);
    Subindice_Seleccionado[0] = 0;
    SetEstado(ESTADO_EDITA_PUNTOS);
    return true;
}

void TVisor_QuorvGPSPocket::Nuevo_Fichero_Balizas(const char* nombre) {
    if (!Datos) return;
    auto* b = new TBalizas(&Datos->waypointFiles, 0);
    if (nombre) {
        b->nombre = En_Carpeta_Datos(nombre, "wpt");
        b->Set_Flag(bNuevo, false);
    }
    Datos->waypointFiles.activo = b;
    b->Set_Flag(bModificado, true);
    Datos->Anyade_Fichero_Balizas(b);
    Selecciona_Elemento(b);
    Zoom_Todo(false, nullptr);
    // idioma-lineas: Menu 329, DuvidAZI 1
    Datos->MessageBox(Texto_Idioma("Menu", 329).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0x1000);
}

void TVisor_QuorvGPSPocket::Nueva_Ruta(const char* nombre) {
    if (!Datos) return;
    auto* r = new TRuta(&Datos->routes);
    if (nombre) {
        r->nombre = En_Carpeta_Datos(nombre, "rte");
        r->Set_Flag(bNuevo, false);
    }
    Datos->routes.Anyade_Ruta(r, -1);
    Zoom_Todo(false, nullptr);
}

// ---- the view and the mobile ------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Fija_Rotacion_Mapa(const char* texto) {
    const float angulo = static_cast<float>(std::strtod(texto ? texto : "", nullptr)) * kGradosARadianes;
    Gira_Vista_A(angulo);
    if (std::fabs(angulo) > kRotacionTrackUp)
        if (TConfig* c = Config()) c->TrackUp_MovingMap = 1;
    ActuChecks();
}

void TVisor_QuorvGPSPocket::Fija_Umbral_Movil(int n, const char* texto) {
    TUnidades* u = Unidades();
    if (!Datos || !u) return;
    const double metros = u->Convierte_a_Metrico(std::strtod(texto ? texto : "", nullptr), kMagDistancia);
    if (metros >= 1.0) Datos->fleet.Set_Umbral_Movil(n, static_cast<float>(metros), true);
}

void TVisor_QuorvGPSPocket::Guarda_Capas(TElementoGPS* e) {
    auto* capas = dynamic_cast<TCapasPolilineasMain*>(e);
    if (!capas || !capas->Flag(bModificado) || !Datos) return;
    VectorP<TCapasPolilineasMain> registro(2, 2, false);
    DString error;
    if (!TCapasPolilineasMain::Guarda_Capas(registro, *capas, error))
        // idioma-lineas: DuvidAZI 1
        Datos->MessageBox(error.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 16);
}

void TVisor_QuorvGPSPocket::Ordena_Balizas_GeoCode(TElementoGPS* e, const TPuntoCoord& p) {
    auto* b = dynamic_cast<TBalizas*>(e);
    if (!b) return;
    g_centro_orden = p;
    b->Ordena_Comparador(&Compara_Distancia);
    Zoom_Todo(true, nullptr);
}

// ---- the demonstrations ---------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Inicia_Demo() {
    TCallbacksHost* h = CallbacksEngine();
    if (!h || !h->Hay_Close_Page() || !Datos) return;
    const bool onroad = DlgStat == kDemoOnRoad;
    h->Close_Page(1);
    DString carpeta(plat::Carpeta_Programa().c_str());
    carpeta << "/maps/" << (onroad ? "On-Road" : "Off-Road") << "/prof.cjt";
    Abre_Espacio(TStringNomFitx(carpeta.c_str()), nullptr, "", true);
    // The replay of the workspace's track, from its start time.
    if (Datos->tracks.Num_Vuelos() > 0) {
        if (!Datos->animElement) {
            TVolGPS* t = Datos->tracks.Vuelo(0);
            Datos->animElement = t;
            t->Tiempo_Inicio(Datos->animClock);
        }
        Arranca_Reproduccion();
    }
    if (onroad) {
        // The demonstration drives on the roads: without a routing map the user is told so.
        Abre_Mapa_Routing(true, 0, nullptr, DString());
        Msg_Timer_Play();
        // The timer step ends at once within the tick the replay started in: one animation step, as
        // the replay command runs, gives the drive's first fix, from which the route is searched.
        uint8_t repinta = 0;
        Paso_Animacion_Visor(0, repinta);
        Moving_Map_Goto_Punto(Destino_Demo(), "Demo Destination");
    } else if (Datos->tracks.Num_Vuelos() > 0) {
        Navega_Ruta(Datos->tracks.Vuelo(0), 0, true);
    }
}

TPuntoCoord TVisor_QuorvGPSPocket::Destino_Demo() {
    // The demo drive's last point: the destination lies inside the demo maps.
    TPuntoCoord p;
    if (Datos && Datos->tracks.Num_Vuelos() > 0) {
        TVolGPS* t = Datos->tracks.Vuelo(0);
        if (TPuntoCoord* ultimo = t->Num_Vertices() > 0 ? t->CoordPtr(t->Num_Vertices() - 1) : nullptr)
            p = *ultimo;
    }
    return p;
}

// ---- the language ---------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Aplica_Cambio_Idioma(int n) {
    std::pair<TVisor_QuorvGPSPocket*, int> datos(this, n);
    DString resultado;
    // idioma-lineas: DuvidAZI 1
    Proceso_Lento(&Cambia_Idioma_Proceso, &datos, resultado, "Changing Language....",
                  Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), true);
    if (Datos) Datos->mapSet.Cambia_Idioma_Mapas();
    Sonidos_Movil().Instala_Pack_Sonidos();
    Retraduce_Textos();
    Avisa_DatosModif(nullptr);
    if (TCallbacksHost* h = CallbacksEngine()) h->Language_Changed();
    Mapas_Indexados = false;
    Indexa_Mapas(nullptr, false, true);
    if (!Datos) return;
    if (TBalizas* actual = Datos->Get_Balizas_Actual()) Cierra_Elemento(actual);
    Datos->waypointFiles.Crea_Balizas_Defecto();
}

void TVisor_QuorvGPSPocket::Cambia_Idioma(int idioma) {
    Aplica_Cambio_Idioma(idioma);
}

void TVisor_QuorvGPSPocket::CambiaIdioma(int idioma) {
    Aplica_Cambio_Idioma(idioma);
}

// ---- destinations ---------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Moving_Map_Goto_Geocode(const TGeoCode& lugar) {
    Ir_A_Geocode(lugar);
}

bool TVisor_QuorvGPSPocket::Ir_A_Geocode(const TGeoCode& lugar) {
    if (!Datos) return true;
    TGeoCode copia(lugar);
    TControlFlota& flota = Datos->fleet;
    TBaliza* destino = flota.Ultimo_Historico();
    if (!destino) {
        flota.Anyade_Historico(copia);
        destino = flota.Ultimo_Historico();
    }
    if (!copia.posicion.Es_Valido()) {
        ReCalcula_Coord_Geocode(copia);
        Datos->mapSet.ClearGeocodeCache();
    }
    if (destino && copia.posicion.Es_Valido()) destino->coord = copia.posicion;
    if (copia.tipo_geocode == kGeoCodeBaliza && !copia.fichero.IsEmpty() && !copia.nombre_baliza.IsEmpty()) {
        TVecBalizas& ficheros = Datos->waypointFiles;
        const int i = ficheros.Busca_Nombre(copia.fichero.c_str());
        auto* f = dynamic_cast<TBalizasBase*>(
            i >= 0 ? static_cast<TElementoGPS*>(ficheros.Fichero(i))
                   : Abre_Fichero(TStringNomFitx(copia.fichero.c_str()), 0, "", false, -1));
        const int k = f ? f->Busca_Baliza_Nombre(copia.nombre_baliza.c_str()) : -1;
        if (k >= 0) destino = f->GetBaliza(k);
    }
    if (destino) Moving_Map_Goto_Waypoint(destino, &copia, false, 0, true);
    TConfig* c = Config();
    if (!c) return true;
    c->Journey_Identifier = c->Journey_Identifier.GetValor() + 1;
    if (TRegistroLogData* log = RegistroLogData()) {
        const int t = copia.tipo_geocode;
        const bool propio = t == kGeoCodeReciente || t == kGeoCodeCasa || t == kGeoCodeFavorito;
        log->Registra_J(!propio, c->Algorithm_Shortest_Route.GetValor(), c->Journey_Identifier.GetValor());
    }
    return true;
}

void TVisor_QuorvGPSPocket::Moving_Map_Goto_Punto(const TPuntoCoord& p, const char* etiqueta) {
    TGeoCode g;
    g.tipo_geocode = kGeoCodePosicion;
    g.posicion = p;
    g.nombre_lugar = etiqueta ? etiqueta : "";
    Ir_A_Geocode(g);
}

bool TVisor_QuorvGPSPocket::Carga_Mapa_Vectorial_Routing(int tipo, const char* fichero) {
    return Abre_Mapa_Routing(false, tipo, nullptr, DString(fichero ? fichero : ""));
}

namespace {
// A nearby search's finds shared out: its places (new geocodes, owned here) copied into the
// caller's list and freed, the category layers handed on as they are.
void Reparte_POIs(VectorP<TElementoGPS>& hallados, VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) {
    for (int i = 0; i < hallados.Num_Elem(); ++i) {
        if (!hallados.Hay_Elem(i)) continue;
        TElementoGPS* e = hallados.Elem(i);
        if (auto* g = dynamic_cast<TGeoCode*>(e)) {
            lugares.Anyade(*g);
            delete g;
        } else {
            elementos.Inserta(e);
        }
    }
    hallados.Vacia(false);
}
}  // namespace

bool TVisor_QuorvGPSPocket::GetProximityPOIS(int tipo, TElementoGPS* elemento, int a, const TGeoCode& lugar,
                                             const char* texto, VectorP<TElementoGPS>& elementos,
                                             Vector<TGeoCode>& lugares) {
    auto* capa = dynamic_cast<TCapaPolilineas*>(elemento);
    // A category must be one of the maps' layers.
    if (elemento && !capa) return false;
    TGeoCode referencia = lugar;
    VectorP<TElementoGPS> hallados(16, 16, false);
    TVisor_QuorvGPS_Comun::GetProximityPOIS(static_cast<uint32_t>(tipo), capa, a, &referencia, texto, hallados, 0);
    Reparte_POIs(hallados, elementos, lugares);
    return true;
}

bool TVisor_QuorvGPSPocket::GetProximityPOIS(int, int a, int capa, int, int, const TGeoCode& lugar, const char* texto,
                                             VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) {
    VectorP<TElementoGPS> hallados(16, 16, false);
    Busca_POIs_Capa(Posicion_Referencia(a, &lugar), capa, DString(texto ? texto : ""), hallados, 0);
    Reparte_POIs(hallados, elementos, lugares);
    return true;
}

bool TVisor_QuorvGPSPocket::ReCalcula_Coord_Geocode(TGeoCode& lugar) {
    const bool valida = lugar.posicion.Es_Valido();
    if (valida && lugar.tipo_geocode != 0) {
        if (Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 0 || !lugar.texto_extra.IsEmpty())
            return true;
        // A place given by its position alone (typed coordinates, a point of the map) names
        // nothing to search: the search would answer the present position in its stead.
        if (!lugar.Tiene_Lugar()) return true;
    }
    if (!g_busca_geocode) return valida;
    TGeoCode resultado;
    if (!g_busca_geocode(lugar, resultado)) {
        lugar.numero = -1;
        if (!g_busca_geocode(lugar, resultado)) return valida;
    }
    lugar = resultado;
    return true;
}

bool TVisor_QuorvGPSPocket::SetDefaultCountry(const DString& pais) {
    if (!Datos) return false;
    auto guarda = [&](const DString& nombre) {
        if (Config_LeeString("Mapa", "DefaultCountry", "") == nombre) return;
        Config_EscribeString("Mapa", "DefaultCountry", nombre.c_str());
        Avisa_DatosModif(nullptr);
    };
    if (TMapa* m = Datos->mapSet.Busca_Mapa_Vectorial(kVectorialConRed); m && m->vectorial) {
        const IMapaVectorial& v = *m->vectorial;
        for (int i = 0; i < v.Num_Paises(); ++i) {
            const DString* nombre = v.Pais(i);
            const DString* otro = v.Pais_Alternativo(i);
            if (!nombre) continue;
            if (*nombre == pais || (otro && *otro == pais)) {
                guarda(*nombre);
                return true;
            }
        }
    }
    TStringNomFitx fichero;
    TIndiceMapas* catalogo = Datos->mapSet.Catalogo();
    if (!catalogo || !catalogo->Pais_Por_Nombre(pais, fichero)) return false;
    if (!Abre_Fichero(fichero, 0, "", false, -1)) return false;
    guarda(pais);
    return true;
}

bool TVisor_QuorvGPSPocket::GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& destino) {
    const bool a = inicio.Lee_Str_wptg(Config_LeeString("Rutas", "Simulator_Starts", "").c_str());
    const bool b = destino.Lee_Str_wptg(Config_LeeString("Rutas", "Simulator_Ends", "").c_str());
    return a && b;
}
