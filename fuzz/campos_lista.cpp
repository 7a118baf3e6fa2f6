// The text form of a field list as the settings and panel files hold it: read into a list (which
// registers the stored registered fields), written again, read back into a second list and walked
// by name; the registry is emptied after each input, as a new run would find it.
#include <string>

#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string texto(reinterpret_cast<const char*>(data), size);
    {
        TCampos l;
        l << texto.c_str();
        DString t;
        l >> t;
        TCampos m;
        m << t.c_str();
        DString u;
        m >> u;
        for (int i = 0; i < m.Numero() && i < 64; ++i) {
            DString n;
            Nombre_Campo(m[i].id, n, i % 3);
            Magnitud_Campo(m[i].id);
            Unidad_Campo(m[i].id);
        }
        if (m.Numero() > 1) m.ReordenaAlpha(0, m.Numero() - 1);
        m.Cancela_Forma_Arbol();
    }
    Libera_Campos_Registrados();
    return 0;
}
