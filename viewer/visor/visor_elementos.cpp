// Element commands and context menus: the operation every command on one element reaches (from the
// element's context menu, the list pages and the external-application channel), at the device level
// and then at the common one; the context menus of the map view and of the list pages; the action
// bound to a data field; a new route at the pointer; and the track edits a text answer completes.
//
// The sharing rows go on to the plain command dispatcher like any other id until sharing is
// connected.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/threads/comunicacion_gps.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/ficheros/registro_log_data.h"
#include "elements/contenedor/contenedor.h"
#include "elements/campos/val_campo.h"
#include "elements/colecciones/manager_tramos.h"
#include "elements/ficheros/registro_formatos.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/movil_moving_map.h"
#include "maps/mapa/mapa.h"
#include "settings/config/config.h"
#include "settings/menus/vector_comandas.h"
#include "viewer/visor/cachea_mapas.h"
#include "viewer/visor/visor_ficheros.h"
#include "settings/units/unidades.h"
#include "tracks/reduccion.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/online/comparte_track.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Message-box styles of the element commands.
constexpr int kSiNo = 4;
constexpr int kSiNoPregunta = 36;
constexpr int kMensaje = 4096;
// The two boxes below are kMensaje with one more bit each, 4096 + 16 and 4096 + 64; kErrorSimple
// is that 16 without the 4096.
constexpr int kError = 4112;
constexpr int kInformacion = 4160;
constexpr int kErrorSimple = 16;
constexpr int kSi = 6;
// The playback kind of an attachment the user asked for.
constexpr int kReproduccionElemento = 5;
// The attachment element type that the desktop's handler also opens after its playback.
constexpr int kTipoAdjuntoShell = 32;

// The option word that skips every confirmation.
bool Forzado(const char* texto) {
    // A plain substring search, so the word may stand anywhere among other options; a null text
    // counts as not forced and the confirmation is asked.
    return texto && std::strstr(texto, "/force=1");
}

