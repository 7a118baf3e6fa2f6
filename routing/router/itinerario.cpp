// The detailed itinerary: road geometry and names for the legs of a stretch of a calculated route,
// the manoeuvre at each point, merged complex junctions, numbered roundabout exits, the points that
// need no instruction dropped, and the arrows and announcement plans of what remains.
#include <cmath>
#include <mutex>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/desplaza_desde.h"
#include "geodesy/polyline/polilinea.h"
#include "base/numeric/numeros.h"
#include "base/numeric/vectores.h"
#include "elements/capas/estilo_polilinea.h"
#include "graphics/colors/color_ig.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/guidance/senyal_arco.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Legs of a stretch, and the arrow's measures (metres, radians).
constexpr int kPuntosTramo = 10;
// The arrow starts 30 m before the manoeuvre and runs 30 m past it, unless a roundabout or merged
// junction changes that.
constexpr double kColaFlecha = 30, kCabezaFlecha = 30;
// The wing angle is 140 degrees from the heading, so each wing lies about 11 m behind the line's
// end and 9.3 m to its side, with the tip 8 m ahead.
constexpr double kPuntaFlecha = 8, kAlaFlecha = 14.424, kAnguloAla = 2.4434609;
// Stored in fin_flecha of a path record whose arrow was absorbed by the one before it, so that a
// later pass does not draw it again.
constexpr uint8_t kFlechaUnida = 'c';

// These are the codes that Cuenta_Salidas_Rotonda writes: 504 or 550 plus an exit number from 1 to
// 8.
bool Es_Salida_Numerada(int c) { return (c >= 505 && c <= 512) || (c >= 551 && c <= 558); }

bool Flechas_Activas() { return Config_LeeBool("TiempoReal", "DrawOnRoadRouteArrows", true); }

// Leg i hangs on point i. An index outside the route gives null, so callers may ask for the leg
// before point 0.
TPolilineaCoords* Geometria(TRuta& r, int i) { return i >= 0 && i < r.Num_Balizas() ? r.GetBaliza(i)->polilinea : nullptr; }

// Has no range check of its own; the index must be that of an existing point.
int16_t Codigo(TRuta& r, int i) { return r.GetBaliza(i)->num_icono; }

}  // namespace

// The leading :: is needed: without it the member would call itself instead of the free function.
void TContextoRouting::Asigna_Iconos(TBaliza& b) { ::Asigna_Iconos(b); }

// Needs the geometry of legs i - 1 and i to be set already, because the lanes are chosen by the
// angle between them.
std::string TContextoRouting::Guia_Maniobra(TRuta& ruta, int i, const TNodoRed& nodo, int arco) {
    // The description is what the guidance shows of the manoeuvre at route point i: the map's
    // signpost of the arc taken, and the lanes of the arc arrived by with those of this turn in
    // capitals ("SIGNPOST#LANES"); empty where the map has neither. Where the arc taken has no
    // signpost, the signs over the lanes of this turn are the signpost.
    std::string senyal = arco >= 0 ? Senyal_Texto_Arco(router_.Texto_Arco_Red(nodo, arco)) : std::string();
    std::string carriles;
    std::vector<std::string> senyales_carriles;
    TCaminoOnRoad* camino = ruta.Get_Camino();
    TPolilineaCoords* antes = Geometria(ruta, i - 1);
    TPolilineaCoords* despues = Geometria(ruta, i);
    // Lanes belong to the arc arrived by, which is listed at the previous node. The first point
    // and a point reached from an off-road start, whose node is -1, therefore get none.
    if (i >= 1 && camino && camino->Existe(i - 1) && (*camino)[i - 1].nodo != -1 && antes && despues) {
        const TPuntRutaOnRoad& p = (*camino)[i - 1];
        TNodoRed previo;
        if (router_.Lee_Nodo(p.nodo, previo)) {
            const int a = Arco_Hacia(previo, (*camino)[i].nodo, p.arco_salida);
            if (a >= 0) {
                const std::string texto = router_.Texto_Arco_Red(previo, a);
                carriles = Carriles_Texto_Arco(texto);
                senyales_carriles = Senyales_Carriles_Texto_Arco(texto);
            }
        }
        if (!carriles.empty()) {
            // The turn is measured from the heading at the end of the arriving leg to the heading
            // at the beginning of the leaving one.
            const double r1 = antes->Rumbo_Extremo(true, -1), r2 = despues->Rumbo_Extremo(false, -1);
            double giro = 0;
            Angulo_Vectores(vector2D::XY(std::cos(r1), std::sin(r1)),
                            vector2D::XY(std::cos(r2), std::sin(r2)), giro);
            carriles = Elige_Carriles(carriles, giro);
            if (senyal.empty()) senyal = Senyal_Carriles_Elegidos(carriles, senyales_carriles);
        }
    }
    if (senyal.empty() && carriles.empty()) return std::string();
    // Lanes without a signpost come out with a leading '#', so the part after the mark is lanes in
    // either case.
    return carriles.empty() ? senyal : senyal + "#" + carriles;
}

