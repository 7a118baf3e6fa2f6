// The writer of routing sections: networks given as graphs of nodes and arcs, cut into blocks and
// stored in any format version from '7' to ';', as zlib or bit-packed series blocks, with or
// without the extension bytes. Node 0 of every network is reserved and carries no arcs. The map
// writer and the tests use it; the program only reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TArcoGrafo {
    int32_t destino = 0;       // node of the same network; 0 with enlace set
    bool pasable = true;       // may be left along this arc
    bool enlace = false;       // continues in another network through the link table
    uint16_t giros = 0xFFFF;   // two bits per arrival entry of the same node
    int velocidad = 10;        // 5 km/h codes, 0 to 31
    int clase = 0;             // 0 to 7
    int32_t carretera = 0;     // 24-bit road id
    double metros = 0;
    int nivel = 0;             // 0 to 3
    int interno = 0;           // junction-internal code, 0 to 3
    bool flag_a = false, flag_b = false;
    int tmc = -1;              // index into the TMC table, -1 none
    std::string nombre;
    // The guidance written after the name (routing/guidance/senyal_arco.h): the signpost of the
    // manoeuvre onto the arc and the lanes of the junction it ends at, the signs over those lanes
    // (one per lane), and whether the arc is a ferry crossing.
    std::string senyal, carriles;
    std::vector<std::string> senyales_carriles;
    bool ferry = false;
    // The text the network keeps for the arc.
    std::string Texto() const;
};

struct TNodoGrafo {
    double lon = 0, lat = 0;
    std::vector<TArcoGrafo> arcos;  // at most 7
};

struct TEnlaceGrafo {
    int32_t nodo = 0, red = 0, otro = 0;
};

struct TGrafoRed {
    std::vector<TNodoGrafo> nodos;
    std::vector<TEnlaceGrafo> enlaces;
    std::vector<std::string> tmc;  // texts of the map's TMC table (first network only)
    double tolerancia = 0.0001;    // degrees
};

struct TOpcionesRed {
    char version = ';';
    bool bits = true;        // bit-packed series storage, else zlib
    bool extension = true;   // 22-bit positions
    int nodos_bloque = 256;  // most nodes per block; a block also ends before 4,000 arcs
};

// Appends the section (magic, version 1, count and every network) to out; base is the absolute
// file offset at which out[0] will lie. False with a text for a graph that cannot be written.
bool Escribe_Seccion_Routing(const std::vector<const TGrafoRed*>& redes, const TOpcionesRed& opciones, int64_t base,
                             std::vector<uint8_t>& out, std::string& error);
// One network alone, as the section holds it.
bool Escribe_Red(const TGrafoRed& red, bool primera, const TOpcionesRed& opciones, int64_t base,
                 std::vector<uint8_t>& out, std::string& error);