// The leading integer of a text (0 when none), independent of the locale.
int Numero(const char* texto) {
    if (!texto) return 0;
    // Parsing stops at the first character that is no digit, so "12 km" gives 12 and "abc" gives
    // 0. Larger values are clamped, not wrapped: "3000000000" gives 2147483647. The lower bound is
    // -INT32_MAX, so the result can be negated without overflow.
    const int64_t v = std::strtoll(texto, nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : v < -INT32_MAX ? -INT32_MAX : static_cast<int>(v);
}

// Whether a text names a program or a library: ".exe" or ".dll" (any case) ending a word.
bool Nombra_Programa(const char* texto) {
    for (const char* p = texto; p && *p; ++p) {
        if (*p != '.') continue;
        const bool exe = strncasecmp(p + 1, "exe", 3) == 0, dll = strncasecmp(p + 1, "dll", 3) == 0;
        // p[4] is read once three letters after the dot have matched, so it is at worst the
        // terminating zero. "a.exe /x" is accepted at the blank; "a.exe.txt" is not, because the
        // character after "exe" is another dot and the later ".txt" does not match.
        const char fin = (exe || dll) ? p[4] : 'x';
        if ((exe || dll) && (fin == 0 || fin == ' ' || fin == '"' || fin == '\t')) return true;
    }
    return false;
}

DString Nombre_Comanda(TComandasQuorvGPS id) {
    DString t;
    NomComanda(id, t);
    return t;
}

DString Texto_Numero(int n) {
    DString t;
    t << n;
    return t;
}

// A map element's own map: the element itself, its map parent, or the map of an elevation model.
TMapa* Mapa_De(TDatos_QuorvGPS& hub, TElementoGPS* e) {
    // The elevation model is tried first and its own map wins. Otherwise the element found may be
    // a part of a map, and then the search climbs to the parent of type TOG_Mapa. The result can
    // be null, which the callers test.
    if (TMapa* r = hub.Busca_Relieve(e)) return r;
    TElementoGPS* m = hub.Busca_Mapa(e);
    if (!m) return nullptr;
    if (m->Tipo_Obj() == TOG_Mapa) return static_cast<TMapa*>(m);
    return static_cast<TMapa*>(m->GetPadreTipo(TOG_Mapa));
}

// The waypoint file an address search fills: the element's own, the waypoint list of its route,
// or the hub's default one.
TBalizasBase* Lista_Para_Busqueda(TDatos_QuorvGPS& hub, TElementoGPS* e) {
    // The order decides where a found address lands: a waypoint file wins over a route, and the
    // parent is tried last so that a child of a route leads to that route. The caller still tests
    // the result for null.
    if (TBalizas* b = hub.Busca_Fichero_Balizas(e)) return b;
    if (TRuta* r = hub.Busca_Ruta(e)) return r;
    if (e && e->GetPadre())
        if (TRuta* r = hub.Busca_Ruta(e->GetPadre())) return r;
    return hub.waypointFiles.GetBalizasActivas();
}

// A text input of the element commands through the viewer's Pide_Texto, pending on the code with the
// element; nothing is pending when the host has no text input. The code is set before the host is
// called: its answer may come back inside the call.
void Pide_Texto_Elemento(TVisor_QuorvGPS_Comun& v, int codigo, TElementoGPS* e, const char* seccion,
                         int linea, const char* inicial, int modo) {
    // The question pending until now is remembered, because the two fields hold one question at a
    // time and a dialog that does not open must not wipe it out.
    const int antes = v.DlgStat;
    TElementoGPS* const elem_antes = v.DlgElem;
    // The code selects the operation EndInputText runs on a confirmed text: 10 reduces a track's
    // points, 11 makes a route from a track, 34 assigns times, 53 makes a route from a waypoint or
    // a position, and 54 makes a one-point track.
    v.DlgStat = codigo;
    v.DlgElem = e;
    int abierto = 0;
    // idioma-lineas: DuvidAZI 5, DuvidAZI 256, DuvidAZI 346, Rutas 36, Vuelos 232
    if (v.Pide_Texto(Texto_Idioma(seccion, linea).c_str(), Titulo_Aplicacion().c_str(), inicial, abierto,
                     modo))
        return;
    // Reached when Pide_Texto returned false: no answer will come for the new code, so the earlier
    // pair goes back.
    v.DlgStat = antes;
    v.DlgElem = elem_antes;
}

// Follows a route, else a track, from its first point: the moving map is switched on when no
// position source runs (Navega_Ruta does that).
void Sigue_Elemento_Navegacion(TVisor_QuorvGPS_Comun& v, TTrackRutaBase* e) {
    if (e) v.Navega_Ruta(e, 0, true);
}

// The properties page of the selected point of a track, or of the segment that holds it; nothing
// when no point is selected.
void Propiedades_Punto_Track(TVisor_QuorvGPS_Comun& v, TVolGPS* t, bool segmento) {
    // The index is the viewer's selected point, not one derived from t, so it has to be checked
    // against this track; -1 stands for no selection.
    const int i = v.Subindice_Seleccionado[0];
    if (!t->Puntos.Existe(i)) return;
    v.Avisa_Properties(TManagerTramos::Prepara(t, i, segmento), 1);
    // EndProperties chooses its work by DlgStat. With the code cleared, an answer that arrives
    // later announces the changed data and runs none of the coded branches.
    v.DlgStat = 0;
}

// The device table; false for the ids it does not handle.
bool Comanda_Dispositivo(TVisor_QuorvGPSPocket& v, TComandasQuorvGPS id, TElementoGPS* e, int& r) {
    // The return value tells whether the id was taken here, while r carries the command's own
    // result, 1 for all the ids in this table. An id that returns true does not reach the common
    // level, even when its operation found nothing to act on.
    TDatos_QuorvGPS* hub = v.Datos;
    r = 1;
    switch (id) {
        case 354:
        case 851:
        case 757:
        case 870:
            // These four ids are taken without any action, which also keeps them from the common
            // table and from the plain dispatcher.
            return true;
        case 390: {
            TMapa* m = hub ? Mapa_De(*hub, e) : nullptr;
            TCallbacksHost* h = CallbacksEngine();
            if (m && h) {
                DString titulo;
                NomComanda(id, titulo);
                // Static, so the pointer handed to the host stays valid after this function has
                // returned and the list is still open.
                static const TTipoObjetoGPS tipos[] = {TOG_Ninguno};
                h->Listas(m, 128, tipos, 2, titulo.c_str());
            }
            return true;
        }
        // Starts an address search whose result becomes a waypoint. The destination list is
        // settled now and kept in DlgElem; EndAskGeoCode finishes code 41 by passing it to
        // Nueva_Baliza_GeoCode.
        case 408:
        case 856: {
            if (!hub) return true;
            TBalizasBase* lista = Lista_Para_Busqueda(*hub, e);
            TCallbacksHost* h = CallbacksEngine();
            // Tested before the code is set: without an address dialog no answer would ever clear
            // a pending 41.
            if (!lista || !h || !h->Hay_Ask_GeoCode()) return true;
            v.DlgStat = 41;
            v.DlgElem = lista;
            // idioma-lineas: Rutas 42
            h->Ask_GeoCode(Texto_Idioma("Rutas", 42).c_str(), 4, "");
            return true;
        }
        // Hands a waypoint to the selected element's Click_Edit. The waypoint is the one of the
        // command's element or, failing that, the one highlighted in the view.
        case 456: {
            TBaliza* b = hub ? hub->Busca_Baliza(e) : nullptr;
            if (!b && v.Elemento_Resaltado && v.Elemento_Resaltado->Tipo_Obj() == TOG_Baliza)
                b = static_cast<TBaliza*>(v.Elemento_Resaltado);
            TElementoGPS* sel = hub ? hub->currentElement : nullptr;
            if (!b || !sel) return true;
            TPuntoCoord vacia;
            // The selected index travels in the low 32 bits with the high half zero, hence the
            // unsigned cast: -1 becomes 0x00000000FFFFFFFF and not a 64-bit -1. After the call the
            // low half is read back as signed, so 0xFFFFFFFF is -1 again.
            int64_t par = static_cast<uint32_t>(v.Subindice_Seleccionado[0]);
            DString mensaje;
            sel->Click_Edit(vacia, par, b, mensaje, 0);
            v.Subindice_Seleccionado[0] = static_cast<int32_t>(par & 0xffffffff);
            v.Solicita_Repintado(nullptr);
            // hub needs no test here, since sel came from it and is not null.
            if (!mensaje.IsEmpty()) hub->MessageBox(mensaje.c_str(), Titulo_Aplicacion().c_str(), kMensaje);
            return true;
        }
        // Removes elevation models alone; for any other element the command is taken and nothing
        // happens.
        case 650:
            if (hub && hub->Busca_Relieve(e)) v.Elimina_Objeto(e, 0);
            return true;
        case 653:
            v.Propiedades_Elemento(e);
            return true;
        case 762: {
            TVolGPS* t = hub ? hub->Busca_Track(e) : nullptr;
            if (!t) return true;
            v.SetEstado(ESTADO_EDITA_PUNTOS);
            v.Selecciona_Elemento(t);
            // Written after Selecciona_Elemento so that this is the value that stays. Editing goes
            // on from the end of the track: with 20 points the index is 19, and an empty track
            // gives -1, no point.
            v.Subindice_Seleccionado[0] = t->Puntos.Num_Elem() - 1;
            v.Solicita_Repintado(nullptr);
            return true;
        }
        case 868:
            // idioma-lineas: DuvidAZI 256
            Pide_Texto_Elemento(v, 53, e, SECCION_DUVIDAZI, 256, "", 0);
            return true;
        case 2214:
            // idioma-lineas: DuvidAZI 346
            Pide_Texto_Elemento(v, 54, e, SECCION_DUVIDAZI, 346, "", 0);
            return true;
        // A route is looked for before a track. The path is recalculated before it is followed
        // from index 0, the same order EndLists uses for a path chosen in its list.
        case 853: {
            TTrackRutaBase* x = hub ? static_cast<TTrackRutaBase*>(hub->Busca_Ruta(e)) : nullptr;
            if (!x && hub) x = hub->Busca_Track(e);
            if (!x) return true;
            x->Recalcula();
            Sigue_Elemento_Navegacion(v, x);
            return true;
        }
        case 760: {
            TVolGPS* t = hub ? hub->Busca_Track(e) : nullptr;
            if (t) Propiedades_Punto_Track(v, t, false);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// ---- the two dispatch levels ------------------------------------------------------------------

int TVisor_QuorvGPSPocket::Ejecuta_Comanda_Elemento(TComandasQuorvGPS id, TElementoGPS* e, int argumento,
                                                    const char* texto, int extra) {
    // The device table has the first say and the common level gets what it declines. Whatever
    // level ran the command, its state is then read for the log.
    try {
        int r = 1;
        if (!Comanda_Dispositivo(*this, id, e, r))
            r = TVisor_QuorvGPS_Comun::Ejecuta_Comanda_Elemento(id, e, argumento, texto, extra);
        int estilo = 0, marcada = 0;
        uint8_t visible = 0, activa = 0;
        // Asked after the command has run, so the log receives the state it left behind. Commands
        // for which estilo stays 0 are not logged.
        Estado_Comanda(id, estilo, marcada, visible, activa, texto);
        if (estilo != 0)
            if (TRegistroLogData* l = RegistroLogData()) l->Registra_F(marcada != 0, id, false);
        return r;
    } catch (...) {
        // The id goes to the log and the exception is thrown on, so the caller still sees the
        // failure.
        DString linea("UEx: ECO-");
        linea << static_cast<int>(id) << "\n";
        RegistraComun(linea.c_str(), true);
        throw;
    }
}

int TVisor_QuorvGPS_Comun::Ejecuta_Comanda_Elemento(TComandasQuorvGPS id, TElementoGPS* e, int argumento,
                                                    const char* texto, int extra) {
    // Without an element or without the hub the command is handled as a plain one. Below this line
    // both e and Datos are known not to be null.
    if (!e || !Datos) return Ejecuta_Comanda(id, argumento, texto, extra);
    TDatos_QuorvGPS& hub = *Datos;
    TControlFlota& flota = hub.fleet;
    switch (id) {
        case 285:
        case 375:
        case 654:
        case 2622:
            // Taken without action; falling through to the default would send these ids to the
            // plain dispatcher.
            return 1;
        case 123:
        case 157:
            Zoom_A_Elemento(e, -1.0f, 100.0f, false);
            return 1;
        case 151:
        case 282:
        case 451:
        case 1251:
        case 751:
            Propiedades_Elemento(e);
            return 1;
        // Makes a vehicle the current one, the selected element and the one followed. A
        // dynamic_cast of a null pointer gives null, so an element without a vehicle and a vehicle
        // of another kind leave by the same return.
        case 280: {
            auto* m = dynamic_cast<TDatosMovilMovingMap*>(hub.Busca_Movil(e));
            if (!m) return 1;
            // Has to be read before Selecciona_Movil changes the answer. The view jumps when the
            // vehicle really changed; choosing the current one again leaves the view where the
            // user put it.
            const bool era_actual = flota.Movil_Actual() == m;
            flota.Selecciona_Movil(m);
            hub.currentElement = m;
            Elemento_Seguido = m;
            if (!era_actual) {
                TPuntoCoord p;
                m->Ultimo(p);
                // A vehicle with no position yet does not move the view. The present scale is
                // passed back in, so centring does not zoom.
                if (p.Rellenado()) Dc->Centra_En_Coord_Escala(p, Dc->Get_Escala());
            }
            Solicita_Repintado(nullptr);
            return 1;
        }
        case 281: {
            auto* m = dynamic_cast<TDatosMovilMovingMap*>(hub.Busca_Movil(e));
            if (!m) return 1;
            // The viewer's two pointers to the vehicle are dropped before it is removed; otherwise
            // they would go on pointing at it during the repaint.
            if (Elemento_Seguido == m) Elemento_Seguido = nullptr;
            if (hub.currentElement == m) hub.currentElement = nullptr;
            flota.Elimina_Movil(m);
            ActuChecks();
            Solicita_Repintado(nullptr);
            return 1;
        }
        case 286: {
            auto* m = dynamic_cast<TDatosMovilMovingMap*>(hub.Busca_Movil(e));
            if (!m) return 1;
            // The waypoint is made on first use and kept by the vehicle. Later commands move the
            // same one to the vehicle's last position and then navigate to it.
            if (!m->positionWaypoint) m->positionWaypoint = new TBaliza(m);
            TPuntoCoord p;
            m->Ultimo(p);
            m->positionWaypoint->Desplaza_a(p, 0);
            flota.Navega_A_Baliza(static_cast<TBaliza*>(m->positionWaypoint));
            return 1;
        }
        case 288: {
            TPuntoCoord c;
            // Navigates to the place last pressed on the map. When that screen point has no
            // coordinate the command ends, and Geocode_Puntero keeps its former content.
            if (!Pantalla_A_Coord(Pos_Pulsado, c)) return 1;
            Geocode_Puntero.posicion = c;
            Geocode_Puntero.tipo_geocode = 10;
            // The common viewer does not itself declare the engine interface, so it is asked for
            // at run time; a viewer without it skips the navigation.
            if (auto* ve = dynamic_cast<IVisorEngine*>(this)) ve->Moving_Map_Goto_Geocode(Geocode_Puntero);
            return 1;
        }
        case 353: {
            TMapa* m = Mapa_De(hub, e);
            // With no map behind the element, the map under the focus point at the present scale
            // is taken instead.
            if (!m) {
                TPuntoCoord foco;
                if (Pantalla_A_Coord(Pos_Foco, foco))
                    m = hub.mapSet.Busca_Mapa_En_Punto(foco, Dc->Get_Escala(), 0, nullptr, nullptr);
            }
            if (!m) return 1;
            // For a map that was opened automatically the exclusion mark is toggled and the
            // catalogue is told by file name. This comes before Cierra_Elemento, since m is not to
            // be used once it has been closed.
            if (m->abierto_automatico) {
                m->excluido = !m->excluido;
                if (hub.catalogue) hub.catalogue->Excluye_Mapa(m->nombre);
            }
            Cierra_Elemento(m);
            return 1;
        }
        case 355: {
            TMapa* m = Mapa_De(hub, e);
            if (!m) return 1;
            // The view is saved before the active map changes, as Vista_Tras_Mapas needs the view
            // from before the change.
            TVistaGuardada vista;
            Guarda_Vista(vista);
            hub.mapSet.Pon_Mapa_Activo(m);
            Vista_Tras_Mapas(true, vista);
            return 1;
        }
        case 357:
        case 358: {
            TMapa* m = Mapa_De(hub, e);
            if (!m) return 1;
            // The lock is held to the end of the case, Zoom_Todo included. It is recursive, so the
            // same thread may take it again further in.
            const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
            VectorP<TMapa>& orden = hub.mapSet.Orden();
            const int i = orden.Indice(m);
            // The old entry goes first, so that 357 moves the map instead of listing it twice. An
            // index of -1 means that the map had no entry, and there is nothing to take out.
            if (i >= 0) orden.Elimina_Pos(i);
            if (id == 357) orden.Inserta(m);
            Zoom_Todo(false, m);
            return 1;
        }
        case 361: {
            // A copy of the name, so that the steps after the opening do not depend on e still
            // being there.
            const TStringNomFitx fichero = e->nombre;
            Abre_Fichero(fichero, 0, "", true, -1);
            if (TConfig* c = Config()) c->Recent.Nuevo_Archivo(fichero.nom_total());
            return 1;
        }
        case 368: {
            TMapa* m = Mapa_De(hub, e);
            DString error;
            if (m) m->Lee_Contenido(error, nullptr, "", 0);
            return 1;
        }
        case 409: {
            TBalizas* b = hub.Busca_Fichero_Balizas(e);
            if (!b) return 1;
            // A missing text gives criterion 0.
            const int criterio = Numero(texto);
            TCallbacksHost* h = CallbacksEngine();
            // Sorting by distance needs a reference place, so the user is asked for one. Code 51
            // makes EndAskGeoCode finish the sort through Ordena_Balizas_GeoCode. With no address
            // dialog the sort goes on below with the centre of the view.
            if (criterio == kCampoDistanciaPosicion && h && h->Hay_Ask_GeoCode()) {
                DlgStat = 51;
                DlgElem = b;
                // idioma-lineas: Rutas 42
                h->Ask_GeoCode(Texto_Idioma("Rutas", 42).c_str(), 4, "");
                return 1;
            }
            TPuntoCoord centro;
            // Stays null when the view has no centre to give, and Ordena_Balizas is then called
            // without a reference point.
            TPuntoCoord* desde = nullptr;
            float escala = 0;
            if (Dc->Centro_Vista(centro, escala)) desde = &centro;
            b->Ordena_Balizas(criterio, 1, desde);
            Zoom_Todo(false, b);
            return 1;
        }
        case 418: {
            TBalizas* b = hub.Busca_Fichero_Balizas(e);
            if (!b) return 1;
            hub.waypointFiles.activo = b;
            hub.Avisa_Datos_Modificados(&hub.waypointFiles, 0);
            return 1;
        }
        case 452: {
            TBaliza* w = hub.Busca_Baliza(e);
            // The command may come with a route instead of a waypoint; the route's selected point
            // is then meant, provided the index lies between 0 and the count minus one.
            if (!w)
                if (TRuta* r = hub.Busca_Ruta(e)) {
                    const int i = Subindice_Seleccionado[0];
                    if (i >= 0 && i < r->Num_Balizas()) w = r->GetBaliza(i);
                }
            if (!w) return 1;
            if (!Forzado(texto)) {
                // idioma-lineas: Balizas 3
                const DString pregunta = Formatea_Texto(Texto_Idioma("Balizas", 3).c_str(),
                                                        {w->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()});
                if (hub.MessageBox(pregunta.c_str(), Titulo_Aplicacion().c_str(), kSiNo) != kSi) return 1;
            }
            // The last alarm may be this very waypoint, so the pointer is cleared before the
            // deletion; EndProperties does the same when a new waypoint is refused.
            if (Ultima_Alarma == w) Ultima_Alarma = nullptr;
            // The parent is read now because w cannot be asked once it has been deleted.
            TElementoGPS* fichero = w->GetPadre();
            // The lists and the sheets showing the waypoint learn that it went.
            if (Elimina_Objeto(w, 0) && fichero) hub.Avisa_Datos_Modificados(fichero, 0);
            return 1;
        }
        case 453: {
            if (e->Tipo_Obj() != TOG_Baliza) return 1;
            auto* w = static_cast<TBaliza*>(e);
            // The hub may not hold this waypoint. It is then entered in the history, and the
            // navigation goes to the history's entry, which does not depend on how long e lives.
            TBaliza* destino = hub.Busca_Baliza(w);
            if (!destino) {
                TGeoCode g;
                g.posicion = w->coord;
                g.nombre_baliza = w->GetSubString(TBaliza::TEXTO_NOMBRE);
                flota.Anyade_Historico(g);
                destino = flota.Ultimo_Historico();
                if (!destino) return 1;
                // The TGeoCode above was given just the position and the name, so the description
                // is carried over separately.
                destino->SetSubString(TBaliza::TEXTO_DESCRIPCION,
                                      w->GetSubString(TBaliza::TEXTO_DESCRIPCION));
            }
            if (auto* ve = dynamic_cast<IVisorEngine*>(this)) ve->Moving_Map_Goto_Waypoint(*destino);
            if (TCallbacksHost* h = CallbacksEngine()) h->Close_Page(-1);
            return 1;
        }
        // The last argument tells Envia_Receptor what to look for: 0 a waypoint file or a single
        // waypoint, 1 a track, 2 a route. Its result is not passed on; the command gives 1 either
        // way.
        case 454:
            Envia_Receptor(e, 0);
            return 1;
        case 756:
            Envia_Receptor(e, 1);
            return 1;
        case 855:
            Envia_Receptor(e, 2);
            return 1;
        case 461:
        case 850:
            Edita_Puntos_Elemento(e);
            return 1;
        case 580: {
            TFicherosElementos* f = FicherosElementos();
            // The mail takes the file by its name, so unsaved changes have to reach the disk
            // first. If that save fails nothing is sent, rather than an outdated file.
            if (e->Modificado() && f && !f->Guarda_Elemento(*e)) return 1;
            hub.Envia_Fichero_Email(e->nombre);
            return 1;
        }
        case 583: {
            TBaliza* w = hub.Busca_Baliza(e);
            if (!w) return 1;
            const DString enlace(w->GetSubString(TBaliza::TEXTO_LINK).c_str());
            if (enlace.IsEmpty()) return 1;
            const TStringNomFitx fichero(enlace);
            // A link that names a program or a library goes to the opener, which refuses it.
            if (Tipo_Fichero_Por_Extension(fichero, -1, -1) < 0 && !Nombra_Programa(enlace.c_str()))
                Abre_Fichero_Web(enlace.c_str());
            else
                Abre_Fichero(fichero, 0, "", true, -1);
            return 1;
        }
        case 597:
            e->Load();
            Zoom_Todo(false, e);
            return 1;
        case 768: {
            // The track comes from the selection and not from e, because the point index used for
            // the split belongs to the selected element.
            TVolGPS* t = hub.Busca_Track(hub.currentElement);
            if (!t || !t->Pregunta_Firma_Editable(true)) return 1;
            t->Divide_Tramo(Subindice_Seleccionado[0]);
            Zoom_Todo(false, t);
            Solicita_Repintado(nullptr);
            return 1;
        }
        case 769: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t || t->Tipo_Obj() == TOG_Tipo17) return 1;
            // idioma-lineas: Vuelos 215
            if (!Forzado(texto) && hub.MessageBox(Texto_Idioma("Vuelos", 215).c_str(),
                                                  Titulo_Aplicacion().c_str(), kSiNoPregunta) != kSi)
                return 1;
            // When the track is the one an active vehicle is recording, the fleet removes its
            // current segment. Any other track loses the segment at the selected index.
            if (flota.Hay_Movil_Activo() && flota.Indice_Movil_De_Track(t) >= 0)
                flota.Borra_Tramo_Actual();
            else
                t->Borra_Tramo(Subindice_Seleccionado[0]);
            Zoom_Todo(false, t);
            return 1;
        }
        case 754: {
            TVolGPS* t = hub.Busca_Track(e);
            // idioma-lineas: Rutas 36
            if (t) Pide_Texto_Elemento(*this, 11, t, "Rutas", 36, "10", 2);
            return 1;
        }
        case 854: {
            TRuta* r = hub.Busca_Ruta(e);
            if (!r) return 1;
            r->Invierte();
            hub.Avisa_Datos_Modificados(r, 0);
            Solicita_Repintado(nullptr);
            return 1;
        }
        case 861: {
            TRuta* r = hub.Busca_Ruta(e);
            if (!r) return 1;
            auto* t = new TVolGPS(&hub.tracks);
            // The track gets its name from the route and its place from the route's folder:
            // "Lago.rte" gives "Track from Lago.trk" beside it.
            DString nombre("Track from ");
            nombre << r->nombre.nom_fitx_sinext() << ".trk";
            TStringNomFitx fichero;
            fichero.Set_Path_y_Fitx(r->nombre.Obten_Carpeta().nom_total(), nombre.c_str());
            t->nombre = fichero;
            hub.Ruta_A_Track(*r, *t);
            // The hub takes the track over when the addition succeeds. On failure it still belongs
            // to this code and must be deleted here.
            if (!hub.Anyade_Objeto(t)) {
                delete t;
                return 1;
            }
            t->TeModifique(nullptr);
            t->Set_Flag(bNuevo, true);
            Zoom_Todo(false, t);
            return 1;
        }
        case 1609:
            Borra_Punto_Seleccionado();
            return 1;
        case 2001: {
            auto* adjunto = dynamic_cast<TFitxCont*>(e);
            TContenedor* cont = adjunto ? adjunto->propietario : nullptr;
            // One test covers three cases: the element is no attachment, it has no container, or
            // the container does not list it. Each leaves i at -1.
            const int i = cont ? cont->adjuntos.Indice(adjunto) : -1;
            if (i < 0) return 1;
            // The owner is read before anything is removed, since it is still needed after the
            // container may have gone.
            TElementoGPS* duenyo = cont->GetPadre();
            cont->adjuntos.Elimina(i);
            // An empty container is of no use to a track point, so the point that refers to it
            // lets it go. The loop stops at that point: the comparison needs cont, which must not
            // be relied on after Borra_Contenedor.
            if (cont->adjuntos.Num_Elem() == 0)
                if (TVolGPS* t = hub.Busca_Track(duenyo))
                    for (int k = 0; k < t->Puntos.Num_Elem(); ++k)
                        if (t->Puntos.Existe(k) && t->Puntos[k].contenedor == cont) {
                            t->Puntos[k].Borra_Contenedor();
                            break;
                        }
            if (duenyo) duenyo->TeModifique(nullptr);
            Zoom_Todo(false, duenyo);
            return 1;
        }
        case 2202:
        case 2624: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t) return 1;
            DString mensaje;
            const bool alguna = hub.Pon_Alturas_Track(t, 0, mensaje, true);
            // The message is shown in both cases; alguna decides just whether it looks like
            // information or an error.
            hub.MessageBox(mensaje.c_str(), Titulo_Aplicacion().c_str(), alguna ? kInformacion : kError);
            return 1;
        }
        case 2206: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t || !t->Pregunta_Firma_Editable(true)) return 1;
            t->Recorta_Parado(false);
            Zoom_Todo(false, t);
            // idioma-lineas: Vuelos 120
            hub.MessageBox(Texto_Idioma("Vuelos", 120).c_str(), Titulo_Aplicacion().c_str(), kInformacion);
            return 1;
        }
        case 2207: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t || !t->Pregunta_Firma_Editable(true)) return 1;
            // idioma-lineas: Vuelos 232
            Pide_Texto_Elemento(*this, 10, t, "Vuelos", 232, Texto_Numero(t->Puntos.Num_Elem()).c_str(), 0);
            return 1;
        }
        case 2208: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t) return 1;
            // idioma-lineas: Vuelos 223
            if (!t->Sin_Tiempos() && t->Duracion().segundos > 1.0 &&
                hub.MessageBox(Texto_Idioma("Vuelos", 223).c_str(), Titulo_Aplicacion().c_str(), kSiNo) !=
                    kSi)
                return 1;
            if (!t->Pregunta_Firma_Editable(true)) return 1;
            // idioma-lineas: DuvidAZI 5
            Pide_Texto_Elemento(*this, 34, t, SECCION_DUVIDAZI, 5, Texto_Numero(t->Puntos.Num_Elem()).c_str(),
                                1);
            return 1;
        }
        case 2209: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t) return 1;
            t->Limpia_Aberrantes();
            Zoom_Todo(false, t);
            return 1;
        }
        case 2215: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t) return 1;
            t->Invierte();
            Zoom_Todo(false, t);
            return 1;
        }
        case 2601:
        case 2602: {
            TElementoGPS* padre = e->GetPadre();
            // Child order changes by one place, -1 or 1. The refresh follows a move that took
            // place; an element without a parent or one that could not move leaves the view alone.
            if (padre && padre->Desplaza_Orden_hijo(e, id == 2601 ? -1 : 1)) Zoom_Todo(true, e);
            return 1;
        }
        case 2621: {
            // idioma-lineas: Menu 545
            if (hub.MessageBox(Texto_Idioma("Menu", 545).c_str(), Titulo_Aplicacion().c_str(), kSiNo) != kSi)
                return 1;
            // The name is saved and put back, so that the emptied element stays tied to its file
            // whatever Vacia does to its fields.
            const TStringNomFitx fichero = e->nombre;
            e->Vacia();
            e->nombre = fichero;
            Zoom_Todo(true, e);
            return 1;
        }
        case 150:
            Reproduce_Adjunto_Seleccion(e, texto);
            return 1;
        case 2000: {
            auto* adjunto = dynamic_cast<TFitxCont*>(e);
            TContenedor* cont = adjunto ? adjunto->propietario : nullptr;
            // The index, not the pointer, tells the player which attachment of the container is
            // meant, so an attachment its container does not list is not played.
            const int i = cont ? cont->adjuntos.Indice(adjunto) : -1;
            if (i < 0) return 1;
            DString mensaje;
            Reproduce_Con_Reproductor(*this, cont, kReproduccionElemento, &mensaje, i);
            if (e->Tipo_Obj() == kTipoAdjuntoShell) Abre_Con_Shell(adjunto->nombre, "");
            return 1;
        }
        case 374:
        case 581:
        case 860:
            Guarda_Archivo(e, false);
            return 1;
        case 582:
            Guarda_Archivo_Como(e, false);
            return 1;
        case 866: {
            TRuta* r = hub.Busca_Ruta(e);
            if (!r) return 1;
            r->origen_ozi = 0;
            Guarda_Archivo_Como(r, false);
            return 1;
        }
        case 752:
        case 753: {
            TVolGPS* t = hub.Busca_Track(e);
            if (!t) return 1;
            if (id == 752)
                Guarda_Archivo(t, false);
            else
                Guarda_Archivo_Como(t, false);
            return 1;
        }
        case 598:
            Borra_Fichero_Disco(e, texto);
            return 1;
        case 599:
            Renombra_Elemento(e, texto);
            return 1;
        case 2617:
            Borra_Elemento(e, texto);
            return 1;
        case 750: {
            TVolGPS* t = hub.Busca_Track(e);
            if (t) Cierra_Elemento(t);
            return 1;
        }
        case 852:
        case 2604:
            Cierra_Elemento(e);
            return 1;
        case 786: {
            TVolGPS* propio = hub.Busca_Track(e);
            VectorP<TElementoGPS> otros(hub.tracks.Num_Vuelos() + 1, 4, false);
            // The tracks are collected first and closed afterwards, because closing them during
            // the walk would shift the indexes of hub.tracks. When e has no track, propio is null
            // and all the tracks are collected.
            for (int i = 0; i < hub.tracks.Num_Vuelos(); ++i)
                if (TVolGPS* t = hub.tracks.Vuelo(i); t && t != propio) otros.Inserta(t);
            Cierra_Elementos(otros);
            return 1;
        }
        case 788:
            Guarda_Subtrack(e);
            return 1;
        case 2609:
            // A path in the text wins over the element's own file.
            Show_File_Explorer(texto && *texto ? TStringNomFitx(texto) : e->nombre);
            return 1;
        // Starts the playback of a track, 758 from its beginning and 761 from the selected point.
        // The index belongs to the selection, so 761 takes its track from currentElement and
        // ignores e.
        case 758:
        case 761: {
            TVolGPS* t = id == 758 ? hub.Busca_Track(e) : hub.Busca_Track(hub.currentElement);
            const int punto = Subindice_Seleccionado[0];
            // One point gives nothing to play. 761 also needs an existing selected point, while
            // 758 does not look at the index.
            if (!t || t->Puntos.Num_Elem() <= 1 || (id == 761 && (punto < 0 || !t->Puntos.Existe(punto))))
                return 1;
            // The playback clock is set from the track's own times, so a track without them is
            // refused with a message.
            if (t->Sin_Tiempos()) {
                // idioma-lineas: MovingMap 233
                hub.MessageBox(Texto_Idioma("MovingMap", 233).c_str(), Titulo_Aplicacion().c_str(), kError);
                return 1;
            }
            // The clock is set before animElement and before the start, so that the playback
            // begins at the right instant.
            if (id == 758)
                t->Tiempo_Inicio(hub.animClock);
            else
                t->Tiempo_UTC_Vertice(hub.animClock, punto);
            hub.animElement = t;
            Arranca_Reproduccion();
            // A track of two points is played but not followed: the navigation needs three or
            // more.
            const bool tres = t->Puntos.Num_Elem() >= 3;
            if (id == 758) {
                Cierra_Pagina(-1);
                // The first animation step is made at once instead of waiting for the next tick,
                // and before the navigation starts.
                if (tres)
                    if (auto* p = dynamic_cast<TVisor_QuorvGPSPocket*>(this)) {
                        uint8_t repinta = 0;
                        p->Paso_Animacion_Visor(0, repinta);
                    }
                if (tres) Sigue_Elemento_Navegacion(*this, t);
            } else {
                TConfig* c = Config();
                // From a selected point the track is followed just when OffRoadOnRoadMode is 0;
                // from the beginning, the case above, the mode does not matter.
                if (tres && c && c->OffRoadOnRoadMode.GetValor() == 0) Sigue_Elemento_Navegacion(*this, t);
            }
            return 1;
        }
        case 780:
            Envios_Online->Comparte_Track(e, texto);
            return 1;
        case kComandaEnviaDropbox:
            Envios_Online->Envia_Dropbox(e, texto);
            return 1;
        case 767: {
            TVolGPS* t = hub.Busca_Track(e);
            if (t) Propiedades_Punto_Track(*this, t, true);
            return 1;
        }
        case 403:
        case 406:
        case 407:
            // Unlike most commands here, the result is the one of the called function and not a
            // fixed 1.
            return Comanda_Fichero_Balizas(*this, id, e);
        case 153: {
            auto peticion = std::make_unique<TPeticionCacheaMapas>();
            DString resultado;
            // When the preparation fails, the unique_ptr frees the request at the end of the case
            // and resultado holds the text to show.
            bool ok = Prepara_Cachea_Mapas(*this, e, *peticion, resultado);
            if (ok) {
                // The runner owns the request: a worker the user gave up on still reads it.
                const DString nombre = Nombre_Comanda(id), titulo = Titulo_Aplicacion();
                TDatosProcesoLento p;
                p.operacion = &Cachea_Mapas_Remotos;
                // get() must come before release() on the next line, which leaves the unique_ptr
                // empty. Both fields end up pointing at the same request.
                p.user = peticion.get();
                p.objeto = peticion.release();
                // The process receives bare character pointers, so both texts are named locals
                // that outlive the call; temporaries would already be gone.
                p.mensaje = nombre.c_str();
                p.caption = titulo.c_str();
                ok = Proceso_Lento(p);
                resultado = p.resultado;
            }
            // The failure's text is the user's only answer: the slow operation shows none itself.
            if (!ok && !resultado.IsEmpty())
                hub.MessageBox(resultado.c_str(), Titulo_Aplicacion().c_str(), kErrorSimple);
            return 1;
        }
        default:
            // An id without an element operation is run as a plain command, with the same
            // argument, text and extra value but without the element.
            return Ejecuta_Comanda(id, argumento, texto, extra);
    }
}

