// Quick tests of what an exchange file holds, by searching its text rather than reading elements.
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/zip_utils.h"
#include "elements/exchange/intercambio.h"
#include "elements/model/tipo_objeto.h"

// Answers from the raw text whether a file holds a given kind of element, without parsing XML.
// Tipo_En_Fichero_XML picks a marker by extension and kind, then hands it to
// Contiene_Texto_Fichero, which searches inside the archive for KMZ and block by block otherwise.
// Empty search text, a failed open and a failed read all give false.
bool Contiene_Texto_Fichero(const TStringNomFitx& fichero, const char* texto) {
    if (!texto || !*texto) return false;
    if (fichero.es_extension("KMZ")) return Busca_Texto_En_Zip(fichero.nom_total(), "kml", texto);
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return false;
    // Each block is searched on its own: a text across two blocks is not found.
    constexpr int kBloque = 65536;
    const size_t lt = std::strlen(texto);
    std::vector<char> b(kBloque);
    for (int64_t queda = f.FileSize64(); queda > 0;) {
        // The last block takes only what is left: 150000 bytes are read as 65536, 65536 and 18928.
        const int n = queda < kBloque ? static_cast<int>(queda) : kBloque;
        if (!f.LeeBytes(b.data(), n)) return false;
        if (static_cast<size_t>(n) >= lt && memmem(b.data(), static_cast<size_t>(n), texto, lt)) return true;
        queda -= n;
    }
    return false;
}

bool Tipo_En_Fichero_XML(const TStringNomFitx& fichero, int tipo) {
    if (fichero.es_extension("GPX")) {
        // The markers stay open, without ">", so that a tag carrying attributes matches too.
        const char* t = tipo == TOG_Track     ? "<trk"
                        : tipo == TOG_Ruta    ? "<rte"
                        : tipo == TOG_Balizas ? "<wpt"
                                              : nullptr;
        return t && Contiene_Texto_Fichero(fichero, t);
    }
    if (fichero.es_extension("KML") || fichero.es_extension("KMZ")) {
        const char* t = tipo == TOG_Track ? "<LineString>" : tipo == TOG_Balizas ? "<Point>" : nullptr;
        return t && Contiene_Texto_Fichero(fichero, t);
    }
    return false;
}
