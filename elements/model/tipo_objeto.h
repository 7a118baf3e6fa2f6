// The element types: one unsigned byte of every element. The numbers are fixed (files, peers and
// the type tests of the data pages compare them); the names are ours.
#pragma once
#include <cstdint>

enum TTipoObjetoGPS : uint8_t {
    TOG_Track = 0,
    TOG_Ruta = 1,
    TOG_Baliza = 2,
    TOG_Balizas = 3,  // waypoint file, also POI file
    TOG_Relieve = 6,
    TOG_Polilinea = 7,
    TOG_Mapa = 8,
    TOG_Tipo9 = 9,
    TOG_Tipo10 = 10,
    TOG_MovilMovingMap = 12,
    TOG_Polar = 13,
    TOG_PaginaTexto = 15,
    TOG_Tipo17 = 17,
    TOG_Capa = 18,
    TOG_Workspace = 19,
    TOG_MapaVectorial = 20,
    TOG_Dem = 23,
    TOG_Visor = 24,
    TOG_CjtoMapas = 25,
    TOG_CjtoTracks = 26,
    TOG_CjtoBalizas = 27,
    TOG_CjtoRutas = 28,
    TOG_CjtoRelieves = 29,
    TOG_Flota = 30,
    TOG_ListaCapas = 31,
    TOG_Tipo33 = 33,
    TOG_Tipo35 = 35,
    TOG_Imagen = 36,
    TOG_Video = 37,
    TOG_Tipo39 = 39,
    TOG_Tipo41 = 41,
    TOG_Modelo3D = 45,
    TOG_Tipo46 = 46,
    TOG_Contenedor = 48,
    TOG_Intercambio = 49,  // GPX, KML, KMZ: several kinds of element in one file
    TOG_Tipo50 = 50,
    TOG_SubCampos = 52,
    TOG_ManagerFiles = 53,
    TOG_ManagerTile = 54,
    TOG_CoordsManager = 56,
    TOG_ContenedorManager = 57,
    TOG_Script = 58,
    TOG_Tipo59 = 59,
    TOG_GeoCode = 60,
    TOG_ListElement = 64,
    TOG_Sonido = 65,
    TOG_Ninguno = 255,  // constructors pass -1
};

// The constructor argument is signed: -1 is stored as 255.
inline TTipoObjetoGPS Tipo_Objeto(int v) {
    return static_cast<TTipoObjetoGPS>(static_cast<uint8_t>(v));
}