// ---- context menus ----------------------------------------------------------------------------

namespace {

// Context-menu flag bits.
constexpr EFlagsContextMenuElemGPS kSoloElemento = 0x02;
// In this code it withholds row 329 from a menu without an element; it is also passed on to the
// element's SetMenuPopup.
constexpr EFlagsContextMenuElemGPS kFormaLista = 0x04;
constexpr EFlagsContextMenuElemGPS kMenuVacio = 0x10;
// Drops the position part, as kSoloElemento does, but leaves in place the rows the device viewer
// adds while points are being edited.
constexpr EFlagsContextMenuElemGPS kSinPosicion = 0x80;

bool Con_Parte_Posicion(TElementoGPS* e) {
    // A menu opened where there is no element still concerns a position, so null counts as yes.
    if (!e) return true;
    switch (e->Tipo_Obj()) {
        case TOG_Baliza:
        case TOG_Track:
        case TOG_Ruta:
        case TOG_Mapa:
        case TOG_Relieve:
            return true;
        default:
            return false;
    }
}

bool Es_Mapa_O_Relieve(TElementoGPS* e) {
    return e && (e->Tipo_Obj() == TOG_Mapa || e->Tipo_Obj() == TOG_Relieve);
}

// The position sub-menu's title: the long form of the language's word for the position, then "..".
DString Titulo_Posicion() {
    DString t = Texto_Idioma(SECCION_DUVIDAZI, 21);
    // The stored word may hold a long and a short form parted by a bar: "Position|Pos" gives
    // "Position..". Without a bar the whole word is used.
    const int p = t.strchr('|');
    if (p >= 0) t = t.SubString(0, p);
    t << "..";
    return t;
}

}  // namespace

