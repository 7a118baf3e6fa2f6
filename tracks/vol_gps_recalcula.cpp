// The recalculation of a track's derived values after its points changed, and its companions: the
// per-point colours, the projected coordinates and the datum change of all points.
#include <cmath>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/bloqueo_elemento.h"
#include "geodesy/proyeccion_handle.h"
#include "settings/config/config.h"
#include "tracks/idioma_tracks.h"
#include "tracks/vol_gps.h"

namespace {

// 1 January 1990 00:00:00 UTC: earlier times count as no time.
constexpr double kPrimerTiempoValido = 631152000.0;

// Both passes of the recalculation use this limit: slower steps are left out of the moving lengths
// and add to the stopped time. Without a configuration it is 0.4.
float Velocidad_Minima_Movimiento() {
    if (TConfig* c = Config()) return c->MinSpeed_Moving.GetValor();
    return 0.4f;
}

}  // namespace

// Runs the work that Recalculate leaves out on long tracks. The request is read before the call
// because the forced run clears it, and Recalcular must be set since Recalculate returns at once
// without it.
void TVolGPS::Recalcula_Si_Consulta() {
    if (!Recalcular && !Recalcular_En_Consulta) return;
    const bool forzar = Recalcular_En_Consulta != 0;
    Recalcular = 1;
    Recalculate(0, forzar);
}

// The step from i - 1 to i counts only if both points exist and i is joined to the one before.
// Both passes rely on this test before they read point i - 1.
bool TVolGPS::Step_Cuenta(int i) const {
    return i > 0 && Puntos.Existe(i) && Puntos.Existe(i - 1) && Puntos[i].Continua();
}

void TVolGPS::Recalculate(int, bool forzar) {
    if (!Recalcular) return;
    // A writer block: the child waypoints and segment records that go here are read elsewhere.
    TThreadBlockElem bloqueo(this, true, "TVolGPS::Recalculate");
    // Tested again under the block: another thread may have finished the work while this one
    // waited for it.
    if (!Recalcular) return;
    // Declared outside the try so that the error text can tell how far the run got: 1000 + i means
    // point i in the first pass.
    int progreso = 1;
    try {
        Recalculate_Bloqueado(forzar, progreso);
    } catch (...) {
        // Container reports and allocation failures alike end the run, never the thread.
        DString t("Exception in TVolGPS::Recalculate() ");
        t << "tr=" << progreso;
        Avisa_Error_Global(4001, t.c_str(), 0);
    }
}

