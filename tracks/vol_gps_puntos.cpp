// Point operations of a track: the nearest point to a position, the end of a joined run, deleting
// one point, filling in missing positions and altitudes and dropping attachments that a loaded
// track carries on nearly every point.
#include "tracks/vol_gps.h"

namespace {

// Linear interpolation between the points a and b (a < b) of the given values.
template <class F>
void Interpola(int a, int b, F&& asigna) {
    for (int k = a + 1; k < b; ++k) asigna(k, static_cast<double>(k - a) / (b - a));
}

}  // namespace

int TVolGPS::Punto_Cercano(int primero, const TPuntoCoord& posicion, double limite, int modo) {
    int mejor = -1;
    double distancia = 0;
    for (int i = primero < 0 ? 0 : primero; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        const double d = TPuntoCoord::Distancia(Puntos[i].coord, posicion, 1);
        if (modo == 1 && d < limite) return i;
        if (mejor < 0 || d < distancia) {
            mejor = i;
            distancia = d;
        }
    }
    return mejor >= 0 && distancia < limite ? mejor : -1;
}

int TVolGPS::Fin_Tramo(int e) const {
    const int ultimo = Puntos.Num_Elem() - 1;
    int i = e + 1;
    if (i >= ultimo) return i;
    // The run goes on while the next point is joined to the one before it (its own bit 0x40, as the
    // recalculation counts the steps) and starts no segment of its own.
    while (i <= ultimo && Puntos.Existe(i) && Puntos[i].Continua() && !Puntos[i].tramo) ++i;
    return i - 1;
}

bool TVolGPS::Elimina_SubObjeto(int i) {
    if (!Puntos.Existe(i)) return false;
    Puntos.Elimina_Pos(i, true);
    TeModifique(nullptr);
    return true;
}

void TVolGPS::Interpola_Posiciones() {
    const int n = Puntos.Num_Elem();
    for (int i = 0; i < n; ++i)
        if (!Puntos.Existe(i)) return;
    // Positions between the points whose position is valid.
    int anterior = -1;
    for (int i = 0; i < n; ++i) {
        if (!(Puntos[i].flags & kPuntoValido)) continue;
        if (anterior < 0) {
            for (int k = 0; k < i; ++k) {
                Puntos[k].coord.lon = Puntos[i].coord.lon;
                Puntos[k].coord.lat = Puntos[i].coord.lat;
            }
        } else if (i - anterior >= 2) {
            const double lon_a = Puntos[anterior].coord.Lon_Grados(), lat_a = Puntos[anterior].coord.Lat_Grados();
            const double lon_b = Puntos[i].coord.Lon_Grados(), lat_b = Puntos[i].coord.Lat_Grados();
            Interpola(anterior, i, [&](int k, double f) {
                const float alt = Puntos[k].coord.altura;
                Puntos[k].coord.Grados_a_Coord(TPuntoGrados(lon_a + (lon_b - lon_a) * f, lat_a + (lat_b - lat_a) * f, alt));
                Puntos[k].coord.altura = alt;
            });
        }
        anterior = i;
    }
    if (anterior >= 0)
        for (int k = anterior + 1; k < n; ++k) {
            Puntos[k].coord.lon = Puntos[anterior].coord.lon;
            Puntos[k].coord.lat = Puntos[anterior].coord.lat;
        }
    // Altitudes between the points whose altitude is valid; after the last none change.
    anterior = -1;
    for (int i = 0; i < n; ++i) {
        if (!(Puntos[i].flags & kPuntoAltitud1)) continue;
        if (anterior >= 0 && i - anterior >= 2) {
            const double a = Puntos[anterior].coord.altura, b = Puntos[i].coord.altura;
            Interpola(anterior, i, [&](int k, double f) { Puntos[k].coord.altura = static_cast<float>(a + (b - a) * f); });
        }
        anterior = i;
    }
}

void TVolGPS::Limpia_Adjuntos() {
    const int n = Puntos.Num_Elem();
    int con = 0;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i) && Puntos[i].contenedor) ++con;
    if (con <= 1000 && con != n) return;
    for (int i = 0; i < n; ++i)
        if (Puntos.Existe(i)) Puntos[i].Borra_Contenedor();
}