void TVisor_QuorvGPS_Comun::Menu_Contextual(TVectorComandas& menu, EFlagsContextMenuElemGPS flags,
                                            TElementoGPS* e) {
    menu.Vacia();
    // Either flag is enough to leave out the position part.
    const bool posicion = !(flags & kSoloElemento) && !(flags & kSinPosicion);
    // With no map view there is no position to offer, and the menu stays empty. A menu without the
    // position part does not depend on the view.
    if (posicion && Vista_Vacia()) return;
    if (posicion) {
        if (Con_Parte_Posicion(e)) {
            auto* sub = new TVectorComandas;
            const bool sin_simbolo =
                e && e->Tipo_Obj() == TOG_Baliza && !static_cast<TBaliza*>(e)->EsSimboloNavionics(false);
            // Row 450 is left out for one case, a waypoint whose EsSimboloNavionics test is false;
            // other elements, and no element, get it.
            if (!sin_simbolo) sub->Anyade_Comanda(450);
            sub->Anyade_Comanda(868);
            sub->Anyade_Comanda(2214);
            sub->Anyade_Comanda(1101);
            // The sub-menu made above is handed to the menu here and is not freed by this method.
            menu.Anyade_Popup(Titulo_Posicion().c_str(), sub, -1);
        }
        menu.Anyade_Comanda(10);
        menu.Anyade_Comanda(805);
        if (Es_Mapa_O_Relieve(e)) {
            menu.Anyade_Comanda(235);
            menu.Anyade_Comanda(288);
        }
        menu.Anyade_Comanda(10);
    }
    if (e) {
        // The selected index belongs to the current selection. For any other element -1 is passed,
        // so that its menu does not refer to a point of something else.
        const bool seleccionado = Datos && Datos->currentElement == e;
        e->SetMenuPopup(menu, flags, seleccionado ? Subindice_Seleccionado[0] : -1);
    } else if (posicion && !(flags & kFormaLista)) {
        menu.Anyade_Comanda(329);
    }
}

