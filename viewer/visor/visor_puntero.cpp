// Pointer input on the map view: presses, moves, releases and double clicks from the map gadget
// become selection, element and point drags, point editing, tap hints and the gestures of the
// drawing context (pan with glide, rotate, tilt). The main program adds the view's offset to
// every position and detects double clicks itself.
//
// Buttons as the viewer receives them: 0 none (hover, key-cursor click), 1 left or stylus, 2 right,
// 16 middle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/services/servicios.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/engine_interface.h"
#include "engine/movil/movil_moving_map.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/pintado_mapa.h"
#include "platform/clock.h"
#include "settings/config/config.h"
#include "settings/units/unidades.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

constexpr int kBotonNinguno = 0;
constexpr int kBotonIzquierdo = 1;
constexpr int kBotonDerecho = 2;
constexpr int kBotonCentral = 16;
// A dragged element stays put unless the release is further than this from the press.
constexpr int kUmbralArrastre = 10;
// The tap limit outside the plain map.
constexpr int kUmbralToqueEstados = 8;
// A chart query that reads afresh rather than answering the last position's list.
constexpr int kConsultaCartaNueva = 2;
// The address kind a picked point asks the maps for.
constexpr int kGeocodeDireccion = 16;
// How near a catalogue map's drawn frame a press must be, in pixels.
constexpr float kToleranciaMarco = 4.0f;
// The most a chart's point query reaches, in metres.
constexpr float kRadioConsultaCarta = 50.0f;
// The source kind of replays and simulations, whose mobiles do not count for the hit test.
constexpr int kFuenteReproduccion = 3;
// The playback kind of a tapped element's attachments, and the mode that plays every allowed one.
constexpr int kReproduccionToque = 7;
constexpr int kTodosLosAdjuntos = -1;

bool g_seleccionando = false;

// A value in the user's unit of its kind with that unit's name.
void Anyade_Magnitud(DString& texto, double valor, TEnumTipoMagnitudes m) {
    const TUnidades* u = Unidades();
    if (!u) return;
    DString v;
    v.Dsprintf("%.*f", u->Decimales_Display(m), u->Convierte_a_Usuario(valor, m));
    texto << v << " " << u->Nombre_Unidad_Mag(m);
}

void Salto_Linea(DString& texto) {
    if (!texto.IsEmpty()) texto << "\r\n";
}

}  // namespace

// ---- press, move, release ------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::MouseDown(int x, int y, int boton, double) {
    if (TCallbacksHost* h = CallbacksEngine()) h->Wake_Up();
    const TPointIG p(x, y);
    if (boton == kBotonCentral) {
        if (Dc_Pocket.Modo_3D() == 2) Dc_Pocket.Pulsa(p, HERRAMIENTA_INCLINA);
        return;
    }
    Pos_Pulsado = p;
    Puntero_Abajo = 1;
    Elemento_Arrastrado = nullptr;
    TElementoGPS* sel = Datos ? Datos->currentElement : nullptr;
    switch (Estado) {
        case ESTADO_ELIGE_PUNTO: {
            // The picked point and the address the maps give for it, placed at the point itself.
            TPuntoCoord c;
            if (Pantalla_A_Coord(p, c) && Datos) {
                Coord_Elegida = c;
                // The hub's reverse geocoding, with its own reach: a tap a few metres off the
                // road still names the street.
                Datos->Coords_a_Geocode(c, -1.0f, Geocode_Seleccion, kGeocodeDireccion);
                Geocode_Seleccion.posicion = c;
            }
            break;
        }
        case ESTADO_MUEVE_ELEMENTO:
            SetFocus_Objeto_Coords(p, false);
            sel = Datos ? Datos->currentElement : nullptr;
            if (sel && sel->Dragable(1, -1)) {
                Elemento_Arrastrado = sel;
                Subindice_Arrastrado = -1;
                Pos_Arrastre = p;
            }
            return;
        case ESTADO_EDITA_PUNTOS:
            if (sel) {
                int32_t par[2] = {-1, -1};
                TElementoGPS* hit = Objeto_En_Punto(p, par, false);
                int h = -1;
                if (hit && hit != sel) h = sel->Indice_Subobjeto(hit);
                if (hit == sel) h = par[0];
                if (hit && h >= 0) {
                    if (h != Subindice_Seleccionado[0]) {
                        Subindice_Seleccionado[0] = h;
                        Subindice_Seleccionado[1] = h < 0 ? -1 : 0;
                        Solicita_Repintado(nullptr);
                    }
                    Elemento_Arrastrado = sel;
                    Subindice_Arrastrado = h;
                    Pos_Arrastre = p;
                    return;
                }
            }
            break;
        default:
            SetFocus_Objeto_Coords(p, true);
            Texto_Pista = "";
            break;
    }
    Dc_Pocket.Pulsa(p, 0);
}

