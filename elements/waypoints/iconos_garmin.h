// The waypoint symbol table: between the system's symbol names and Garmin ids, the old Garmin
// numbers, OziExplorer numbers, GPX names, MLR codes and Magellan codes; and the course point
// types of TCX files. Every look-up scans the table in its fixed order; the first match wins.
#pragma once
#include "base/strings/dstring.h"

struct TEntradaIcono {
    int id_garmin;   // -1 none
    int ozi;         // -1 none
    int mlr;         // a character code, -1 none
    int d103;        // 0-15, -1 none
    const char* gpx;
    const char* nombre;
    const char* magellan;  // or null
};

int Num_Iconos_Garmin();
const TEntradaIcono& Icono_Garmin(int i);

int Id_Garmin_Icono(const char* nombre);
DString Nombre_Icono_Garmin(int id);
int Id_D103_Icono(const char* nombre);
DString Nombre_Icono_D103(int numero);
DString Nombre_Icono_Ozi(int numero);
DString Nombre_Icono_GPX(const char* gpx);
int Codigo_MLR_Icono(const char* nombre);
DString Nombre_Icono_MLR(int codigo);
DString Codigo_Magellan_Icono(const char* nombre);
DString Nombre_Icono_Magellan(const char* codigo);
int Indice_Tipo_CoursePoint(const char* tipo);
// Null for an index outside 0-15.
const char* Nombre_Tipo_CoursePoint(int indice);