void TVisor_QuorvGPSPocket::Menu_Contextual(TVectorComandas& menu, EFlagsContextMenuElemGPS flags,
                                            TElementoGPS* e) {
    menu.Vacia();
    // An element the viewer no longer knows gets an empty menu. Beyond this check e is not used:
    // the rows are built for the hub's current selection.
    if (e && !Elemento_Conocido(e, 0)) return;
    // A menu ends a drag in progress, so the map does not go on following the pointer under it.
    if (Dc_Pocket.Arrastre_En_Curso()) Dc_Pocket.Arrastrando = false;
    if (flags & kMenuVacio) return;
    TElementoGPS* sel = Datos ? Datos->currentElement : nullptr;
    TVisor_QuorvGPS_Comun::Menu_Contextual(menu, flags, sel);
    // The extra rows need point editing, a selected element and a highlighted one, and a menu that
    // is not limited to the element's own rows.
    if (Estado != ESTADO_EDITA_PUNTOS || !sel || !Elemento_Resaltado || (flags & kSoloElemento)) return;
    // Row 805 may already stand further down, so it is taken out and put back at position 0, with
    // 1609 behind it at position 1.
    menu.Elimina_Comanda(805);
    menu.Anyade_Comanda(805, false, nullptr, nullptr, nullptr, 0);
    menu.Anyade_Comanda(1609, false, nullptr, nullptr, nullptr, 1);
    TElementoGPS* padre = Elemento_Resaltado->GetPadre();
    // Offered when a route is being edited and the highlighted waypoint belongs to something other
    // than a route. Command 456 then passes that waypoint to the route's Click_Edit.
    if (Elemento_Resaltado->Tipo_Obj() == TOG_Baliza && sel->Tipo_Obj() == TOG_Ruta && padre &&
        padre->Tipo_Obj() != TOG_Ruta)
        menu.Anyade_Comanda(456);
}

