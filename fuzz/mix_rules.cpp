// The map mix rules: the bytes are a "MixMapRules.xml", read into rules and applied to three maps
// whose vector maps declare products 5 and 7 (and none) and carry layers 0 to 31.
#include <map>
#include <string>

#include "elements/capas/capa_polilineas.h"
#include "fuzz/fuzz_comun.h"
#include "maps/conjunto/reglas_mezcla.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/red_mapa.h"

namespace {

// The elements' own layer list with layers 0 to 31.
class Capas : public TCapasPolilineas {
  public:
    Capas() {
        for (int32_t id = 0; id < 32; ++id) {
            auto* c = new TCapaPolilineas();
            c->id = id;
            Anyade_Capa(c);
        }
    }
};

class Vectorial : public TVectorialRed {
  public:
    IRedMapa* Red_En_Punto(const TPuntoCoord&, float&) override { return nullptr; }
    bool Datos_Producto(int32_t& n, DString&, DString&) override {
        n = producto;
        return producto > 0;
    }
    TCapasPolilineas* Capas() override { return &capas; }
    int32_t producto = 0;
    ::Capas capas;
};

std::map<TMapa*, Vectorial*> g_vectoriales;

TVectorialRed* Vectorial_De(TMapa& m) {
    auto i = g_vectoriales.find(&m);
    return i == g_vectoriales.end() ? nullptr : i->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    Set_Vectorial_Red(Vectorial_De);
    const char* nombres[3] = {"a.mpvf", "b.vmap", "c.gml"};
    const int32_t productos[3] = {7, 5, 0};
    TMapa mapas[3] = {TMapa(nullptr), TMapa(nullptr), TMapa(nullptr)};
    Vectorial vectoriales[3];
    VectorP<TMapa> lista(3, 3, false);
    for (int i = 0; i < 3; ++i) {
        mapas[i].nombre = TStringNomFitx(nombres[i]);
        mapas[i].Set_Flag(bVisible, true);
        vectoriales[i].producto = productos[i];
        g_vectoriales[&mapas[i]] = &vectoriales[i];
        lista.Inserta(&mapas[i]);
    }
    TMapRules reglas;
    reglas.Lee_Texto(DString(std::string(reinterpret_cast<const char*>(data), size).c_str()));
    // A file that did not read as rules is not looked for in the program folder here.
    if (reglas.estado == TMapRules::kNoLeido) reglas.estado = TMapRules::kSinFichero;
    reglas.Aplica(lista);
    g_vectoriales.clear();
    Set_Vectorial_Red(nullptr);
    return 0;
}