void TVisor_QuorvGPSPocket::MouseMove(int x, int y, int boton, double) {
    const TPointIG p(x, y);
    TConfig* c = Config();
    const bool inercial = c && c->Use_Inertial_Panning_p2;
    if (boton == kBotonDerecho || boton == kBotonCentral) {
        if (Dc_Pocket.Modo_3D() == 0) return;
        if (boton == kBotonDerecho) {
            Dc_Pocket.Mueve(p, true, HERRAMIENTA_ROTA, inercial, plat::Tick_Ms());
            Dc_Pocket.Marca_Vista_Movida(12);
        } else if (Dc_Pocket.Modo_3D() == 2) {
            Dc_Pocket.Mueve(p, true, HERRAMIENTA_INCLINA, inercial, plat::Tick_Ms());
        }
        return;
    }
    Pos_Movido = p;
    if (boton == kBotonNinguno) return;
    if (Elemento_Arrastrado) {
        Pos_Arrastre = p;
        Solicita_Repintado(nullptr);
        return;
    }
    Dc_Pocket.Mueve(p, true, 0, inercial, plat::Tick_Ms());
    if (Dc_Pocket.Inercia_En_Marcha()) Activa_CPU100();
}

void TVisor_QuorvGPSPocket::MouseUp(int x, int y, int boton) {
    if (!Puntero_Abajo) return;
    Puntero_Abajo = 0;
    const TPointIG p(x, y);
    const int dx = std::abs(p.x - Pos_Pulsado.x), dy = std::abs(p.y - Pos_Pulsado.y);
    if (Elemento_Arrastrado) {
        TPuntoCoord c;
        if ((dx > kUmbralArrastre || dy > kUmbralArrastre) && Pantalla_A_Coord(p, c)) {
            Elemento_Arrastrado->Desplaza_a(c, Subindice_Arrastrado);
            Solicita_Repintado(nullptr);
        }
        Elemento_Arrastrado = nullptr;
        Subindice_Arrastrado = -1;
        return;
    }
    TConfig* cfg = Config();
    const bool inercial = cfg && cfg->Use_Inertial_Panning_p2;
    const int umbral = Estado != ESTADO_NORMAL ? kUmbralToqueEstados
                                               : (cfg ? static_cast<int>(cfg->UIMouseUpTolerance) : 10);
    const bool movido = Dc_Pocket.Suelta(p, umbral, inercial);
    if (movido || dx + dy > umbral) {
        if (Dc_Pocket.Inercia_En_Marcha()) Activa_CPU100();
        return;
    }
    // A tap.
    TPuntoCoord c;
    if (!Datos || !Datos->mapSet.HayMapas() || !Pantalla_A_Coord(p, c)) return;
    Construye_Pista(Texto_Pista, c);
    c.altura = Datos->Altura_Relieve(c);
    TElementoGPS* sel = Datos->currentElement;
    if (Estado != ESTADO_EDITA_PUNTOS || !sel || boton == kBotonDerecho) return;
    int32_t par[2] = {-1, -1};
    TElementoGPS* hit = Objeto_En_Punto(p, par, false);
    // The element reads and returns the whole pair as one 64-bit position (a track keeps the
    // count of the points it added in the high half).
    int64_t subindice =
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(Subindice_Seleccionado[1])) << 32) |
                             static_cast<uint32_t>(Subindice_Seleccionado[0]));
    DString mensaje;
    const bool r = sel->Click_Edit(c, subindice, hit, mensaje, Dc_Pocket.Id_Proyeccion());
    Subindice_Seleccionado[0] = static_cast<int32_t>(static_cast<uint64_t>(subindice) & 0xFFFFFFFFu);
    Subindice_Seleccionado[1] = static_cast<int32_t>(static_cast<uint64_t>(subindice) >> 32);
    // An edit that changed the element flies the camera to the point when asked to; a flight that
    // does not start (too short, no timer beat) leaves the edit to a plain repaint.
    if (r && !(cfg && cfg->Recenter_Screen_Adding_WPT && Vuela_A(c, -1.0f, -10.0f)))
        Solicita_Repintado(nullptr);
    // idioma-lineas: DuvidAZI 1
    if (!mensaje.IsEmpty()) Datos->MessageBox(mensaje.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), 0);
    RegistraComun("edit4", true);
}