// Works in two phases under the router's lock: a loop gives each new leg its geometry and each
// point its code, then four passes rework the codes and points. A stop during the loop returns
// true but skips the passes and leaves the stretch mark unchanged.
bool TContextoRouting::Detalla_Itinerario(TRuta& ruta, int& limite, TMonitorProc* monitor) {
    std::unique_lock<std::recursive_mutex> cerrojo(router_.Lock(), std::try_to_lock);
    if (!cerrojo.owns_lock()) return false;
    // A router given its networks without maps keeps them.
    if (router_.Tiene_Mapas()) router_.Recoge_Redes();
    TCaminoOnRoad* camino = ruta.Get_Camino();
    if (!camino) return false;
    router_.Set_Nombres_Redes(true);
    const int n = ruta.Num_Balizas();
    if (n == 0) return true;
    bool incremental = false;
    if (limite == -1) {
        // The mark holds the index after the last detailed point: a mark of 12 gives a limit of
        // 22, or the last point if that comes first.
        limite = std::min(camino->palabra_reserva + kPuntosTramo, n - 1);
        incremental = true;
    }
    limite = std::min(limite, n - 1);
    int primero = -1;
    bool saltado = false;
    bool rotonda_previa = false, interno_previo = false;
    for (int i = 1; i < n; ++i) {
        if (monitor && monitor->HayStop()) return true;
        // Past the limit the loop jumps to the last point, so the final leg is detailed too. With
        // 50 points and a limit of 10, legs 0 to 9 are followed by leg 48.
        if (i > limite && i < n - 1) {
            i = n - 1;
            saltado = true;
        }
        // A leg that has geometry was detailed by an earlier call or is a straight off-road leg,
        // so repeated calls do only the new legs.
        if (Geometria(ruta, i - 1) || !camino->Existe(i - 1) || !camino->Existe(i)) continue;
        TPuntRutaOnRoad& a = (*camino)[i - 1];
        const TPuntRutaOnRoad& b = (*camino)[i];
        if (a.nodo == -1 || b.nodo == -1) continue;
        // The passes start at the first point detailed by this call; if there is none, they are
        // skipped.
        if (primero < 0) primero = i - 1;
        const int32_t carretera = a.arco_salida >= 0 ? a.arco_salida : router_.Arco_Entre(a.nodo, b.nodo);
        const TPuntoCoord pa = router_.PuntoCoord_Nodo(a.nodo), pb = router_.PuntoCoord_Nodo(b.nodo);
        TNodoRed nodo;
        int arco = -1;
        if (router_.Lee_Nodo(a.nodo, nodo)) arco = Arco_Hacia(nodo, b.nodo, carretera);
        const uint8_t* registro = arco >= 0 ? nodo.Registro(arco) : nullptr;
        const bool rotonda = registro && Clase_Registro(registro) == 3;
        const bool interno = registro && Interno_Registro(registro) != 0;
        const bool ferry = registro && Ferry_Texto_Arco(router_.Texto_Arco_Red(nodo, arco));
        auto* g = new TPolilineaCoords(&ruta);
        std::vector<TPuntoCoord> puntos;
        // The road's own shape is used when the network yields at least two points; otherwise the
        // leg is a straight line between its two route points.
        if (registro && nodo.red && carretera >= 0 && nodo.red->Geometria_Carretera(carretera, pa, pb, puntos) &&
            puntos.size() >= 2) {
            g->Set_Puntos(puntos.data(), int(puntos.size()));
        } else {
            g->Anyade_Punto(ruta.GetBaliza(i - 1)->coord);
            g->Anyade_Punto(ruta.GetBaliza(i)->coord);
        }
        // The next point reads this as the road it is reached by, so it is filled in before the
        // loop moves on.
        if (a.arco_salida < 0 && registro) a.arco_salida = Carretera_Registro(registro);
        // The leg must be in place before Guia_Maniobra runs below, which reads its heading.
        ruta.Set_Tramo_OnRoad(g, i - 1, true);
        const std::string nombre = arco >= 0 ? router_.Nombre_Arco(nodo, arco) : std::string();
        TBaliza& punto = *ruta.GetBaliza(i - 1);
        // A name already given, such as that of the start, is kept.
        if (punto.GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty() && !nombre.empty())
            punto.SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
        // Boarding a ferry is its own manoeuvre, whatever the junction at the pier: the arc taken
        // crosses by ferry and the arc arrived by does not.
        if (punto.num_icono == kCodigoSinClasificar && ferry) {
            // Two ferry legs in a row mean one boarding: the first pier gets code 1500, while the
            // point between the two legs is classified like any junction.
            bool a_bordo = false;
            TNodoRed previo;
            if (i > 1 && camino->Existe(i - 2) && (*camino)[i - 2].nodo != -1 &&
                router_.Lee_Nodo((*camino)[i - 2].nodo, previo)) {
                const int k = Arco_Hacia(previo, a.nodo, (*camino)[i - 2].arco_salida);
                a_bordo = k >= 0 && Ferry_Texto_Arco(router_.Texto_Arco_Red(previo, k));
            }
            if (!a_bordo) punto.num_icono = kCodigoFerry;
        }
        if (punto.num_icono == kCodigoSinClasificar) {
            // Without a previous record both the node and the road arrived by are passed as -1.
            const bool hay_previo = i > 1 && camino->Existe(i - 2);
            punto.num_icono = Calcula_Maniobra(a.nodo, hay_previo ? a.arco_entrada : -1, b.nodo,
                                               hay_previo ? (*camino)[i - 2].arco_salida : -1, a.arco_salida,
                                               rotonda_previa, rotonda, interno_previo, interno);
        }
        const int c = punto.num_icono;
        // These roundabout codes are recounted or dropped by the passes below, so no guidance text
        // is written for them. Other points fall back on the road name when the map has neither
        // signpost nor lanes.
        if (c != 501 && c != 550 && c != 502 && c != 403) {
            const std::string guia = Guia_Maniobra(ruta, i - 1, nodo, arco);
            punto.SetSubString(TBaliza::TEXTO_DESCRIPCION, guia.empty() ? nombre.c_str() : guia.c_str());
        }
        rotonda_previa = rotonda;
        interno_previo = interno;
        // A stretch never ends inside a roundabout or a complex junction.
        if (!saltado && (rotonda || interno) && limite - 1 <= i && limite < n - 1) ++limite;
    }
    if (primero >= 0) {
        // The order is binding: merging and exit counting read codes whose points
        // Simplifica_Maniobras removes, and the announcements measure distances between the points
        // that remain. The last two passes also lower the limit as points go.
        Revisa_Cruces_Complejos(ruta, primero, limite);
        Cuenta_Salidas_Rotonda(ruta, primero, limite);
        Simplifica_Maniobras(ruta, primero, limite);
        Prepara_Avisos(ruta, primero, limite);
    }
    camino->palabra_reserva = limite + 1;
    if (!incremental) camino->Compacta(true);
    return true;
}