// The first pass handles lengths, ranges and child waypoints for every track. The second, with top
// speed, stopped time, energy and slopes, runs for fewer than 1000 points or when forced.
void TVolGPS::Recalculate_Bloqueado(bool forzar, int& progreso) {
    // Cleared at the start, so a run that ends in an exception is not repeated until something
    // sets it again.
    Recalcular = 0;
    Intervalo_Medio = -1.0f;
    Paso_Medio = 0;
    Longitud_2D = Longitud_3D = 0;
    Velocidad_Max = 0;
    Tiene_Altitudes = 0;
    Tiene_Puntos_Validos = 0;
    Alt_Min = 10000.0f;
    // A user maximum acts as a floor: with 3000 set and a highest point of 2500 the result is
    // 3000.
    Alt_Max = Alt_Max_Usuario > 0 ? static_cast<float>(Alt_Max_Usuario) : -1000.0f;
    VZ_Max = VZ_Min = 0;
    Tiene_Nombres_Tramo = 0;
    Pendiente_Max = Pendiente_Min = 0;
    Tiempo_Parado = TDifTemps(0);
    Energia = Energia_Subida = 0;
    Tiempo_Subida = TDifTemps(0);
    Suma_Campo_94 = Suma_Campo_56 = 0;

    // The child waypoints are rebuilt from the points below; without this each run would add them
    // again.
    balizas.Vacia(true);
    progreso = 2;

    const int n = Puntos.Num_Elem();
    // A track without any joined point is one line.
    bool alguno_unido = false;
    for (int i = 0; i < n - 1 && !alguno_unido; ++i)
        if (Puntos.Existe(i) && Puntos[i].Continua()) alguno_unido = true;
    // This has to come before the step loop. With no joined point no step would count, and all
    // lengths would stay 0.
    if (!alguno_unido)
        for (int i = 0; i < n; ++i)
            if (Puntos.Existe(i)) Puntos[i].Set_Continua(true);
    // Segment records on (nearly) every point carry nothing: they all go.
    int con_tramo = 0;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && Puntos[i].tramo) ++con_tramo;
    // With 100 points, 91 records give 100.1 and are removed, while 90 give 99 and stay.
    if (1.1 * con_tramo > n)
        for (int i = 0; i < n; ++i)
            if (Puntos.Existe(i)) Puntos[i].Borra_Tramo();

    const float v_min = Velocidad_Minima_Movimiento();
    // Two sets of sums run side by side, over all steps and over moving ones; which becomes the
    // track length is settled once the quality of the times is known.
    double total3d = 0, total2d = 0, mov3d = 0, mov2d = 0, tiempo_total = 0;
    int pasos = 0, sin_tiempo = 0;
    // The first step sets both limits, so the starting 0 cannot pass for a measured vertical
    // speed.
    bool vz_inicial = true;
    for (int i = 0; i < n; ++i) {
        progreso = 1000 + i;
        if (!Puntos.Existe(i)) continue;
        TPuntVol& p = Puntos[i];
        if (!p.coord.Es_Valido()) p.flags &= static_cast<uint8_t>(~kPuntoValido);
        double d3 = 0;
        if (Step_Cuenta(i)) {
            const TPuntVol& a = Puntos[i - 1];
            const double dt = p.tiempo - a.tiempo;
            double d2 = TPuntoCoord::Distancia(a.coord, p.coord, 1);
            // True only for NaN, which would otherwise spread through every sum that follows.
            if (d2 != d2) d2 = 0;
            // A step with an altitude missing at either end counts as level. With both known, 30
            // along and 40 up give a step of 50.
            const double dz = a.Tiene_Altitud() && p.Tiene_Altitud()
                                  ? static_cast<double>(p.coord.altura) - a.coord.altura
                                  : 0;
            d3 = std::sqrt(d2 * d2 + dz * dz);
            const bool moviendo = Velocidad_Punto(i) >= v_min;
            total3d += d3;
            if (moviendo) mov3d += d3;
            if (d2 < 1000000) {
                total2d += d2;
                if (moviendo) mov2d += d2;
            }
            tiempo_total += dt;
            ++pasos;
            const double vz = Velocidad_Vertical_Punto(i);
            if (vz_inicial || vz < VZ_Min) VZ_Min = vz;
            if (vz_inicial || vz > VZ_Max) VZ_Max = vz;
            vz_inicial = false;
        }
        if (p.Valido()) Tiene_Puntos_Validos = 1;
        if (!Distancias_De_Fichero) {
            p.distancia = static_cast<float>(total3d);
        } else if (p.distancia < 0) {
            // Distances from the file are kept and only negative ones filled in: 500 at the
            // previous point plus a step of 12 gives 512. As points are handled in order, the
            // previous one is already complete.
            const float previa = i > 0 && Puntos.Existe(i - 1) ? Puntos[i - 1].distancia : 0.0f;
            p.distancia = i == 0 ? 0.0f : static_cast<float>(previa + d3);
        }
        if (p.coord.altura > 0) Tiene_Altitudes = 1;
        // Values below -990 stand for no altitude and stay out of the range.
        if (p.coord.altura >= -990) {
            if (p.coord.altura < Alt_Min) Alt_Min = p.coord.altura;
            if (p.coord.altura > Alt_Max) Alt_Max = p.coord.altura;
        }
        if (p.tiempo < kPrimerTiempoValido) ++sin_tiempo;
        if (p.tramo && !p.tramo->nombre.IsEmpty()) Tiene_Nombres_Tramo = 1;

        // The child waypoints: notes, else the start and the end of the track.
        TBaliza* b = nullptr;
        if (p.contenedor) {
            if (TFitxCont* nota = p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false)) {
                b = new TBaliza(this);
                b->nombre.Set_nom_total(nota->descripcion);
                b->SetSubString(TBaliza::TEXTO_NOMBRE, nota->descripcion.c_str());
                b->SetSubString(TBaliza::TEXTO_SIMBOLO, nota->nombre.nom_total());
                b->Set_Flag(0x10, true);
                // A single attachment is already expressed by the name and symbol. With more, the
                // waypoint gets a container of its own instead of sharing the point's.
                if (p.contenedor->adjuntos.Num_Elem() > 1) {
                    b->contenedor = new TContenedor(b);
                    b->contenedor->Copia(*p.contenedor);
                }
            }
        } else if (!p.tramo && (i == 0 || i == n - 1)) {
            const DString texto = i == 0 ? Texto_Idioma(SECCION_IDIOMA_TRACKS, 330) : Texto_Idioma(SECCION_IDIOMA_TRACKS, 331);
            b = new TBaliza(this);
            b->nombre.Set_nom_total(texto);
            b->SetSubString(TBaliza::TEXTO_NOMBRE, texto.c_str());
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, "waypoint");
        }
        if (b) {
            b->coord = p.coord;
            b->tiempo = p.tiempo;
            // The link back to the point, which Busca_Cercano_Tramo uses as the limits of a leg.
            b->indice_track = i;
            Anyade_Baliza(b, -1, false);
        }
    }
    // With no usable altitude and no user maximum the start value of -1000 is still there, and 0
    // replaces it.
    Alt_Max = Alt_Max < -999 ? 0 : Alt_Max;

    if (n < 1000 || forzar) {
        Recalcular_En_Consulta = 0;
        bool crecientes = true;
        const int modo = Movil ? Movil->Modo_Aberracion() : 0;
        bool pendiente_inicial = true;
        for (int i = 1; i < n; ++i) {
            if (!Step_Cuenta(i)) continue;
            TPuntVol& p = Puntos[i];
            if (!p.coord.Es_Valido()) p.flags &= static_cast<uint8_t>(~kPuntoValido);
            const double dt = p.tiempo - Puntos[i - 1].tiempo;
            if (dt < 0) crecientes = false;
            // Validated by the recent-speed memory; while the memory is still filling it reports 0,
            // and the step's own speed counts instead (a track's first steps are not stops).
            const float bruta = Velocidad_Punto(i);
            // Read before the speed calculation below, which may change the state of the memory.
            const bool lleno = Ultimos_Puntos.lleno != 0;
            float v = Cache_Aberracion_Calcula_Velocidad(i, bruta, modo);
            if (!lleno) v = bruta;
            if (v > Velocidad_Max) Velocidad_Max = v;
            if (v < v_min) Tiempo_Parado += TDifTemps(dt);
            // Only positive work is added, so steps with negative power do not take energy back
            // out of the total.
            const double e = Potencia(i) * dt;
            if (e > 0) Energia += e;
            if (Velocidad_Vertical_Punto(i) > 0.01) {
                Tiempo_Subida += TDifTemps(dt);
                if (e > 0) Energia_Subida += e;
            }
            const double s = Pendiente(i);
            if (pendiente_inicial || s < Pendiente_Min) Pendiente_Min = s;
            if (pendiente_inicial || s > Pendiente_Max) Pendiente_Max = s;
            pendiente_inicial = false;
        }
        // Time running backwards would have been subtracted from the stopped time, so the sum is
        // dropped.
        if (!crecientes) Tiempo_Parado = TDifTemps(0);
    }
    progreso = 10001;

    // More than half the points must lack a time: 6 of 10 do it, 5 of 10 do not.
    if (sin_tiempo * 2 > n) {
        sin_tiempos = 1;
        Tiempos_Iguales = 0;
    } else {
        sin_tiempos = 0;
        const double d = Duracion().segundos;
        Tiempos_Iguales = n > 2 && d > -1.0 && d < 0.1 ? 1 : 0;
    }
    // Without usable times no speed can tell moving from stopped, so the full sums serve as
    // lengths; otherwise only moving steps count.
    if (sin_tiempos || Tiempos_Iguales) {
        Longitud_2D = static_cast<float>(total2d);
        Longitud_3D = static_cast<float>(total3d);
    } else {
        Longitud_2D = static_cast<float>(mov2d);
        Longitud_3D = static_cast<float>(mov3d);
    }
    // Without any counted step the mean interval stays at -1 and the mean step at 0.
    if (pasos > 0) {
        Intervalo_Medio = static_cast<float>(tiempo_total / pasos);
        Paso_Medio = Longitud_2D / static_cast<float>(pasos);
    }
    Suma_Campo_94 = Suma_Campo_56 = 0;
    progreso = 10004;
    // Must follow the first pass, which sets the mark for valid points that this method tests.
    Calcula_Rectangulo();
}