void TVisor_QuorvGPSPocket::MouseDblClick(int x, int y) {
    TConfig* c = Config();
    const TPointIG p(x, y);
    Zoom_Rueda(static_cast<float>(static_cast<int>(c ? static_cast<float>(c->Wheel_Scale) : -1.0f)), &p,
               0.65f);
}

void TVisor_QuorvGPSPocket::Zoom_Rueda(float pasos, const TPointIG* punto, float factor) {
    TConfig* c = Config();
    const float escala = c ? static_cast<float>(c->Wheel_Scale) : -1.0f;
    const int n = static_cast<int>(pasos * escala);
    if (factor < 0) factor = 0.8f;
    if (Transicion.En_Marcha && !(Dc_Pocket.Cambios_Vista & 1)) punto = nullptr;
    if (!punto || Dc_Pocket.Modo_3D() == 0) {
        Dc_Pocket.Zoom_Punto(n < 1 ? 1.0f / factor : factor, punto, true);
        return;
    }
    if (n > 0) factor = 1.0f / factor;
    TPuntoCoord objetivo;
    if (!Pantalla_A_Coord(*punto, objetivo)) return;
    Dc_Pocket.Zoom_Factor(factor, nullptr);
    Dc_Pocket.Actualiza_Matrices();
    for (int i = 0; i < 10; ++i) {
        TPointIG q;
        if (!Dc_Pocket.Coord_a_Pixel(objetivo, q)) break;
        const int dx = punto->x - q.x, dy = punto->y - q.y;
        if (std::abs(dx) + std::abs(dy) <= 2) break;
        Dc_Pocket.Mueve_Camara(vector3D(dx, dy, 0), false, nullptr);
        Dc_Pocket.Actualiza_Matrices();
    }
    Dc_Pocket.Fin_Desplazamiento(true);
    Dc_Pocket.Marca_Vista_Movida(2);
}

// ---- hit test, focus and selection ---------------------------------------------------------------

TElementoGPS* TVisor_QuorvGPSPocket::Objeto_En_Punto(const TPointIG& p, int& subindice) {
    int32_t par[2] = {-1, -1};
    TElementoGPS* e = Objeto_En_Punto(p, par, false);
    subindice = par[0];
    return e;
}

TElementoGPS* TVisor_QuorvGPSPocket::Objeto_En_Punto(const TPointIG& p, int32_t par[2], bool solo_toque) {
    par[0] = par[1] = -1;
    TCronometro reloj;
    reloj.Reinicia();
    par[1] = -2;
    TElementoGPS* r = Busca_En_Punto(p, par, solo_toque);
    if (par[1] == -2) par[1] = r && par[0] < 0 ? -1 : 0;
    if (!r) par[0] = par[1] = -1;
    Duracion_Busqueda = static_cast<int64_t>(reloj.Transcurrido_ms());
    return r;
}

