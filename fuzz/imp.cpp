// The own calibration text of maps (".imp"): the sectioned form and the older line form, read from a
// file into a map element, completed as a read by kind completes it, converted and written back.
// The file may name itself or its neighbours through "File" lines and hipermap layers; the folder
// holds nothing else. The content is opened too (the layers' union calibration, missing images).
#include "fuzz/mapa_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string f = fuzz::Fichero_Mapa("mapa.imp", data, size);
    if (f.empty()) return 0;
    TMapa m(nullptr);
    if (!fuzz::Lee_Mapa(m, f)) return 0;
    fuzz::Consulta_Mapa(m);
    m.Angulo_Rotacion();
    m.Memoria_Estimada();
    DString error;
    m.Lee_Contenido(error, nullptr, nullptr, 0);
    DString texto;
    m.Graba_IMP_Texto(texto, TStringNomFitx(fuzz::Ruta("salida.imp").c_str()));
    return 0;
}