// Emptied first and grown again, so the rectangle can also shrink after a point moves. Without
// valid points the earlier rectangle is kept.
void TVolGPS::Calcula_Rectangulo() {
    if (!Tiene_Puntos_Validos) return;
    Rectangulo.Vacia();
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i) && Puntos[i].Valido()) Rectangulo.Crece_Incluyendo(Puntos[i].coord, 0, false);
}

// Recolours just the last ultimos points: 10 of 100 starts at index 90. Zero, a negative number or
// more than the track holds means all.
void TVolGPS::Calcula_Colores(int ultimos) {
    const int n = Puntos.Num_Elem();
    const int desde = ultimos <= 0 || ultimos > n ? 0 : n - ultimos;
    const int campo = Config_LeeInt("Campos", "Colorear", -1);
    if (campo != -1) {
        // By a field: each point takes the scale's colour of the value at the point before it.
        IColorVariable* escala = Escala_Color(campo);
        if (!escala) return;
        for (int i = desde; i < n; ++i) {
            if (!Puntos.Existe(i)) continue;
            const int k = i > 0 && Puntos.Existe(i - 1) ? i - 1 : i;
            TValCampo v;
            TParamsRetValCampo params;
            // A point whose field gives no value keeps the colour it had.
            if (Retorna_Val_Campo_Punto(campo, k, v, params))
                Puntos[i].color = escala->Color_Valor(v.AsDouble());
        }
        return;
    }
    if (Config_LeeInt("Tracks", "TrackLegMode", 0) <= 1) return;
    TColorIG c = Color;
    for (int i = desde; i < n; ++i) {
        if (!Puntos.Existe(i)) continue;
        TPuntVol& p = Puntos[i];
        p.color = c;
        // The change applies from the following point on; the marked point itself still has the
        // old colour.
        if (p.flags & kPuntoCambiaColor) c = c == Color ? Color.Negative2() : Color;
    }
}

// Fills the projected position of every point once per projection and returns at once if that one
// is already cached. Numbers that do not fit in 16 bits are refused.
void TVolGPS::Calcula_Proyectadas(int proyeccion) {
    if (proyeccion <= 0 || proyeccion == Proyeccion || proyeccion > 0xFFFF) return;
    TProyeccionStock proy(static_cast<uint16_t>(proyeccion));
    for (int i = 0; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        TPuntVol& p = Puntos[i];
        double x = -1.0, y = -1.0;
        proy.Coord_a_Proy(p.coord, x, y);
        p.x_proy = static_cast<float>(x);
        p.y_proy = static_cast<float>(y);
    }
    // Recorded after the loop, so the number does not announce a projection before its coordinates
    // are in place.
    Proyeccion = static_cast<uint16_t>(proyeccion);
}

void TVolGPS::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i)) Puntos[i].Cambia_Datum(de, a);
    // Lengths and distances derive from the coordinates, so they are marked for the next
    // recalculation instead of being worked out here.
    Recalcular = 1;
    TeModifique(nullptr);
}