// Treats the points from a code 1600 to the next 1601 as one junction. If no 1601 follows within
// the stretch, the 1600 stays as it is and the simplifying pass drops it.
void TContextoRouting::Revisa_Cruces_Complejos(TRuta& ruta, int primero, int ultimo) {
    TCaminoOnRoad* camino = ruta.Get_Camino();
    const int n = ruta.Num_Balizas();
    ultimo = std::min(ultimo, n - 1);
    const bool flechas = Flechas_Activas();
    for (int a = std::max(primero, 0); a <= ultimo;) {
        if (Codigo(ruta, a) != 1600 || !camino->Existe(a)) {
            ++a;
            continue;
        }
        int i = a + 1;
        while (i <= ultimo && Codigo(ruta, i) != 1601) ++i;
        if (i > ultimo || !camino->Existe(i)) {
            ++a;
            continue;
        }
        const int32_t siguiente = i + 1 < n && camino->Existe(i + 1) ? (*camino)[i + 1].nodo : -1;
        // The joined node stands for the whole run, so the turn is judged from the node before the
        // junction to the node after it, not at each inner node.
        const int32_t union_id = router_.Crea_Nodo_Union((*camino)[a].nodo, siguiente, (*camino)[i].nodo);
        const int16_t c = Calcula_Maniobra(union_id, (*camino)[a].arco_entrada, siguiente, -1, -1, false, false, false,
                                           false);
        ruta.GetBaliza(a)->num_icono = c;
        // The mark carries both ends through Simplifica_Maniobras, which would drop a bare 1601: a
        // turn of 201 becomes 10201 and its closing point 11601. Flechas_Maniobra takes the marks
        // off again. A result of 0 leaves both unmarked, and they are dropped.
        if (flechas && c != 0) {
            ruta.GetBaliza(a)->num_icono = int16_t(c + kMarcaCruce);
            ruta.GetBaliza(i)->num_icono = int16_t(Codigo(ruta, i) + kMarcaCruce);
        }
        a = i + 2;
    }
}