void TVisor_QuorvGPSPocket::Get_Context_Menu_List(int tipo, TElementoGPS* e, TVectorComandas& menu) {
    // Adds the element's own rows without a position part or a selected point. The kinds below
    // call it at different moments, which fixes where these rows stand among the others; with no
    // element it adds nothing.
    auto propios = [&]() {
        if (e) e->SetMenuPopup(menu, kSoloElemento, -1);
    };
    // The menu is not emptied here, unlike in Menu_Contextual: the rows are added to what the
    // caller passed in.
    switch (tipo) {
        case 0:
            if (!Es_Mapa_O_Relieve(e)) return;
            propios();
            menu.Anyade_Comanda(340);
            return;
        case 1:
            propios();
            menu.Anyade_Comanda_norep(709);
            menu.Anyade_Comanda_norep(701);
            return;
        case 2:
            menu.Anyade_Comanda(402);
            menu.Anyade_Comanda(408);
            menu.Anyade_Comanda(10);
            propios();
            menu.Anyade_Comanda_norep(123);
            menu.Anyade_Comanda(10);
            menu.Anyade_Comanda(406);
            menu.Anyade_Comanda(407);
            menu.Anyade_Comanda(403);
            return;
        case 3:
            menu.Anyade_Comanda(803);
            menu.Anyade_Comanda(801);
            menu.Anyade_Comanda(10);
            propios();
            menu.Anyade_Comanda(123);
            return;
        default:
            propios();
            return;
    }
}

