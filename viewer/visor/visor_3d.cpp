// The 3D modes of the map view and the camera flight: the 3D command's cycle with its tilt
// animation, entering and leaving full 3D over the elevation models, opening a catalogued model
// where the view is, and TTransicionador3D, which flies the camera to a place or to a moving
// element. The recentring on the followed element is in visor_camara.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/logs/registra.h"
#include "base/numeric/numeros.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/ficheros/registro_log_data.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/raster/cache_celdas.h"
#include "settings/config/config.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Switches the map view between modes 0 (2D), 1 and 2 (full 3D over relief), and moves the camera
// along a timed path. Cambia_Modo_3D picks a target mode, may open an elevation model on the way,
// and then either changes at once or sets a tilt speed and asks for the timer beat. Vuela_A makes
// Transicion the followed element, so the flight hands out its position through GetCoordsView as
// other followed elements do, while Paso advances it. Elemento_Seguido_Valido drops a followed
// element that is no longer known.
constexpr float kInclinacionEntrada = 0.05f;
// Stands for no known height; Vuela_A stores it itself when there is no Datos.
constexpr float kSinAltura = -10000.0f;
// A replay mobile.
constexpr int kFuenteReproduccion = 3;

void Log_3D(const char* texto) {
    if (TRegistraGPS* r = RegistroGPS()) r->Escribe_Linea(texto, true);
}

// Modes 1 and 2 are both recorded as 3, and 2D as 2.
void Registra_Modo(int modo) {
    if (TRegistroLogData* r = RegistroLogData()) r->Registra_M(modo != 0 ? 3 : 2);
}

void Guarda_Modo_Preferido(int modo) {
    if (TConfig* c = Config()) c->Preferred_3Dmode = modo;
}

// The mode a command text asks for: a number 0 to 2, else -1.
int Modo_Pedido(const char* texto) {
    if (!texto || !*texto) return -1;
    char* fin = nullptr;
    // When no number is read, fin stays at texto, which tells "abc" from "0". Text after the
    // number is ignored: "2x" gives 2, while "3" is out of range and gives -1.
    const int64_t v = std::strtoll(texto, &fin, 10);
    return fin != texto && v >= 0 && v <= 2 ? static_cast<int>(v) : -1;
}

}  // namespace

