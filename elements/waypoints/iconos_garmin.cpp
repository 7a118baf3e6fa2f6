/*
 * Translates waypoint symbols between names and the numbers or codes of several formats by
 * scanning fixed tables, keeping no state between calls. An unknown symbol gets a fallback that
 * differs by format, so a round trip can change it.
 */
#include "elements/waypoints/iconos_garmin.h"

#include <strings.h>

#include <cstring>

namespace {
#include "elements/waypoints/tabla_iconos_garmin.inc"

constexpr int kNumIconos = static_cast<int>(sizeof kTablaIconos / sizeof kTablaIconos[0]);
static_assert(kNumIconos == 292, "the symbol table has 292 entries");

// A null on either side never matches, so a null name ends in the caller's fallback.
bool Igual(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

const TEntradaIcono* Por_Nombre(const char* nombre) {
    for (const auto& e : kTablaIconos)
        if (Igual(e.nombre, nombre)) return &e;
    return nullptr;
}
}  // namespace

int Num_Iconos_Garmin() { return kNumIconos; }
const TEntradaIcono& Icono_Garmin(int i) { return kTablaIconos[i]; }

int Id_Garmin_Icono(const char* nombre) {
    const TEntradaIcono* e = Por_Nombre(nombre);
    // 18 covers only an unknown name; a row without a Garmin id returns its -1.
    return e ? e->id_garmin : 18;
}

DString Nombre_Icono_Garmin(int id) {
    // The test on -1 keeps rows without an id from matching. If no row has 9999, the result is
    // "_garminID9999".
    for (const auto& e : kTablaIconos)
        if (e.id_garmin == id && id != -1) return DString(e.nombre);
    DString s("_garminID");
    s << id;
    return s;
}

int Id_D103_Icono(const char* nombre) {
    const TEntradaIcono* e = Por_Nombre(nombre);
    return e && e->d103 >= 0 ? e->d103 : 0;
}

DString Nombre_Icono_D103(int numero) {
    if (numero < 0) return DString();
    for (const auto& e : kTablaIconos)
        if (e.d103 == numero) return DString(e.nombre);
    return DString();
}

DString Nombre_Icono_Ozi(int numero) {
    if (numero < 0) return DString();
    for (const auto& e : kTablaIconos)
        if (e.ozi == numero) return DString(e.nombre);
    return DString();
}

DString Nombre_Icono_GPX(const char* gpx) {
    for (const auto& e : kTablaIconos)
        if (Igual(e.gpx, gpx)) return DString(e.nombre);
    return DString(gpx ? gpx : "");
}

int Codigo_MLR_Icono(const char* nombre) {
    const TEntradaIcono* e = Por_Nombre(nombre);
    return e && e->mlr >= 0 ? e->mlr : 53;
}

DString Nombre_Icono_MLR(int codigo) {
    // A negative code skips the scan, since -1 would match rows that have none. An unmatched code
    // becomes one character: 65 gives "A".
    if (codigo >= 0)
        for (const auto& e : kTablaIconos)
            if (e.mlr == codigo) return DString(e.nombre);
    DString s;
    s += static_cast<char>(codigo);
    return s;
}

DString Codigo_Magellan_Icono(const char* nombre) {
    // Rows without a code are passed over, so a later row of the same name can still supply one.
    for (const auto& e : kTablaIconos)
        if (e.magellan && Igual(e.nombre, nombre)) return DString(e.magellan);
    return DString("ai");
}

DString Nombre_Icono_Magellan(const char* codigo) {
    if (!codigo) return DString();
    for (const auto& e : kTablaIconos)
        if (e.magellan && std::strcmp(e.magellan, codigo) == 0) return DString(e.nombre);
    return DString();
}

int Indice_Tipo_CoursePoint(const char* tipo) {
    if (!tipo) return 0;
    // 0 is both the first type's index and the answer for an unknown type.
    for (int i = 0; i < 16; ++i)
        if (std::strcmp(kTiposCoursePoint[i], tipo) == 0) return i;
    return 0;
}

const char* Nombre_Tipo_CoursePoint(int indice) {
    if (indice < 0 || indice > 15) return nullptr;
    return kTiposCoursePoint[indice];
}