// The search of the hit test, first answer wins. Route answers give the point's index, or
// -1 - the leg's index for a leg; a vector map gives its feature (level and index) and its cell.
TElementoGPS* TVisor_QuorvGPSPocket::Busca_En_Punto(const TPointIG& p, int32_t par[2], bool solo_toque) {
    int32_t& indice = par[0];
    TPuntoCoord c;
    if (!Datos || !Pantalla_A_Coord(p, c) || !c.Es_Valido()) return nullptr;
    TDatos_QuorvGPS& d = *Datos;
    const float tolerancia = Tolerancia_Pick_Pixels();
    auto busca_ruta = [&]() -> TElementoGPS* {
        float distancia = -1.0f;
        int punto = -1, tramo = -1;
        TRuta* ruta = d.Busca_Ruta_En_Pantalla(c, distancia, punto, tramo, p, Dc_Pocket);
        if (ruta) indice = punto >= 0 ? punto : -1 - tramo;
        return ruta;
    };
    if (Estado == ESTADO_PRIMER_PUNTO_RUTA)
        if (TElementoGPS* e = busca_ruta()) return e;
    if (TListaGeoCodes* destinos = d.fleet.Get_Lista_Destinos(0))
        if (TGeoCode* g = destinos->Busca_En(Dc_Pocket, tolerancia, p)) return g;
    TConfig* cfg = Config();
    if (!solo_toque || (cfg && cfg->OnClickPlayAttached)) {
        float distancia = -1.0f;
        if (TBaliza* b = d.Busca_Baliza_En_Pantalla(p, c, distancia, Dc_Pocket)) return b;
        if (!solo_toque) {
            if (TElementoGPS* m = Movil_En_Punto(p, tolerancia)) return m;
            if (Estado != ESTADO_PRIMER_PUNTO_RUTA)
                if (TElementoGPS* e = busca_ruta()) return e;
        }
        int punto = -1, fin = -1;
        if (TVolGPS* t = Localiza_Punto_Track_Proximo(c, p, distancia, punto, fin))
            if (distancia >= 0 && distancia < tolerancia) {
                indice = punto >= 0 ? punto : fin;
                return t;
            }
        if (!solo_toque) {
            int entrada = -1;
            if (TMapa* m = d.Busca_Marco_Mapa(p, distancia, entrada, Dc_Pocket))
                if (distancia >= 0 && distancia <= kToleranciaMarco) {
                    indice = entrada;
                    return m;
                }
        }
    }
    // A vector map answers with the feature under the point, searched on the level the view draws.
    int elemento = -1, celda = -1;
    if (TMapa* m = d.mapSet.Busca_Mapa_En_Punto(c, Dc_Pocket.Pixels_Por_Metro(), 0, &elemento, &celda)) {
        if (!m->IsVisible()) return nullptr;
        indice = elemento;
        if (m->Get_Vectorial()) par[1] = celda;
        if (m->GetTipoMapa() & kMapaCarta) {
            // The chart's own objects near the point: ten pixels, at most 50 m.
            TPuntoCoord q = c;
            q.altura = std::min(Dc_Pocket.Pixels_Por_Metro() * 10.0f, kRadioConsultaCarta);
            Olvida_Consulta_Carta();
            if (Consulta_Objetos(m->fichero_imagen, q, d.marinePoiInfo, 0) &&
                d.marinePoiInfo.Num_Balizas() > 0) {
                indice = -1;
                return d.marinePoiInfo.GetBaliza(0);
            }
        }
        return m;
    }
    for (int i = 0; i < d.elevationModels.combinados.Num_Elem(); ++i)
        if (TMapa* m = d.elevationModels.combinados.Elem(i); m && m->Contiene_Punto(c, 0)) return m;
    return nullptr;
}