// ---- the 3D modes --------------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Cambia_Modo_3D(const char* texto) {
    Modo_Arrastre();
    TConfig* cfg = Config();
    const int m = Dc->Modo_3D();
    int b = cfg ? cfg->Mode3Dbutton.GetValor() : 1;
    // The plain cycle is 0, 1, 2, 0.
    int c = m >= 2 ? 0 : m + 1;
    // Relieve_Disponible can open a model file, so it must run before modelos is read below: a
    // model opened here then counts. With b at 4 it is not called and the cycle is 0, 1, 0.
    if (m == 1 && (b == 4 || !Relieve_Disponible())) c = 0;
    const bool modelos = Datos && Datos->elevationModels.Num_Combinados() > 0;
    // Setting 3 is settled by what is loaded now. With b at 2 the step from 0 skips mode 1, so
    // with models the cycle is 0, 2, 0.
    if (b == 3) b = modelos ? 2 : 1;
    if (b == 2 && c == 1) c = 2;
    if (c == 2 && !modelos) c = 0;
    // A mode asked for by text replaces the cycle's choice after all its rules, so neither the
    // button setting nor modelos limits it.
    const int pedido = Modo_Pedido(texto);
    if (pedido >= 0) c = pedido;
    if (c == m) {
        Registra_Modo(c);
        return;
    }
    if (c == 2) {
        if (Relieve_Disponible() && Dc->Get_Proyeccion()) {
            // The eye never starts under the terrain.
            TPuntoCoord ojo;
            // Eye and target rise by the same amount, which keeps the viewing direction and
            // distance. With ground at 850 and the eye at 600, both go up 250.
            if (Datos && Dc->Proy_a_Coord_Vista(Dc->Ojo, ojo)) {
                const float suelo = Datos->Altura_Relieve(ojo, kSinAltura);
                if (suelo > Dc->Ojo.z) {
                    const double d = suelo - Dc->Ojo.z;
                    Dc->Ojo.z += d;
                    Dc->Objetivo.z += d;
                }
            }
            Log_3D("---> Entramos en modo 3D+\n");
            Dc->Servidor_Alturas = this;
            Dc->Set_Modo_3D(2);
            Guarda_Modo_Preferido(2);
            Dc->Coloca_Camara();
            Solicita_Repintado(nullptr);
            ActuChecks();
            // A view already tilted beyond 0.05 needs no animation; a flatter one goes on below.
            if (Dc->Inclinacion > kInclinacionEntrada) {
                Registra_Modo(2);
                return;
            }
        } else if (b == 1) {
            // Relief cannot be entered: a requested 2 becomes 1, and the cycle returns to 0.
            c = pedido >= 0 ? 1 : 0;
        }
    }
    Registra_Modo(c);

    // The tilt animation: e is the way it runs (0 up, 1 down), else the old mode.
    const int e = Velocidad_Inclinacion > 0.0001f ? 0 : Velocidad_Inclinacion < -0.0001f ? 1 : m;
    bool inclina_abajo = false, entra = false;
    // With b at 1 the way depends on e as well. At rest in 2D, c = 1 and e = 0 tilt up; at rest in
    // mode 1, c = 0 and e = 1 tilt down; from 2 to 1 there is no tilt. While the view is still
    // rising e is 0, so a change to 0 returns without touching the animation.
    if (b != 1) {
        (c == 0 ? inclina_abajo : entra) = true;
    } else if (c == e) {
        return;
    } else if (e == 2 && c == 1) {
        if (TCacheCeldas_GENERAL* cache = CacheCeldas()) cache->Libera_Texturas();
        Sale_3D(false);
        Solicita_Repintado(nullptr);
        ActuChecks();
        return;
    } else if (e == 0) {
        entra = true;
    } else {
        inclina_abajo = true;
    }
    if (entra) {
        // The 3D mode is set with a flat view, so the picture starts as it looked in 2D and rises
        // from there.
        Dc->Inclinacion = 0;
        Dc->Set_Modo_3D(c);
        Guarda_Modo_Preferido(c);
        Velocidad_Inclinacion = 1.0f;
        Dc->Arrastrando = true;
        Activa_CPU100();
    } else if (inclina_abajo) {
        // The mode stays 3D during the tilt down, because a 2D view could not show it.
        Velocidad_Inclinacion = -1.0f;
        Dc->Arrastrando = true;
        if (!Activa_CPU100()) {
            // Without the timer beat nothing would tilt: 2D at once.
            Velocidad_Inclinacion = 0;
            Dc->Arrastrando = false;
            Sale_3D(true);
        }
    }
    Solicita_Repintado(nullptr);
    ActuChecks();
}

// Leaves for 2D or, with a_2d false, for mode 1. An eye above zero is brought down to height 0 and
// the target falls with it, so the view keeps its direction: eye 850 and target 50 become 0 and
// -800.
void TVisor_QuorvGPS_Comun::Sale_3D(bool a_2d) {
    Log_3D("---> Salimos del modo 3D");
    const int modo = a_2d ? 0 : 1;
    Dc->Set_Modo_3D(modo);
    Guarda_Modo_Preferido(modo);
    if (Dc->Ojo.z > 0) {
        const double h = Dc->Ojo.z;
        Dc->Ojo.z -= h;
        Dc->Objetivo.z -= h;
    }
    // The terrain textures of the cells belong to full 3D.
    if (TCacheCeldas_GENERAL* cache = CacheCeldas()) cache->Libera_Texturas();
}

// More than a question: with no maps loaded it may open a model at the view's centre. The road
// setting 1, a missing centre or a scale under 0.01 refuse before the catalogue is searched.
bool TVisor_QuorvGPS_Comun::Relieve_Disponible() {
    if (Datos && Datos->Hay_Mapas()) return true;
    TConfig* cfg = Config();
    if (cfg && cfg->OffRoadOnRoadMode.GetValor() == 1) return false;
    TPuntoCoord centro;
    float escala = 0;
    if (!Dc->Centro_Vista(centro, escala) || escala < 0.01f) return false;
    return Abre_Relieve_En(centro);
}

