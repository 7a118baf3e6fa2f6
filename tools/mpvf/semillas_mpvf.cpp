// Writes the seed corpora of the vector map fuzz targets: small maps of every file version
// (fuzz/corpus/mpvf_header) and cells of every cell version and storage kind, behind the two bytes
// that name them (fuzz/corpus/mpvf_cell).
#include <cstdio>
#include <string>

#include "tools/mpvf/escritor_mpvf.h"

namespace {

TCeldaEscritura Celda(int version) {
    TCeldaEscritura c;
    c.esquinas[0] = 500000, c.esquinas[1] = 4980000, c.esquinas[2] = 501000, c.esquinas[3] = 4981000;
    c.puntos_codificados = version >= 11;
    c.columnas = version >= 14;
    TRegistroEscritura l;
    l.capa = 1;
    l.puntos = {{10, 10}, {200, 300}, {4000, 4000}};
    l.texto = "Road";
    if (version >= 10) l.con_enlace = true, l.id_enlace = 77, l.velocidad = 10;
    TRegistroEscritura a;
    a.capa = 2, a.tipo = 3, a.puntos = {{100, 100}, {100, 900}, {900, 900}, {900, 100}};
    TRegistroEscritura p;
    p.capa = 3, p.tipo = 1, p.puntos = {{500, 500}}, p.texto = version >= 13 ? "Cafe|1|" : "Cafe";
    if (version >= 13) a.con_3d = true, a.a3d.altura = 20, a.a3d.color = 0x1234;
    // A block standing on its own z values with a roof textured by its ids, and a wall panel with
    // texture pairs.
    TRegistroEscritura w;
    w.capa = 2, w.puntos = {{1000, 1000}, {1200, 1000}};
    if (version >= 15) {
        a.a3d.z = {5, 6, 7, 8};
        a.a3d.techo = {{0, 0}, {0, 9}, {9, 9}, {9, 0}};
        a.a3d.con_texturas = true, a.a3d.textura[0] = 3, a.a3d.textura[1] = 4;
        c.nota = "seed";
        w.con_3d = true, w.a3d.altura = 30, w.a3d.techo = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    }
    // The road goes on through a tunnel: the painter joins the pieces for its name and marks the mouths.
    TRegistroEscritura t = l;
    t.puntos = {{4000, 4000}, {4090, 2000}, {3000, 100}};
    t.tunel = version >= 13 ? 1 : 0;
    t.sentido_directo = version >= 10 ? 1 : 0;
    c.registros = {l, t, a, p};
    if (version >= 15) c.registros.push_back(w);
    if (version < 14) c.etiquetas.push_back({500100.0f, 4980100.0f, "Label", 3});
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "use: semillas_mpvf HEADER_DIR CELL_DIR\n");
        return 2;
    }
    std::string e;
    for (int v = 9; v <= 15; ++v)
        for (int k = 0; k <= 2; ++k) {
            std::vector<uint8_t> b = {static_cast<uint8_t>((v - 9) | (k << 4)), 0};
            const std::vector<uint8_t> c = Escribe_Celda(Celda(v), v, k, 12);
            b.insert(b.end(), c.begin(), c.end());
            if (!Guarda_Bytes(std::string(argv[2]) + "/v" + std::to_string(v) + "_k" + std::to_string(k), b, e))
                return 1;
        }
    for (int v : {4, 9, 13, 19, 21, 24, 25, 26}) {
        TMapaEscritura m;
        m.version = v;
        m.titulo = "seed|Seed";
        m.esquina1[0] = 3.0, m.esquina1[1] = 45.0, m.esquina2[0] = 3.02, m.esquina2[1] = 45.01;
        m.marco[0] = 500000, m.marco[1] = 4980000, m.marco[2] = 502000, m.marco[3] = 4981000;
        m.con_nombres = true;
        m.idiomas = {"en", "es"};
        m.nombres = {{{{"Seed", 255}, {"Seed-en", 0}}}};
        m.num_bordes = 1;
        m.borde = {{3.0, 45.0}, {3.02, 45.0}, {3.02, 45.01}};
        m.id_mapa = 1;
        m.texto_id = "(c)";
        m.bloque_cabecera = Bloque_Cabecera_Aviso("(c)");
        m.iconos = {1, 2, 3};
        m.capas = Seccion_Capas({1, 2, 3});
        m.paquete_iconos = "seed_icons";
        m.flag_indice = 2;
        m.indice = {0, 0, 0, 0};
        const int vc = Version_Celdas_De(v);
        if (v < 7) m.tipo_celdas = 0;
        TNivelEscritura n;
        n.columnas = 2, n.filas = 1, n.umbral = 5;
        if (vc > 0)
            for (int i = 0; i < 2; ++i) n.celdas.push_back(Escribe_Celda(Celda(vc), vc, m.tipo_celdas, 12));
        m.niveles = {n};
        if (!Guarda_Bytes(std::string(argv[1]) + "/v" + std::to_string(v) + ".mpvf", Escribe_Mapa(m), e)) return 1;
    }
    return 0;
}