// The chart query's list is refilled by every query: nothing of the viewer may point into it then.
void TVisor_QuorvGPSPocket::Olvida_Consulta_Carta() {
    TBalizas& lista = Datos->marinePoiInfo;
    auto dentro = [&](TElementoGPS* e) { return e && lista.Busca_Elemento_GPS(*e); };
    if (dentro(Datos->currentElement)) Datos->currentElement = nullptr;
    if (dentro(Elemento_Resaltado)) Elemento_Resaltado = nullptr;
    if (dentro(DlgElem)) DlgElem = nullptr;
}

// A mobile drawn within the tolerance (|dx| + |dy|), only while more than one visible mobile
// counts: with one, a tap near it means the map under it. Replays do not count.
TElementoGPS* TVisor_QuorvGPSPocket::Movil_En_Punto(const TPointIG& p, float tolerancia) {
    TControlFlota& f = Datos->fleet;
    TCriticalSectionKVXEntra bloqueo(f.Cerrojo());
    int cuentan = 0;
    TDatosMovilMovingMap* hallado = nullptr;
    for (int i = 0; i < f.Num_Moviles(); ++i) {
        TDatosMovilMovingMap* m = f.Movil(i);
        if (!m || !m->Visible() || !m->hasPosition) continue;
        if (m->sourceKind != kFuenteReproduccion) ++cuentan;
        if (!hallado && std::abs(m->screenPos.x - p.x) + std::abs(m->screenPos.y - p.y) < tolerancia)
            hallado = m;
    }
    return cuentan > 1 ? hallado : nullptr;
}

bool TVisor_QuorvGPSPocket::SetFocus_Objeto_Coords(const TPointIG& p, bool solo_toque) {
    int32_t par[2] = {-1, -1};
    TElementoGPS* hit = Objeto_En_Punto(p, par, solo_toque);
    Elemento_Resaltado = hit;
    Subindice_Resaltado[0] = par[0];
    Subindice_Resaltado[1] = par[1];
    TElementoGPS* antes = Datos ? Datos->currentElement : nullptr;
    if (hit == antes && par[0] == Subindice_Seleccionado[0] && par[1] == Subindice_Seleccionado[1])
        return false;
    const int32_t antes_sub[2] = {Subindice_Seleccionado[0], Subindice_Seleccionado[1]};
    if (Estado != ESTADO_EDITA_PUNTOS) {
        Selecciona_Elemento(hit);
        Subindice_Seleccionado[0] = par[0];
        Subindice_Seleccionado[1] = par[1];
    }
    if ((Datos ? Datos->currentElement : nullptr) != antes || antes_sub[0] != Subindice_Seleccionado[0] ||
        antes_sub[1] != Subindice_Seleccionado[1])
        Solicita_Repintado(nullptr);
    Pos_Foco = p;
    return true;
}

void TVisor_QuorvGPSPocket::Selecciona_Elemento(TElementoGPS* e) {
    if (g_seleccionando || !Datos || e == Datos->currentElement) return;
    // The host's selection notice may select again: that call is dropped. The guard is released
    // however the notice ends.
    struct TGuarda {
        TGuarda() { g_seleccionando = true; }
        ~TGuarda() { g_seleccionando = false; }
    } guarda;
    Datos->currentElement = e;
    Elemento_Resaltado = nullptr;
    Avisa_ObjetoSelecc();
    Solicita_Repintado(nullptr);
}

void TVisor_QuorvGPSPocket::Borra_Punto_Seleccionado() {
    TElementoGPS* sel = Datos ? Datos->currentElement : nullptr;
    if (sel && sel->Elimina_SubObjeto(Subindice_Seleccionado[0])) {
        int64_t s = static_cast<int64_t>(Subindice_Seleccionado[0]) - 1;
        Subindice_Seleccionado[0] = static_cast<int32_t>(s);
        Subindice_Seleccionado[1] = s < 0 ? -1 : 0;
    }
    Solicita_Repintado(nullptr);
}

