// A polyline in the binary stream form of the map and layer files: its kind, its count and its
// points in either point form, with the extra integer per point of stream mode 2 in files above
// version 20. The first byte chooses the point form (bit 0), the stream mode (bit 1) and the file
// version (bit 2: 21, else 20). What was read is then measured, searched, tested for containment
// and written again.
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/polyline/polilinea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (size < 1) return 0;
    const bool geografico = data[0] & 1;
    const uint8_t modo = (data[0] & 2) ? 2 : 0;
    const uint32_t version = (data[0] & 4) ? 21 : 20;
    const std::string fichero = fuzz::Escribe("polilinea.bin", data + 1, size - 1);
    TFicheroKVX f;
    if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return 0;
    f.Version = version;
    TPolilineaCoords l;
    l.Modo_Stream = modo;
    const bool leida = l.Lee_Binario(f, geografico);
    f.Cierra();
    if (!leida || l.Num_Puntos() == 0) return 0;
    l.TeModifique(nullptr);
    l.Calcula_Distancias(0);
    l.Proyecta(0, true);
    TBusquedaPuntoCercano b;
    b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS | TBusquedaPuntoCercano::DISTANCIA;
    b.Radio = 1000;
    l.Busca_Cercano(l.Punto(l.Num_Puntos() / 2), b);
    (void)l.Contiene(l.Punto(0));
    TPuntoCoord p;
    l.Punto_a_Fraccion(0.5, p);
    TPolilineaCoords tramo;
    l.Extrae_Tramo(tramo, 1, 50);
    TFicheroKVX g;
    const std::string salida = fuzz::Ruta("escrita.bin");
    if (g.Abre(salida.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) {
        g.Version = version;
        l.Guarda_Binario(g, geografico);
        g.Cierra();
    }
    return 0;
}
