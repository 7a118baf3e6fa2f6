// "quorv net": the routing networks of a vector map, or of a written routing section, as the
// program reads them: their headers and blocks, every node and arc, and the snap of a position.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/network/red_mapa_mpvf.h"
#include "routing/network/red_tramos.h"
#include "routing/servicios/servicios_routing.h"
#include "tools/quorv/quorv.h"

namespace {

// Prints what a routing network holds, or where a position lands on it, from either of two kinds
// of file. TFuente hides the difference: it looks at the first bytes, loads a bare section or a
// whole map, and hands out networks by number. Each command checks its arguments, opens a TFuente,
// picks its network and prints; the source stays alive until the command ends, since the network
// pointers belong to it. Routing reads can throw while nodes or arcs are being visited, so the
// dump and snap commands turn that exception into an error message and a return of 1.
int Falla(const std::string& m) {
    std::fprintf(stderr, "error: %s\n", m.c_str());
    return 1;
}

// The networks of the file: a routing section on its own, whose roads run straight between their
// nodes, or the section of a vector map, whose roads are the map's road features.
struct TFuente {
    // The file and the lock are declared before the section that is given both, so they are
    // destroyed after it.
    TFicheroKVX f;
    TCriticalSectionKVX cerrojo;
    TRedesMapaTramos seccion;
    std::unique_ptr<TMapaVectorialFast> mapa;
    // Not owned: it points to the section above or to the networks of the map, and stays null
    // until Abre finds one of them.
    TRedesMapa* redes = nullptr;

    // Fills error whenever it returns false. The file must stay open after a bare section is read,
    // while the map branch closes it and lets the map reader open the name itself.
    bool Abre(const std::string& nombre, std::string& error) {
        DString e;
        if (!f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO, &e)) {
            error = e.IsEmpty() ? "cannot open the file" : e.c_str();
            return false;
        }
        // A file shorter than four bytes is not read here and goes on to the map branch, whose
        // reader then reports on it.
        uint8_t m[4] = {0, 0, 0, 0};
        const bool es_seccion = f.FileSize64() >= 4 && f.LeeBytesPos(0, m, 4) && Lee32(m) == kMagicRouting;
        if (es_seccion) {
            // The check has read the first four bytes; the section reader must start from them
            // again.
            f.Posicionate64(0);
            if (!seccion.Lee_Seccion_Routing(f, &cerrojo, true, 0, nullptr, e)) {
                error = e.c_str();
                return false;
            }
            redes = &seccion;
            return true;
        }
        f.Cierra();
        if (!Inicia_Mapa()) {
            error = "the program's data could not be loaded";
            return false;
        }
        Instala_Servicios_Vector();
        // The services and the network reader are put in place before the map is read, so both are
        // there when Lee_MPVF runs.
        Set_Lector_Redes(Lee_Redes_MPVF);
        mapa = std::make_unique<TMapaVectorialFast>(nullptr);
        TPolilineaCoords borde;
        if (!mapa->Lee_MPVF(TStringNomFitx(nombre.c_str()), e, false, borde, nullptr)) {
            error = e.IsEmpty() ? "the vector map could not be read" : e.c_str();
            return false;
        }
        redes = static_cast<TRedesMapa*>(mapa->Redes());
        // A map can load well and still have no networks, which is an error here because every
        // command needs one.
        if (!redes) {
            error = "the map has no routing network";
            return false;
        }
        return true;
    }
    // The map is released while its network reader is still set, and only then is the reader
    // cleared. After a bare section there is no map and the reset does nothing.
    ~TFuente() {
        mapa.reset();
        Set_Lector_Redes(nullptr);
    }
    // Gives null before a successful Abre as well as for an absent network, so callers test the
    // result.
    TRedMapa* Red(int i) { return redes ? static_cast<TRedMapa*>(redes->Subred(i)) : nullptr; }
};

int Info(const std::vector<std::string>& a) {
    if (a.size() < 2 || a.size() > 3 || (a.size() == 3 && a[2] != "--blocks"))
        return Falla("use: quorv net info FILE [--blocks]");
    TFuente s;
    std::string error;
    if (!s.Abre(a[1], error)) return Falla(a[1] + ": " + error);
    for (int i = 0; i < 2; ++i) {
        TRedMapa* r = s.Red(i);
        // An absent network is skipped and the other keeps its number, so a file with only the
        // second prints just "net 1".
        if (!r) continue;
        std::printf("net %d version %c nodes %d blocks %d storage %d links %d tolerance %.9f\n", i, r->version,
                    r->num_nodos, r->Num_Bloques(), r->almacen, int(r->Enlaces().size()), r->tolerancia);
        if (a.size() == 3)
            for (int32_t b = 0; b < r->Num_Bloques(); ++b) {
                const TDescriptorBloque& d = r->Descriptores()[size_t(b)];
                std::printf("block %d first %d last %d arcs %d stored %d size %d\n", b, r->Primero_Bloque(b),
                            d.ultimo, d.arcos, d.comprimido, d.tamano);
            }
    }
    return 0;
}