// Any loaded model is enough, wherever c lies; the point matters only for the catalogue search.
// One file is tried per call, so after a failure the next call meets the next finest.
bool TVisor_QuorvGPS_Comun::Abre_Relieve_En(const TPuntoCoord& c) {
    if (!Datos) return false;
    if (Datos->elevationModels.Num_Combinados() > 0) return true;
    if (!Datos->catalogue || !c.Rellenado()) return false;
    VectorP<Tdem> modelos(4, 4, false);
    // Finest first.
    Datos->catalogue->DEMs_En_Punto(c, modelos, "", false);
    if (modelos.Num_Elem() == 0) return false;
    // The name is copied because Elimina_Fichero below removes the catalogue entry it belongs to.
    const TStringNomFitx fichero = modelos.Elem(0)->nombre;
    if (Abre_Fichero(fichero, 0, "", false, -1)) {
        Anyade_Fichero_Reciente(fichero);
        return Datos->elevationModels.Num_Combinados() > 0;
    }
    // A catalogued file that cannot be opened is not offered again.
    Datos->catalogue->Elimina_Fichero(fichero);
    return false;
}

TElementoGPS* TVisor_QuorvGPS_Comun::Elemento_Seguido_Valido() {
    TElementoGPS* e = Elemento_Seguido;
    if (!e) return nullptr;
    // The pointer may outlive its element, so it is checked before anything is read through it.
    // Failed checks also clear Elemento_Seguido.
    if (!Elemento_Conocido(e, 0)) return Elemento_Seguido = nullptr;
    if (e->Tipo_Obj() != TOG_MovilMovingMap || !Datos) return e;
    // A receiver's mobile is followed only while the fleet runs its source.
    const auto* movil = static_cast<TDatosMovilMovingMap*>(e);
    TControlFlota& flota = Datos->fleet;
    if (movil->sourceKind == kFuenteReproduccion) return e;
    if (movil->sourceIndex == 0 && flota.outsideSource.activa) return e;
    if (!flota.Fuente_Activa(movil->sourceIndex)) return Elemento_Seguido = nullptr;
    return e;
}

// ---- the camera flight ---------------------------------------------------------------------------

bool TVisor_QuorvGPS_Comun::Vuela_A(const TPuntoCoord& c, float escala, float rumbo) {
    if (Vista_Vacia()) return false;
    TPuntoCoord objetivo = c;
    objetivo.altura = Datos ? Datos->Altura_Relieve(c, kSinAltura) : kSinAltura;
    // The duration of 0 passed below lets Inicia derive it from the distance on screen.
    Transicion.Clase_Respuesta = 2;
    if (!Transicion.Inicia(*Dc, nullptr, objetivo, 0, escala, rumbo)) return false;
    if (!Activa_CPU100()) {
        // Without the timer beat the flight would never move: the caller changes the view itself.
        Transicion.En_Marcha = 0;
        return false;
    }
    // A flight to a place follows nothing once it lands.
    Elemento_Tras_Transicion = nullptr;
    // Set only after the flight and the beat have both started, so a false return leaves the
    // followed element as it was.
    Elemento_Seguido = &Transicion;
    Dc->Cambios_Vista = 0;
    return true;
}

// Linear between a and b: from 1000 to 200, after 500 of 2000 ms, it gives 800. A total of 0 gives
// b instead of dividing by zero.
float TTransicionador3D::Interpola(float a, float b, float transcurrido, float total) {
    return total != 0 ? (a * (total - transcurrido) + b * transcurrido) / total : b;
}