// Counts the 502 and 504 points that follow an entry, passing over 403 and stopping at any other
// code. The sequence 501, 502, 403, 502, 504, 1 counts three exits and turns 501 into 507.
void TContextoRouting::Cuenta_Salidas_Rotonda(TRuta& ruta, int primero, int ultimo) {
    const int n = ruta.Num_Balizas();
    ultimo = std::min(ultimo, n - 1);
    for (int a = std::max(primero, 0); a <= ultimo; ++a) {
        const int c = Codigo(ruta, a);
        if (c != 501 && c != 550) continue;
        int salidas = 0;
        for (int k = a + 1; k < n; ++k) {
            const int d = Codigo(ruta, k);
            if (d == 403) continue;
            if (d != 502 && d != 504) break;
            ++salidas;
            if (k == n - 1) break;
        }
        // Only eight numbered codes exist for each kind of entry, so with no exit or more than
        // eight the entry keeps its code.
        if (salidas >= 1 && salidas <= 8) ruta.GetBaliza(a)->num_icono = int16_t((c == 501 ? 504 : 550) + salidas);
    }
}

// Walks backwards so that a removal shifts only points already visited. Point 0 and the route's
// last point are kept whatever their codes, and the limit falls by one for each point removed.
void TContextoRouting::Simplifica_Maniobras(TRuta& ruta, int primero, int& ultimo) {
    bool quitados = false;
    for (int i = ultimo - 1; i >= std::max(primero, 1); --i) {
        if (i >= ruta.Num_Balizas() - 1) continue;
        const int j = i - 1;
        const int c = Codigo(ruta, i);
        bool quita = false;
        // Code 2000 left the choice to the angle, which can be measured now that the legs have
        // geometry. A missing leg or a bend under 40 degrees drops the point; a sharper one
        // becomes 201 or 302 by the sign of the cross product.
        if (c == kCodigoDecideAngulo || c == kCodigoDecideAngulo + kMarcaCruce) {
            quita = true;
            TPolilineaCoords* gj = Geometria(ruta, j);
            TPolilineaCoords* gi = Geometria(ruta, i);
            if (i + 1 <= ultimo && gj && gi) {
                const double r1 = gj->Rumbo_Extremo(true, -1), r2 = gi->Rumbo_Extremo(false, -1);
                const vector2D u = vector2D::XY(std::cos(r1), std::sin(r1)), v = vector2D::XY(std::cos(r2), std::sin(r2));
                double angulo = 0;
                Angulo_Vectores(u, v, angulo);
                quita = std::fabs(angulo) < 40;
                // A merged junction right before a numbered roundabout exit code is dropped
                // despite its angle, leaving the roundabout's instruction to stand.
                if (!quita && c != kCodigoDecideAngulo && Es_Salida_Numerada(Codigo(ruta, i + 1)) &&
                    TPuntoCoord::Distancia(ruta.GetBaliza(i)->coord, ruta.GetBaliza(i + 1)->coord, 5) < 30)
                    quita = true;
                if (!quita) ruta.GetBaliza(i)->num_icono = vector2D::Producto_Vectorial(u, v) > 0 ? 201 : 302;
            }
        } else {
            quita = c == 502 || c == 403 || c == 1600 || c == 1601 || c == 1602 || c == 0;
        }
        if (!quita) continue;
        ruta.Elimina_Punto(i, false);
        quitados = true;
        --ultimo;
        // After the removal the next point has moved to index i. If it is the closing half of the
        // same merged junction it has lost its partner, so it goes too.
        if (c == kCodigoDecideAngulo + kMarcaCruce && i < ruta.Num_Balizas() - 1 &&
            Codigo(ruta, i) == 1601 + kMarcaCruce) {
            ruta.Elimina_Punto(i, false);
            --ultimo;
        }
    }
    if (quitados) ruta.TeModifique(nullptr);
}

