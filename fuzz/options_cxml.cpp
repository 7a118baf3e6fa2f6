// An options file: built into its page tree, every page listed, every option read and its choices
// asked for, every visibility expression evaluated and every section looked up by its id. The
// settings are not started, so nothing is stored.
#include <string>

#include "elements/campos/val_campo.h"
#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos.h"
#include "settings/pages/config_manager.h"

namespace {
void Recorre(TConfigManager& p, TConfigManager& raiz, int profundidad) {
    TCampos c;
    p.Obten_Campos_Props(c);
    for (int i = 0; i < c.Numero() && i < 200; ++i) {
        TValCampo v;
        TParamsRetValCampo par;
        p.Retorna_Val_Campo_Global2(c[i].id, v, par);
        VectorP<TValCampo> l;
        p.Get_Lista_Campo(nullptr, c[i].id, l);
        p.Campo_Global_Editable(c[i].id);
        p.PropiedadDeleteable(c[i].id);
        DString t;
        p.GetComandaCampo(c[i].id, t);
        p.Retorna_Val_Campo_Elemento(c[i].id);
    }
    if (profundidad > 50) return;
    for (int i = 0; i < p.Num_Paginas(); ++i) {
        TConfigManager* h = p.Pagina(i);
        DString id = h->Id();
        Recorre(*h, raiz, profundidad + 1);
        if (!id.IsEmpty()) raiz.Busca_Seccion(id.c_str());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    std::string f = fuzz::Escribe("options.cxml", data, size);
    {
        TConfigManagerMain m(nullptr, nullptr);
        m.nombre.Set_nom_total(f.c_str());
        DString e;
        if (m.Lee_Fichero(e)) Recorre(m, m, 0);
    }
    Libera_Campos_Registrados();
    fuzz::Vacia();
    return 0;
}