// Accepts just 0 or 1 with nothing after it: "1x" leaves fin on the x and fails, as does 2. On
// failure r is null and the message is already printed, so the caller only returns.
int Red_Pedida(TFuente& s, const std::string& texto, TRedMapa*& r) {
    char* fin = nullptr;
    const long n = std::strtol(texto.c_str(), &fin, 10);
    r = fin && *fin == 0 && (n == 0 || n == 1) ? s.Red(int(n)) : nullptr;
    return r ? 0 : Falla("no network " + texto);
}

int Dump(const std::vector<std::string>& a) {
    if (a.size() != 3) return Falla("use: quorv net dump FILE NET");
    TFuente s;
    std::string error;
    if (!s.Abre(a[1], error)) return Falla(a[1] + ": " + error);
    TRedMapa* r = nullptr;
    if (Red_Pedida(s, a[2], r)) return 1;
    r->Set_Nombres(true);
    try {
        for (int32_t i = 0; i < r->num_nodos; ++i) {
            TNodoRed n;
            // A node that cannot be given is left out, and the numbers of the later ones do not
            // shift.
            if (!r->Lee_Nodo(i, n)) continue;
            const TPuntoCoord p = r->PuntoCoord_Nodo(i);
            std::printf("node %d %.7f %.7f\n", i, p.Lat_Grados(), p.Lon_Grados());
            for (int k = 0; k < n.num; ++k) {
                const uint8_t* reg = n.Registro(k);
                const char* nombre = r->Nombre_Arco(i, k);
                char destino[16] = "-";
                // Destino is asked only for arcs that are not links; a link keeps the "-" set
                // above.
                if (!Es_Enlace(n.cabecera, k)) std::snprintf(destino, sizeof destino, "%d", n.Destino(k));
                // An arc may have no record: its road then prints as -1 and the fields taken from
                // the record as 0. Speed is stored in steps of 5, so 18 prints as 90.
                std::printf("arc %d %s %d %d %d %u %d %d %04X %s\n", k, destino, reg ? Carretera_Registro(reg) : -1,
                            reg ? Velocidad_Registro(reg) * 5 : 0,
                            reg ? Clase_Registro(reg) : 0, reg ? Longitud_Registro(reg) : 0u,
                            reg ? Nivel_Registro(reg) : 0, Arco_Saliente(n.cabecera, k) ? 1 : 0,
                            unsigned(Mascara_Giros(n.cabecera, k)), nombre && *nombre ? nombre : "-");
            }
        }
    } catch (const TXErrorRouting&) {
        // Flushing first puts the nodes already dumped ahead of the error message when both
        // streams go to the same place.
        std::fflush(stdout);
        return Falla(a[1] + ": a routing block could not be read");
    }
    return 0;
}

int Snap(const std::vector<std::string>& a) {
    // --node: onto a node only; --road: onto roads only, not onto walkers' ways or closed arcs.
    int bits = 0;
    // An unknown option sets bit 64, which the check below refuses, so the snap flags must stay
    // under 64. Both options may be given together, as their bits are joined.
    for (size_t i = 5; i < a.size(); ++i) bits |= a[i] == "--node" ? kSnapSoloNodo : a[i] == "--road" ? kSnapCalles : 64;
    if (a.size() < 5 || a.size() > 7 || bits >= 64) return Falla("use: quorv net snap FILE NET LAT LON [--node] [--road]");
    TFuente s;
    std::string error;
    if (!s.Abre(a[1], error)) return Falla(a[1] + ": " + error);
    TRedMapa* r = nullptr;
    if (Red_Pedida(s, a[2], r)) return 1;
    char* f1 = nullptr;
    char* f2 = nullptr;
    const double lat = std::strtod(a[3].c_str(), &f1), lon = std::strtod(a[4].c_str(), &f2);
    // A character left after either number, as in "41.3N", is refused along with values out of
    // range.
    if (*f1 || *f2 || lat < -90 || lat > 90 || lon < -180 || lon > 180) return Falla("bad position " + a[3] + " " + a[4]);
    TPuntoCoord p;
    Grados_a_Interno(lon, p.lon);
    Grados_a_Interno(lat, p.lat);
    float d = 1e-6f;  // a square of about 110 m around the position
    int32_t nodo = -1;
    TPuntoEnRed e;
    try {
        if (!r->Nodo_Cercano(p, d, bits, nodo, e)) return Falla("no road near");
    } catch (const TXErrorRouting&) {
        return Falla(a[1] + ": a routing block could not be read");
    }
    double fraccion = 0;
    // Working out the fraction along the arc can need a routing block too, so it has its own
    // catch.
    try {
        fraccion = r->Fraccion_Arco(e);
    } catch (const TXErrorRouting&) {
        return Falla(a[1] + ": a routing block could not be read");
    }
    std::printf("snap %d %.6f %.7f %.7f %d %d %.2f\n", e.indice, fraccion, e.punto.Lat_Grados(),
                e.punto.Lon_Grados(), e.indice1, e.indice2, TPuntoCoord::Distancia(p, e.punto, 1));
    return 0;
}

}  // namespace

// The whole list is passed on, command word included, which is why the commands find FILE at a[1]
// and count their sizes from the word itself.
int Familia_Net(const std::vector<std::string>& a) {
    if (a.empty()) return Falla("use: quorv net info|dump|snap ...");
    if (a[0] == "info") return Info(a);
    if (a[0] == "dump") return Dump(a);
    if (a[0] == "snap") return Snap(a);
    return Falla("unknown net command " + a[0]);
}