void TContextoRouting::Prepara_Avisos(TRuta& ruta, int primero, int& ultimo) {
    TCaminoOnRoad* camino = ruta.Get_Camino();
    if (!camino) return;
    // Arrows come first because they take the marks off the codes and may remove points, while the
    // icons, words and distances below need the final ones.
    if (Flechas_Activas()) Flechas_Maniobra(ruta, ultimo);
    // The last announcement distance runs on from one point to the next.
    float g = 60;
    for (int a = std::max(primero, 0); a <= ultimo && a < ruta.Num_Balizas(); ++a) {
        TBaliza& b = *ruta.GetBaliza(a);
        TAvisoProximidad w[3];
        // A distance of -1 marks an unused slot, which is filtered out when the plan is stored.
        for (TAvisoProximidad& x : w) x = {-1.0f, 0};
        if (a == 0) {
            if (b.num_icono != kCodigoInicio) w[2] = {g, 1};
        } else {
            // The last call comes at 100 on a leg flagged as fast and at 60 otherwise.
            if (camino->Existe(a - 1)) g = (*camino)[a - 1].rapido ? 100.0f : 60.0f;
            const double d = ruta.Distancia_Entre_Balizas(a - 1, a);
            int o = int(d);
            // Distances over 100 are rounded down to hundreds. With g at 60, a leg of 1,250 gives
            // 800, 300 and 60; 650 gives 600, 300 and 60; 450 gives 400 and 60; 200 gives 60; and
            // 45 gives 45.
            if (d > 100) o = o / 100 * 100;
            if (d > 800) {
                w[0] = {800, 0};
                w[1] = {300, 1};
                w[2] = {g, 0};
            } else if (d > 500) {
                w[0] = {float(o), 0};
                w[1] = {300, 1};
                w[2] = {g, 0};
            } else if (d > 300) {
                w[0] = {float(o), 1};
                w[2] = {g, 0};
            } else if (d > g) {
                w[2] = {g, 1};
            } else {
                w[2] = {float(o), 1};
            }
        }
        Asigna_Iconos(b);
        TStringNomFitx palabra;
        // A point that already has a container is left alone, so a second pass over it does not
        // add the sound and its distances twice.
        if (Palabra_Maniobra(b.num_icono, palabra) && !b.contenedor && b.CreateContenedor() && b.contenedor) {
            b.contenedor->Anyade_Fichero(palabra.nom_total(), "", kAdjuntoSonido);
            for (const TAvisoProximidad& x : w)
                if (x.distancia >= 0) b.contenedor->avisos.Anyade(x);
        }
        // Path nodes were created with proximity 0; they get the route's value once their
        // announcements are prepared.
        b.escala_limite = Float_a_Decimal16(kProximidadRuta);
    }
}