// All refusals come before the first field is written, so a failed start leaves the flight's path
// and timing untouched.
bool TTransicionador3D::Inicia(IDC_QuorvGPS& dc, TElementoGPS* seguido, const TPuntoCoord& objetivo,
                               int32_t duracion_ms, float escala_objetivo, float rumbo) {
    TPuntoCoord centro;
    float escala = 0;
    if (!dc.Centro_Vista(centro, escala) || !centro.Es_Valido()) return false;
    vector3D inicio, fin;
    if (!dc.Coord_a_Proy(centro, inicio) || !dc.Coord_a_Proy(objetivo, fin)) return false;
    const double longitud = vector3D::Distancia(inicio, fin);
    if (longitud < 1.0) return false;
    vector2D a, b;
    // The time follows the distance on screen, about 3.33 ms per pixel: 300 pixels take 1000 ms,
    // and from about 2100 the cap of 7000 ms holds. A point that cannot be placed on screen counts
    // as 10000 pixels. A move under about 3 pixels is refused even when a duration is given.
    const double s = dc.Coord_a_Pantalla(centro, a) && dc.Coord_a_Pantalla(objetivo, b)
                         ? vector2D::Distancia(a, b)
                         : 10000.0;
    double e = s * 3.333333;
    if (e < 10) return false;
    e = std::min(e, 7000.0);
    const int32_t duracion = duracion_ms > 0 ? duracion_ms : static_cast<int32_t>(e);
    const uint32_t ahora = GetTickCountAdv();
    Duracion = duracion;
    Longitud = static_cast<float>(longitud);
    Media_Longitud = Longitud * 0.5f;
    const double segundos = duracion * 0.001;
    // Half the time speeds up and half brakes, each covering half the path, hence 4L/T². For 1000
    // units in 2 s this is 1000 per s², with a peak speed of 1000 per s.
    Aceleracion = static_cast<float>(4.0 * longitud / (segundos * segundos));
    Velocidad = 0;
    Tick_Fin = ahora + static_cast<uint32_t>(duracion);
    Tick_Inicio = Tick_Ultimo_Paso = Tick_Primer_Paso = ahora;
    Punto_Inicio = Punto_Actual = inicio;
    Punto_Objetivo = fin;
    Posicion = centro;
    En_Marcha = 1;
    Distancia_Inicio = Distancia_Objetivo = dc.Distancia;
    Tipo_Zoom = 0;
    Escala_Actual = -1.0f;
    if (escala_objetivo >= 0.000001f) {
        Tipo_Zoom = 1;
        Distancia_Objetivo = dc.Distancia_De_Escala(escala_objetivo);
    }
    // On a path long for the camera's distance, the camera first draws back to half the path
    // length, then closes in. Distances 200 and 400 average 300, under half of a 1000 path, so it
    // passes through 500.
    if ((Distancia_Inicio + Distancia_Objetivo) * 0.5f < Media_Longitud) {
        Tipo_Zoom = 3;
        Distancia_Media = Media_Longitud;
    }
    if (Tipo_Zoom != 0) Escala_Actual = dc.Escala_De_Distancia(Distancia_Inicio);
    dc.Animacion.inicio = ahora;
    Seguido = seguido;
    Coord_Inicio = centro;
    Coord_Objetivo = objetivo;
    Distancia_Coords = static_cast<float>(vector3D::Distancia_XY(inicio, fin));
    Rumbo = rumbo;
    Escala_Objetivo = escala_objetivo;
    return true;
}

bool TTransicionador3D::Inicia_Desde_Elemento(IDC_QuorvGPS& dc, TElementoGPS* e, int32_t duracion_ms) {
    if (!e) return false;
    Clase_Respuesta = 2;
    TPuntoCoord p;
    float rumbo = -10.0f, velocidad = -1.0f, escala = -1.0f;
    bool gira = false;
    int clase = 0;
    if (!e->GetCoordsView(2, p, rumbo, gira, velocidad, clase, duracion_ms, escala)) return false;
    // Speed -1 means unknown, while 0 is a real speed and still gets an automatic scale. A scale
    // given by the element itself is kept.
    if (velocidad > -0.5f && escala <= 0) {
        bool vuelo = false;
        escala = dc.Escala_Autozoom(velocidad, vuelo, p.altura);
    }
    return Inicia(dc, e, p, duracion_ms, escala, rumbo);
}

