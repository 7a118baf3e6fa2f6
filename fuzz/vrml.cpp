// VRML models: a "wrl" file read, then drawn through a back-end that touches everything it is given.
#include <string>

#include "fuzz/driver_3d_fuzz.h"
#include "fuzz/fuzz_comun.h"
#include "graphics/scene3d/objeto_3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    const std::string ruta = fuzz::Escribe("m.wrl", data, size);
    {
        TObjeto3D o;
        DString error;
        if (o.Lee(TStringNomFitx(ruta.c_str()), error)) {
            fuzz::TDriver3DFuzz d;
            o.Pinta(vector3D{0, 0, 0}, d, 0.5f, 1.0f, 0.2f, 1.0f, 0.1f);
        }
    }
    fuzz::Vacia();
    return 0;
}
