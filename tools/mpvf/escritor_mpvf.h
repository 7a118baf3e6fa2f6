// The writer of fast vector map files: the map header of every version from 4 to 26, the level
// tables, and cells of versions 9 to 15 in storage kinds 0 (plain), 1 (deflated) and 2 (with a
// length word), with plain or coded points, per-record or column record coding, texts, labels,
// link entries and 3D blocks. The OpenStreetMap map writer and the tests' fixtures use it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---- cells --------------------------------------------------------------------------------------

struct TAtributos3DEscritura {
    uint16_t altura = 0, color = 0, altura_base = 0, altura_2 = 0;
    uint8_t forma = 0;
    std::vector<std::pair<int32_t, int32_t>> techo;  // texture pairs (K and L bits)
    bool con_texturas = false;                       // needs the cell's note
    uint16_t textura[2] = {0xFFFF, 0xFFFF};
    std::vector<int16_t> z;  // max(points, roof pairs) values, or none
};

struct TRegistroEscritura {
    int32_t capa = 0;                                  // 14 bits
    uint8_t tipo = 0;                                  // 0 line, 1 point, 3 area
    std::vector<std::pair<int32_t, int32_t>> puntos;   // grid values
    std::string texto;                                 // parts separated by '|'; empty: none
    bool con_enlace = false;                           // lines only: the link attributes below
    uint32_t id_enlace = 0xFFFFFF;
    uint8_t velocidad = 0;                             // units of 5 km/h
    uint8_t sentido_directo = 0, sentido_inverso = 0, flag_enlace = 0;
    int8_t valor_a = 0, valor_b = 0;
    uint8_t tunel = 0;
    std::vector<uint32_t> enlaces;                     // link entries (their count is the record's)
    bool con_3d = false;
    TAtributos3DEscritura a3d;
};

struct TEtiquetaEscritura {
    float x = 0, y = 0;
    std::string texto;
    int32_t capa = 0;
};

struct TCeldaEscritura {
    bool vacia = false;
    double esquinas[4] = {0, 0, 1, 1};  // map x, y at the lowest grid value, then at the highest
    // Background (versions 14 and 15): the cell's first record, an area over the whole cell.
    bool con_fondo = false;
    bool solo_fondo = false;
    int32_t capa_fondo = 0;
    bool puntos_codificados = false;  // versions 11 on
    bool columnas = false;            // versions 14 on
    std::vector<TRegistroEscritura> registros;  // without the background
    std::vector<TEtiquetaEscritura> etiquetas;  // versions below 14
    int version_3d = 5;                         // 0 to 5 when any record has 3D attributes
    int32_t bits_techo[2] = {8, 8};             // K and L of the texture pairs
    bool alturas_absolutas = false;
    std::string nota;                           // written when not empty (versions 13 on)
};

// The stored block of one cell; throws std::invalid_argument for what the version cannot carry.
std::vector<uint8_t> Escribe_Celda(const TCeldaEscritura& c, int version, int tipo_almacen, int rejilla);
// The grid bit width and usable range of a grid parameter.
void Rango_Rejilla(int rejilla, int& bits, int& minimo, int& maximo);

// ---- the file -----------------------------------------------------------------------------------

struct TNivelEscritura {
    int32_t columnas = 1, filas = 1;
    double umbral = 0;     // metres per pixel
    int8_t rejilla = 12;   // versions 20 on
    // columnas x filas stored blocks, row by row; an empty block writes offset 0 (no cell).
    std::vector<std::vector<uint8_t>> celdas;
    bool ausente = false;  // the level table gives it offset 0
};

struct TNombreZona {
    std::vector<std::pair<std::string, uint8_t>> variantes;  // text and language index
};

struct TMapaEscritura {
    int32_t version = 26;
    std::string datum = "WGS 84";
    std::string titulo;  // versions 24 on: "writer|title"
    double esquina1[3] = {0, 0, 0}, esquina2[3] = {1, 1, 0};  // lon, lat, altitude
    std::string proyeccion = "0,UTM,31,N,";
    double marco[4] = {0, 0, 1, 1};  // x0, y0, x1, y1
    double escala = 0;               // versions 11 on
    int32_t tipo_mapa = 1;           // versions 14 on
    int32_t codepage = 65001;        // versions 19 on
    std::vector<std::string> idiomas;  // version 26
    int32_t conjunto_capas = 0, revision_capas = 0;  // versions 23 on
    bool con_nombres = false;
    std::vector<TNombreZona> nombres;  // versions 23 on, with con_nombres
    int32_t num_bordes = 0;            // version 26: 0 or 1 (more for tests)
    std::vector<std::pair<double, double>> borde;  // lon, lat
    std::string paquete_iconos = "poi_icons.cbmp";  // versions 19 on
    std::vector<uint8_t> iconos;                     // versions 20 on
    std::vector<uint8_t> capas;  // the layer section (the layer list's binary block), versions 6 on
    std::vector<uint8_t> red;    // the routing network section's bytes after its length; empty: none
    int32_t tipo_celdas = 1;     // versions 7 on
    int32_t id_mapa = 0;         // versions 9 on
    std::string texto_id;
    std::vector<uint8_t> bloque_cabecera;  // versions 21 on with a positive identifier
    uint8_t flag_indice = 0;               // versions 10 on
    int32_t parametro_indice = -1;
    std::vector<uint8_t> indice;
    int32_t fecha[3] = {2024, 1, 1};  // versions 15 on
    double valor_fecha = 0;
    std::string texto_fecha;
    std::vector<TNivelEscritura> niveles;
    int32_t num_niveles = -1;  // the stored count; -1: the levels' count
};

// The layer section of a map: layers with the given ids, named "layer<id>".
std::vector<uint8_t> Seccion_Capas(const std::vector<int32_t>& ids);
// The version of the cells of a file version.
int Version_Celdas_De(int version_fichero);
std::vector<uint8_t> Escribe_Mapa(const TMapaEscritura& m);
// The same, giving the file offset of the routing section's first byte (its blocks name absolute
// offsets, and the section's size does not depend on where it lies).
// offset_indice likewise receives where the address index section's bytes begin (its positions are
// absolute too).
std::vector<uint8_t> Escribe_Mapa(const TMapaEscritura& m, int64_t* offset_red, int64_t* offset_indice = nullptr);
// The map header block of a map with an identifier: an int32 length, then an icon record whose
// screen flag is set and whose text is the notice.
std::vector<uint8_t> Bloque_Cabecera_Aviso(const std::string& texto);
bool Guarda_Bytes(const std::string& fichero, const std::vector<uint8_t>& b, std::string& error);
