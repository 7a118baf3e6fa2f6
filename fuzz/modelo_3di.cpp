// The own "3di" model language: a model file read through the typed file, then drawn through a
// back-end that touches everything it is given.
#include <string>

#include "base/files/fichero_kvx.h"
#include "fuzz/driver_3d_fuzz.h"
#include "fuzz/fuzz_comun.h"
#include "graphics/scene3d/objeto_3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("m.3di", data, size);
    {
        TObjeto3D o;
        DString error;
        if (o.Lee(TStringNomFitx(ruta.c_str()), error)) {
            fuzz::TDriver3DFuzz d;
            o.Pinta(vector3D{0, 0, 0}, d, 0.5f, 1.0f, 0.2f, 1.0f, 0.1f);
        }
    }
    {
        // From a file the caller has open, as a model inside another format is read.
        TFicheroKVX f;
        if (f.Abre(ruta.c_str(), ABRE_LECTURA | ABRE_TEXTO)) {
            TObjeto3D o;
            DString error;
            if (o.Lee_3di(f, error)) {
                fuzz::TDriver3DFuzz d;
                o.Pinta_Elementos(d);
            }
        }
    }
    fuzz::Vacia();
    return 0;
}
