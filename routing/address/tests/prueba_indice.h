// What the address index tests share: the gazetteer written as an index section in any version and
// code page, read back by the index object over a memory file, and the small test network the
// gazetteer's streets lie on.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "elements/geocode/geocode.h"
#include "routing/address/indice_geocodes.h"
#include "tools/address_index/escritor_indice.h"

namespace prueba_indice {

inline std::string Gazetteer_Texto() {
    std::ifstream in(QUORV_SOURCE "/routing/tests/data/gazetteer.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline TIndiceEscritura Gazetteer(int version, int codepage) {
    TIndiceEscritura d;
    std::string error;
    EXPECT_TRUE(Lee_Gazetteer(Gazetteer_Texto(), codepage, d, error)) << error;
    d.version = version;
    return d;
}

// A section held in memory with the index that reads it.
struct TIndicePrueba {
    std::vector<uint8_t> bytes;
    int32_t pos_pois = -1;
    std::unique_ptr<TFicheroKVXdatos> f;
    TCriticalSectionKVX cerrojo;
    std::unique_ptr<TIndiceGeoCodesMPVF> indice;
    DString error;
    bool ok = false;

    TIndicePrueba(const TIndiceEscritura& d, TRedMapa* red = nullptr) {
        std::string e;
        EXPECT_TRUE(Escribe_Indice(d, 0, bytes, pos_pois, e)) << e;
        Abre(d.codepage, red);
    }
    TIndicePrueba(std::vector<uint8_t> b, int32_t pois, int codepage) : bytes(std::move(b)), pos_pois(pois) {
        Abre(codepage, nullptr);
    }
    void Abre(int codepage, TRedMapa* red) {
        f = std::make_unique<TFicheroKVXdatos>(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), int(bytes.size()));
        indice = std::make_unique<TIndiceGeoCodesMPVF>(red, codepage, "prueba.mpvf", nullptr);
        ok = indice->Lee(*f, &cerrojo, int64_t(bytes.size()), error);
        indice->Set_Posicion_POIs(pos_pois);
    }
    TIndiceGeoCodesMPVF& operator*() { return *indice; }
    TIndiceGeoCodesMPVF* operator->() { return indice.get(); }
};

// A text in the index's code page from UTF-8.
inline DString Texto(const char* utf8, int codepage) {
    DString s(utf8);
    s.SetCodepage(65001);
    if (codepage != 65001) s.ChangeCodepage(codepage);
    return s;
}

inline std::string Utf8(const DString& t) {
    DString s(t.c_str());
    s.SetCodepage(t.GetCodepage() ? t.GetCodepage() : 65001);
    if (s.GetCodepage() != 65001) s.ChangeCodepage(65001);
    return s.c_str();
}

}  // namespace prueba_indice
