// The language cache "idioma.fst" without its language file, as the engine takes it then: every
// header field, count and length is checked against the file; a cache that fails is ignored.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "fuzz/fuzz_comun.h"
#include "settings/lang/idioma_gps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Vacia();
    fuzz::Escribe("idioma.fst", data, size);
    TStringNomFitx::Set_this_Path_de_AppData(fuzz::Carpeta().c_str());
    {
        TIdiomaDefGPS d(fuzz::Ruta("idioma.def").c_str());
        DString error;
        if (d.Init2(0, error)) {
            for (int s = 0; s < d.Numero_Secciones(); ++s) {
                TIdiomaSeccion& sec = *d.Seccion(s);
                for (int j = 0; j < sec.Numero_Lineas() && j < 16; ++j) {
                    DString t(sec[j]);
                    d.Sustituye_Id_Idioma(t);
                }
            }
            d.GetKeyboard();
            d.IsRightToLeft();
        }
    }
    TStringNomFitx::Set_this_Path_de_AppData("");
    TFicheroKVX::SetErrMsgs(nullptr, nullptr);
    SetCodepageGlobal(65001);
    return 0;
}
