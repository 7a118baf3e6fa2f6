// Positions typed into the coordinate editor: the first byte chooses the coordinate system (UTM,
// latitude and longitude, the British grid, the grid reference), then each line is one edit, its
// first byte choosing the field and the rest the typed text (also read as the number). After every
// edit each field is read back and the field list is made, as a property sheet would.
#include <cstdlib>
#include <string>

#include "elements/campos/val_campo.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "geodesy/editor/coords_manager.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rect_coord.h"
#include "settings/fields/campos.h"

namespace {
const TEnumCampo kCampos[] = {kCampoCoordX,       kCampoCoordY,         kCampoCoordSistema,
                              kCampoCoordDatum,   kCampoCoordZona,      kCampoCoordHemisferio,
                              kCampoCoordLatitud, kCampoCoordLongitud,  kCampoCoordAltura,
                              kCampoCoordFormato, kCampoCoordReferencia};
const int kSistemas[] = {0, 1, 6, 32};

void Lee_Todo(TCoordsManager& e) {
    TCampos campos;
    e.Obten_Campos_Props(campos);
    TParamsRetValCampo p;
    for (TEnumCampo c : kCampos) {
        TValCampo v;
        e.Retorna_Val_Campo_Global2(c, v, p);
    }
    TRectCoord r;
    e.Incre_Extremos(r);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Datum_De_Trabajo();
    if (ListaProyecciones().Num_Elem() == 0) ListaProyecciones().Carga_De(fuzz::Ruta("proyecciones").c_str());
    if (size == 0 || size > 4096) return 0;
    Config_Memoria_Vacia();
    Config_EscribeInt("Coordenadas", "Sistema", kSistemas[data[0] % 4]);
    const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);

    TPuntoCoord objetivo;
    objetivo.Grados_a_Coord(TPuntoGrados(-3.7, 40.4, 650));
    TCoordsManager* e = TCoordsManager::Prepara(&objetivo, nullptr, true, true);
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        const std::string linea = texto.substr(inicio, fin - inicio);
        inicio = fin + 1;
        if (linea.empty()) continue;
        const TEnumCampo campo = kCampos[static_cast<unsigned char>(linea[0]) % 11];
        const std::string resto = linea.substr(1);
        // A text that starts with '#' goes as a number only, as a list choice arrives.
        const bool numero = !resto.empty() && resto[0] == '#';
        TValCampo v(std::strtod(resto.c_str() + (numero ? 1 : 0), nullptr), numero ? "" : resto.c_str(),
                    nullptr);
        DString error;
        e->Modifica_Campo_Global2(campo, v, error);
        Lee_Todo(*e);
    }
    TCoordsManager::Libera();
    return 0;
}