// Walks from the end to the start because an arrow may be joined with the one after it, and
// because a roundabout entry needs the heading of its exit, which lies further along.
void TContextoRouting::Flechas_Maniobra(TRuta& ruta, int& ultimo) {
    TCaminoOnRoad& camino = *ruta.Get_Camino();
    TPolilineaCoords* siguiente = nullptr;
    int pendiente = -1;
    float salida = -1.0f;
    // Joins this arrow with the next one where they overlap; the next one's point becomes 'c'.
    auto une = [&](int n) {
        if (!camino.Existe(n + 1) || !siguiente || !camino[n].maniobra || siguiente == camino[n].maniobra) return;
        if (!camino[n].maniobra->Empalma(siguiente, 5)) return;
        // The absorbed arrow is deleted through the path record that holds it, and that pointer is
        // cleared so that nothing refers to the freed line.
        for (int k = n + 1; k < camino.Num(); ++k)
            if (camino.Existe(k) && camino[k].maniobra == siguiente) {
                delete camino[k].maniobra;
                camino[k].maniobra = nullptr;
                camino[k].fin_flecha = kFlechaUnida;
                break;
            }
        siguiente = nullptr;
        // Once the arrows are joined, the closing point of a merged junction has no instruction of
        // its own and is removed.
        if (n + 1 < ruta.Num_Balizas() - 1 && Codigo(ruta, n + 1) == 1601) {
            ruta.Elimina_Punto(n + 1);
            --ultimo;
        }
    };
    for (int n = std::min(ultimo, ruta.Num_Balizas() - 1); n >= 0; --n) {
        if (!camino.Existe(n)) continue;
        if (camino.Existe(n + 1) && camino[n + 1].maniobra) siguiente = camino[n + 1].maniobra;
        if (camino[n].maniobra) {
            une(n);
            continue;
        }
        const int c = Codigo(ruta, n);
        TPolilineaCoords* antes = Geometria(ruta, n - 1);
        TPolilineaCoords* despues = Geometria(ruta, n);
        if (n == 0 || camino[n].fin_flecha == kFlechaUnida || !antes || !despues || antes->Num_Puntos() < 2 ||
            despues->Num_Puntos() < 2 || c == 0)
            continue;
        // Code 1 on the next point means that it has not been detailed yet, so this arrow waits
        // for a later stretch. Merged junctions and roundabout exits are drawn anyway.
        if (n + 1 < ruta.Num_Balizas() && Codigo(ruta, n + 1) == kCodigoSinClasificar && c < kMarcaCruce && c != 504)
            continue;
        double cola = kColaFlecha, cabeza = kCabezaFlecha;
        const double l1 = antes->Longitud(), l2 = despues->Longitud();
        TBaliza& b = *ruta.GetBaliza(n);
        if (Es_Salida_Numerada(c)) {
            // The exit heading was stored when the walk passed the 504 point. The resulting
            // direction symbol is copied to that point too, so entry and exit show the same one.
            b.num_icono2 = Tipo_Rotonda(antes->Rumbo_Extremo(true, 60), salida, c);
            if (b.num_icono2 > 0) {
                Asigna_Iconos(b);
                if (pendiente >= 0 && pendiente < ruta.Num_Balizas()) {
                    TBaliza& p = *ruta.GetBaliza(pendiente);
                    p.SetSubString(TBaliza::TEXTO_SIMBOLO, b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str());
                    p.SetSubString(TBaliza::TEXTO_ICONO2, b.GetSubString(TBaliza::TEXTO_ICONO2).c_str());
                    p.num_icono2 = b.num_icono2;
                    p.icono = nullptr;
                    p.atributos &= ~(1u << 20);
                }
            }
            // Cleared so that an earlier roundabout does not pick up this one's exit.
            pendiente = -1;
            salida = -1.0f;
            // The arrow covers the whole leg up to the next point, where the exit's arrow begins
            // with no tail, so the two can be joined.
            cabeza = l2;
        }
        int k = c;
        if (k == 504) {
            cola = 0;
            salida = despues->Rumbo_Extremo(false, 60);
            pendiente = n;
        }
        if (k >= kMarcaCruce) {
            // The mark comes off here: 10201 becomes 201 and its arrow covers the whole leg, while
            // 11601 becomes 1601 and its arrow starts at the point itself.
            k -= kMarcaCruce;
            b.num_icono = int16_t(k);
            if (k == 1601) cola = 0;
            else cabeza = l2;
        }
        auto* f = new TPolilineaCoords(nullptr);
        // The tail is cut to the leg's length: a leg of 12 m gives a tail from 0 to 12 instead of
        // starting at -18.
        antes->Extrae_Tramo(*f, std::max(0.0, l1 - cola), l1);
        despues->Extrae_Tramo(*f, 0, std::min(cabeza, l2));
        f->Get_Estilo()->Color_Linea = TColoresIG::F_LtGreen();
        if (f->Num_Puntos() >= 2) {
            const TPuntoCoord p1 = f->Punto(f->Num_Puntos() - 2), p2 = f->Punto(f->Num_Puntos() - 1);
            // The head points along the last segment of the line, so at least two points are
            // needed.
            const double r = TPuntoCoord::Rumbo_a(p1, p2, false);
            TPuntoCoord q[4];
            // The corners run wing, tip, wing and a notch 8 m behind the line's end; repeating the
            // first corner closes the outline.
            const TDesplazaDesde punta(p2);
            punta.Desplaza(q[0], r + kAnguloAla, kAlaFlecha);
            punta.Desplaza(q[1], r, kPuntaFlecha);
            punta.Desplaza(q[2], r - kAnguloAla, kAlaFlecha);
            punta.Desplaza(q[3], r, -kPuntaFlecha);
            for (const TPuntoCoord& x : q) f->Anyade_Punto(x);
            f->Anyade_Punto(q[0]);
            f->Recalcula_Extremos();
        }
        // Measured after the head is added, so the outline counts in the length.
        f->Calcula_Longitud();
        // The path record now holds the arrow, and the joining step below looks for it there.
        camino[n].maniobra = f;
        camino[n].fin_flecha = 1;
        une(n);
    }
}
