// The language file as the engine reads it at start-up: the tokenizer and every section of the
// engine's definition, the cache written after it, a change of language (from the file or that
// cache) and the references of the lines expanded.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "fuzz/fuzz_comun.h"
#include "settings/lang/idioma_gps.h"

namespace {

constexpr int kLineasPorSeccion = 16;

void Recorre(TIdiomaDefGPS& d) {
    for (int s = 0; s < d.Numero_Secciones(); ++s) {
        TIdiomaSeccion& sec = *d.Seccion(s);
        for (int j = 0; j < sec.Numero_Lineas() && j < kLineasPorSeccion; ++j) {
            DString t(sec[j]);
            d.Sustituye_Id_Idioma(t);
            d.Sustituye_Id_Idioma_Fast(sec[j].c_str());
        }
    }
    d.GetKeyboard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    fuzz::Vacia();
    const std::string def = fuzz::Escribe("idioma.def", data, size);
    // The cache goes to the process's folder too.
    TStringNomFitx::Set_this_Path_de_AppData(fuzz::Carpeta().c_str());
    {
        TIdiomaDefGPS d(def.c_str());
        DString error;
        if (d.Init2(0, error)) {
            Recorre(d);
            d.Cambia_Idioma(1, "01");
            Recorre(d);
            d.Cambia_Idioma(0);
            Recorre(d);
        }
    }
    TStringNomFitx::Set_this_Path_de_AppData("");
    TFicheroKVX::SetErrMsgs(nullptr, nullptr);
    SetCodepageGlobal(65001);
    return 0;
}