// ---- the field action, the new route at the pointer and the shared steps ------------------------

bool TVisor_QuorvGPS_Comun::Accion_Elemento(TElementoGPS* e, int accion) {
    // False tells the caller that the action was not handled here. The one action that is
    // announces the element's data as changed and shows the name of connection 0.
    if (accion != 2901) return false;
    Avisa_DatosModif(e);
    TComunicacionGPS comunicacion;
    DString nombre;
    comunicacion.Nombre_Conexion(0, nombre);
    if (Datos) Datos->MessageBox(nombre.c_str(), Titulo_Aplicacion().c_str(), kMensaje);
    return true;
}

int TVisor_QuorvGPS_Comun::Nueva_Baliza_Seleccion(TBaliza* baliza, const char* nombre) {
    TPuntoCoord c;
    // The pressed point is checked before anything is allocated, so this return leaves nothing
    // behind. It is needed even when an existing waypoint is copied and c itself goes unused.
    if (!Datos || !Pantalla_A_Coord(Pos_Pulsado, c)) return 0;
    TDatos_QuorvGPS& hub = *Datos;
    auto* ruta = new TRuta(&hub.routes);
    auto* b = new TBaliza(ruta);
    // The call can come from a text answer, long after the waypoint was picked, so the hub is
    // asked whether it still holds it. If not, a new point is made at the pressed position.
    if (baliza && hub.Busca_Baliza(baliza)) {
        b->Copia(*baliza);
    } else {
        b->coord = c;
        const float altura = hub.Altura_Relieve(c);
        // Heights of -9999 and below are stored as the one value -10000: 350 stays 350, while
        // -9999 becomes -10000.
        b->coord.altura = altura > -9999.0f ? altura : -10000.0f;
        ruta->Nombre_Automatico(*b, "r");
    }
    if (nombre && *nombre) {
        const TStringNomFitx dado(nombre);
        TConfig* config = Config();
        // From the typed text just the file name is used; the folder is the configured data
        // folder, and the extension becomes rte. "Lago" therefore gives Lago.rte there, and the
        // route no longer counts as new.
        ruta->nombre.Set_Path_y_Fitx(config ? config->Dir_Datos(0).c_str() : "", dado.nom_fitx_ext());
        ruta->nombre.Cambia_Ext("rte");
        ruta->Set_Flag(bNuevo, false);
    }
    ruta->Anyade_Baliza(b, -1, false);
    // The route has to be in the hub before Edita_Puntos_Elemento runs, because that method finds
    // it again through Busca_Ruta and does nothing for one the hub does not hold.
    hub.routes.Anyade_Ruta(ruta, -1);
    hub.Avisa_Datos_Modificados(&hub.routes, 0);
    Edita_Puntos_Elemento(ruta);
    return 1;
}