// ---- the tap hint --------------------------------------------------------------------------------

void TVisor_QuorvGPSPocket::Construye_Pista(DString& texto, const TPuntoCoord& c) {
    TConfig* cfg = Config();
    if (!cfg || Dc_Pocket.Modo_3D() == 2) return;
    const bool activo = cfg->Hint_Mode_Enabled.GetValor() != 0;
    const bool adjuntos = cfg->OnClickPlayAttached;
    if (!activo && !adjuntos) return;
    texto = "";
    if (cfg->Hint_Mode_Standard.GetValor() != 0 || adjuntos) {
        TElementoGPS* e = Elemento_Resaltado;
        int64_t par = Subindice_Resaltado[0], par_b = Subindice_Resaltado[1];
        if (!e && Datos) {
            e = Datos->currentElement;
            par = Subindice_Seleccionado[0];
            par_b = Subindice_Seleccionado[1];
        }
        // A chart symbol stands for the chart's object at its place: the hint is that object's,
        // when the chart gives exactly one there, and the object becomes the selection.
        if (auto* b = dynamic_cast<TBaliza*>(e);
            b && b->EsSimboloNavionics(false) && b->GetPadre() && Datos) {
            Olvida_Consulta_Carta();
            Datos->marinePoiInfo.Vacia();
            Datos->mapSet.Consulta_POI_Mapas(b->coord, Datos->marinePoiInfo, kConsultaCartaNueva);
            e = Datos->marinePoiInfo.Num_Balizas() == 1 ? Datos->marinePoiInfo.GetBaliza(0) : nullptr;
            if (e) Selecciona_Elemento(e);
        }
        if (e && activo && cfg->Hint_Mode_Standard.GetValor() != 0) {
            DString h;
            TPuntoCoord q = c;
            e->Hint_Elemento(h, par, &q, par_b);
            h.ChangeCodepage(2);
            texto = h;
        }
        // A tap plays what is attached to the tapped point (a track point's own, a waypoint's or
        // its file's), every time: no played flag holds a tap back.
        if (e && adjuntos)
            Reproduce_Con_Reproductor(*this, e->GetContenedor(static_cast<int>(par)), kReproduccionToque,
                                      nullptr, kTodosLosAdjuntos);
    }
    if (activo) {
        if (cfg->Hint_Mode_Coordinates.GetValor() != 0) {
            DString s;
            c.Coord_a_String(s, false, -1);
            Salto_Linea(texto);
            texto << s;
        }
        TPuntoCoord aqui;
        if (Datos) Datos->fleet.Posicion_Actual(aqui);
        if (aqui.Es_Valido()) {
            if (cfg->Hint_Mode_Bearing.GetValor() != 0) {
                Salto_Linea(texto);
                Anyade_Magnitud(texto, TPuntoCoord::Rumbo_a(aqui, c, false), kMagAngulo);
            }
            if (cfg->Hint_Mode_Distance.GetValor() != 0) {
                Salto_Linea(texto);
                Anyade_Magnitud(texto, TPuntoCoord::Distancia(aqui, c, 0), kMagDistancia);
            }
        }
        if (cfg->Hint_Mode_Altitude.GetValor() != 0 && Datos) {
            const float alt = Datos->Altura_Relieve(c);
            if (alt > -1000) {
                Salto_Linea(texto);
                Anyade_Magnitud(texto, alt, kMagAltura);
            }
        }
    }
    if (!texto.IsEmpty()) {
        Coord_Texto_Pista = c;
        Tick_Texto_Pista = plat::Tick_Ms();
    }
}

bool TVisor_QuorvGPSPocket::Caduca_Texto_Pista(uint32_t ms) {
    if (Texto_Pista.IsEmpty() || plat::Tick_Ms() - Tick_Texto_Pista < ms) return false;
    Texto_Pista = "";
    Solicita_Repintado(nullptr);
    return true;
}