// Returns 0 when there is nothing to move, 1 after a step and 2 on landing.
int TTransicionador3D::Paso(IDC_QuorvGPS& dc) {
    if (!En_Marcha || !dc.Get_Proyeccion()) return 0;
    const uint32_t ahora = GetTickCountAdv();
    // The signed difference stays right when the tick counter wraps round.
    const int32_t resta = static_cast<int32_t>(Tick_Fin - ahora);
    const uint32_t restante = resta > 0 ? static_cast<uint32_t>(resta) : 0;
    // Where the followed element is now.
    float rumbo_seguido = -10.0f, escala_seguido = -1.0f;
    // The target is renewed at each step, so the flight bends towards a moving element. If the
    // element gives no position, the last target holds.
    if (Seguido) {
        TPuntoCoord p;
        float velocidad = -1.0f;
        bool gira = false;
        int clase = 0;
        vector3D v;
        if (Seguido->GetCoordsView(2, p, rumbo_seguido, gira, velocidad, clase, static_cast<int>(restante),
                                   escala_seguido) &&
            dc.Coord_a_Proy(p, v)) {
            Punto_Objetivo = v;
            Coord_Objetivo = p;
        }
    }
    bool termina = restante == 0;
    if (!termina) {
        const float dt = static_cast<float>(ahora - Tick_Ultimo_Paso) * 0.001f;
        const double d = vector3D::Distancia_XY(Punto_Actual, Punto_Objetivo);
        if (restante * 2 > static_cast<uint32_t>(Duracion)) {
            Velocidad += Aceleracion * dt;
        } else {
            // Braking: the deceleration that stops exactly on the target, never a push.
            const float w = std::max(static_cast<float>(restante) * 0.001f, dt);
            float a = -Aceleracion;
            // Solves d = v·w + a·w²/2 for a: 500 units left at speed 1000 with 1 s to go gives
            // -1000. If the target has drawn away the result is capped at 0, and landing closes
            // the remaining gap.
            if (w > 0.001f) a = std::min(0.0f, static_cast<float>(2.0 * (d - Velocidad * w) / (w * w)));
            Velocidad += a * dt;
            if (Velocidad < 0) termina = true;
        }
        if (!termina) {
            // Capped at d, so a long interval between steps cannot overshoot.
            const double paso = std::min(static_cast<double>(Velocidad) * dt, d);
            // With x first, atan2 measures the angle from north, clockwise; that is why x below
            // takes the sine and y the cosine.
            Rumbo_Objetivo = static_cast<float>(
                std::atan2(Punto_Objetivo.x - Punto_Actual.x, Punto_Objetivo.y - Punto_Actual.y));
            if (d > 0.001) Punto_Actual.z -= (Punto_Actual.z - Punto_Objetivo.z) / d * paso;
            Punto_Actual.x += std::sin(Rumbo_Objetivo) * paso;
            Punto_Actual.y += std::cos(Rumbo_Objetivo) * paso;
            dc.Proy_a_Coord_Vista(Punto_Actual, Posicion);
            Tick_Ultimo_Paso = ahora;
            // Headings below -0.5 mean none given, as with the initial -10; Rumbo then keeps its
            // value.
            if (rumbo_seguido > -0.5f) Rumbo = rumbo_seguido;
            const float transcurrido = static_cast<float>(ahora - Tick_Inicio);
            const float total = static_cast<float>(Duracion);
            if (Tipo_Zoom == 1) {
                Escala_Actual = dc.Escala_De_Distancia(
                    Interpola(Distancia_Inicio, Distancia_Objetivo, transcurrido, total));
            } else if (Tipo_Zoom == 3) {
                // Each half has its own clock: at 1500 of 2000 ms the second half is 500 of 1000
                // ms in.
                const float medio = total * 0.5f;
                Escala_Actual = dc.Escala_De_Distancia(
                    transcurrido < medio ? Interpola(Distancia_Inicio, Distancia_Media, transcurrido, medio)
                                         : Interpola(Distancia_Media, Distancia_Objetivo,
                                                     transcurrido - medio, total - medio));
            }
            return 1;
        }
    }
    // Landing jumps to the exact target, whatever error the steps have gathered.
    En_Marcha = 0;
    Punto_Actual = Punto_Objetivo;
    if (!dc.Proy_a_Coord_Vista(Punto_Actual, Posicion)) Posicion = Coord_Objetivo;
    if (Tipo_Zoom != 0) Escala_Actual = dc.Escala_De_Distancia(Distancia_Objetivo);
    if (escala_seguido > 0) Escala_Actual = escala_seguido;
    return 2;
}

// The speed of -1 tells the caller that none is known. Without a zoom f is left as the caller set
// it. After landing the result is false, yet the position is still filled in.
bool TTransicionador3D::GetCoordsView(int, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int,
                                      float& f) {
    p = Posicion;
    a = Rumbo;
    b = false;
    c = -1.0f;
    d = Clase_Respuesta;
    if (Tipo_Zoom != 0) f = Escala_Actual;
    return En_Marcha != 0;
}