void TVisor_QuorvGPS_Comun::Edita_Puntos_Elemento(TElementoGPS* e) {
    if (!Datos || !e) return;
    TElementoGPS* editado = nullptr;
    int ultimo = -1;
    // What is edited is a collection, not the element itself: its route, else its waypoint file,
    // else the file of its parent. With none of them the viewer's state does not change.
    if (TRuta* r = Datos->Busca_Ruta(e)) {
        editado = r;
        ultimo = r->Num_Balizas() - 1;
    } else if (TBalizas* f = Datos->Busca_Fichero_Balizas(e)) {
        editado = f;
    } else if (TBalizas* p = Datos->Busca_Fichero_Balizas(e->GetPadre())) {
        editado = p;
    }
    if (!editado) return;
    // The device viewer has its own way of selecting. Any other viewer gets the pointer set here
    // and the change announced.
    if (auto* p = dynamic_cast<TVisor_QuorvGPSPocket*>(this)) {
        p->Selecciona_Elemento(editado);
    } else {
        Datos->currentElement = editado;
        Avisa_ObjetoSelecc();
    }
    SetEstado(ESTADO_EDITA_PUNTOS);
    // A route gets the index of its last waypoint, so that new points follow it: 5 waypoints give
    // 4. An empty route gives -1, which the type test lets through. For a waypoint file the index
    // is left as it was.
    if (ultimo >= 0 || editado->Tipo_Obj() == TOG_Ruta) Subindice_Seleccionado[0] = ultimo;
    Solicita_Repintado(nullptr);
}

bool TVisor_QuorvGPS_Comun::Envia_Receptor(TElementoGPS* e, int modo) {
    if (!Datos || !e) return false;
    TDatos_QuorvGPS& hub = *Datos;
    const TServiciosEngine& s = ServiciosEngine();
    TBalizas* fichero = modo == 0 ? hub.Busca_Fichero_Balizas(e) : nullptr;
    TBaliza* baliza = modo == 0 && !fichero ? hub.Busca_Baliza(e) : nullptr;
    TRuta* ruta = modo == 2 ? hub.Busca_Ruta(e) : nullptr;
    // A waypoint that belongs to a route is not sent alone: ruta is filled in here and is tested
    // first below, so the whole route goes.
    if (baliza && baliza->GetPadre()) ruta = hub.Busca_Ruta(baliza->GetPadre());
    TVolGPS* track = modo == 1 ? hub.Busca_Track(e) : nullptr;
    if (!fichero && !baliza && !ruta && !track) return false;
    // A local object, so it is destroyed after the transfer whichever of the returns below is
    // taken. en_marcha tells it that the moving map was running and has been stopped here.
    Pausa_Moving_Map pausa(*this);
    if (hub.fleet.Hay_Movil_Activo()) {
        hub.fleet.Para_Moving_Map(0);
        ActuChecks();
        pausa.en_marcha = true;
    }
    // A sending service that is not installed gives false, the same result as a failed transfer.
    if (ruta) return s.envia_ruta && s.envia_ruta(*ruta);
    if (track) {
        VectorP<TVolGPS> lista(1, 1, false);
        lista.Inserta(track);
        return s.envia_tracks && s.envia_tracks(lista);
    }
    if (fichero) return s.envia_balizas && s.envia_balizas(*fichero);
    // A single waypoint goes out as a list of one. The list receives a copy, so the hub's own
    // waypoint keeps its parent and is not touched when the temporary list is destroyed.
    TBalizas una(nullptr);
    auto* copia = new TBaliza(&una);
    copia->Copia(*baliza);
    una.Anyade_Baliza(copia, -1, false);
    return s.envia_balizas && s.envia_balizas(una);
}

// ---- the track edits a text answer completes ----------------------------------------------------

void TVisor_QuorvGPS_Comun::Reduce_Puntos_Track(TElementoGPS* e, const char* texto) {
    TVolGPS* t = Datos ? Datos->Busca_Track(e) : nullptr;
    const int n = Numero(texto);
    // A number equal to or above the present count asks for no reduction, and the track is left
    // untouched without a message.
    if (!t || n >= t->Puntos.Num_Elem()) return;
    TLineaReducible linea(t);
    TPuntosTrackRuta(linea).Reduce_Puntos(n);
    Zoom_Todo(false, t);
}

void TVisor_QuorvGPS_Comun::Ruta_Desde_Track(TElementoGPS* e, const char* texto) {
    TVolGPS* t = Datos ? Datos->Busca_Track(e) : nullptr;
    if (!t) return;
    int n = Numero(texto);
    // Also covers a text without a number, which Numero turns into 0: both "2" and "abc" ask for 3
    // points.
    if (n < 3) n = 3;
    Datos->Track_A_Ruta(*t, 5, n);
    Zoom_Todo(false, t);
    Solicita_Repintado(nullptr);
}

void TVisor_QuorvGPS_Comun::Tiempos_Velocidad_Constante(TElementoGPS* e, const char* texto) {
    TVolGPS* t = Datos ? Datos->Busca_Track(e) : nullptr;
    TUnidades* u = Unidades();
    if (!t || !u) return;
    // The typed speed is in the user's units and is converted to metric before use. Without the
    // units service there is no conversion, so the method has already returned.
    const double v = u->Convierte_a_Metrico(DString(texto ? texto : "").atof(), 3);
    // The new times start at the present moment and follow from the speed; the track's former
    // times play no part.
    TTempsUTC ahora;
    ahora.Set_Ahora();
    t->Asigna_Tiempos(ahora, v);
    Zoom_Todo(false, t);
}
