/*
 * Turns the XML mix rules into pairs of map sides and applies them by switching layers of the
 * loaded vector maps on and off. Reading goes from file or text through Lee_Arbol to Interpreta,
 * which fills the rule list and sets the state. Aplica reads the file on demand, resets all layers
 * and then hides those of each rule whose two sides are found among the visible maps. The map set
 * reaches it through the installed hook, and each set holds its own rules.
 */
#include "maps/conjunto/reglas_mezcla.h"

#include <cstdlib>
#include <string>

#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/red_mapa.h"
#include "platform/files.h"

namespace {

// Text that does not start with a number gives 0.
int32_t Entero(const TItemXML& n, const char* nombre) {
    return static_cast<int32_t>(std::strtol(n.Valor_Hijo(nombre).c_str(), nullptr, 10));
}

// A side's map ("map1", "map2") and its layers ("layer1", "layer2"); a layer whose "visible" is 0 or
// missing is hidden, any other value is passed over.
void Lee_Lado(const TItemXML& regla, const char* mapa, const char* capa, TLadoCombinacion& lado) {
    for (int i = 0; i < regla.Num_Hijos(); ++i) {
        const TItemXML* h = regla.Hijo(i);
        if (!h) continue;
        if (h->nombre.Strcmp(mapa) == 0) {
            // A repeated map element replaces the earlier one, while hidden layers accumulate.
            lado.id = Entero(*h, "id");
            lado.tipo = DString(h->Valor_Hijo("type").c_str());
        } else if (h->nombre.Strcmp(capa) == 0 && Entero(*h, "visible") == 0) {
            lado.ocultas.Anyade(Entero(*h, "id"));
        }
    }
}

TCapasMezcla* Capas_De(TMapa& m) {
    TVectorialRed* v = Vectorial_Red(m);
    return v ? v->Capas() : nullptr;
}

// Does nothing on a map without vector layers, and skips ids the map does not have.
void Oculta(TMapa& m, const Vector<int32_t>& ids) {
    TCapasMezcla* capas = Capas_De(m);
    if (!capas) return;
    for (int i = 0; i < ids.Num_Elem(); ++i)
        if (TCapaVisible* c = capas->Busca_Capa_Id(ids[i])) c->visible = 0;
}

void Aplica_Al_Conjunto(TCjtoCharts& set, VectorP<TMapa>& orden) {
    set.Reglas().Aplica(orden);
}

}  // namespace

bool TLadoCombinacion::Coincide(TMapa& m) const {
    if (TVectorialRed* v = Vectorial_Red(m)) {
        int32_t numero = 0;
        DString nombre, valor;
        // Product numbers count only from 2 up. Without a match here the extension still decides,
        // even if the map declares another number.
        if (v->Datos_Producto(numero, nombre, valor) && numero == id && numero > 1) return true;
    }
    return !tipo.IsEmpty() && m.nombre.es_extension(tipo.c_str());
}

void TMapRules::Lee() {
    Lee_Fichero((plat::Carpeta_Programa() + "/MixMapRules.xml").c_str());
}

void TMapRules::Lee_Fichero(const char* nombre) {
    TItemXML raiz;
    DString error;
    Lee_Arbol(TParserXML().Lee_Fichero(nombre, raiz, &error), raiz);
}

void TMapRules::Lee_Texto(const DString& texto) {
    TItemXML raiz;
    DString error;
    Lee_Arbol(TParserXML().Lee_Str(texto, raiz, &error), raiz);
}

void TMapRules::Lee_Arbol(bool leido, const TItemXML& raiz) {
    if (!leido) {
        estado = kSinFichero;
        return;
    }
    Interpreta(raiz);
}

void TMapRules::Interpreta(const TItemXML& raiz) {
    // Another root leaves the file to be read again at the next application.
    if (raiz.nombre.Strcmp("MapRules") != 0) return;
    // Cleared only after the root is accepted, so a second reading replaces the rules instead of
    // adding to them.
    reglas.Vacia(true);
    for (int i = 0; i < raiz.Num_Hijos(); ++i) {
        const TItemXML* h = raiz.Hijo(i);
        if (!h || h->nombre.Strcmp("MapCombination") != 0) continue;
        auto* c = new TMapCombination();
        Lee_Lado(*h, "map1", "layer1", c->lado[0]);
        Lee_Lado(*h, "map2", "layer2", c->lado[1]);
        // A rule naming just one map could never apply, so it is dropped here.
        if (c->lado[0].Valido() && c->lado[1].Valido())
            reglas.Inserta(c);
        else
            delete c;
    }
    estado = kLeido;
}

void TMapRules::Aplica(VectorP<TMapa>& mapas) {
    // Runs only in the initial state: after a successful or failed parse the file is not read
    // again from here.
    if (estado == kNoLeido) Lee();
    // Layers hidden by an earlier application must come back when their rule no longer matches.
    // This covers hidden maps too, and ends before the first rule because the rules' hidden layers
    // add up.
    for (int i = 0; i < mapas.Num_Elem(); ++i)
        if (mapas.Hay_Elem(i))
            if (TCapasMezcla* c = Capas_De(mapas[i])) c->Muestra_Todas();
    for (int r = 0; r < reglas.Num_Elem(); ++r) {
        const TMapCombination& c = reglas[r];
        TMapa* m1 = nullptr;
        TMapa* m2 = nullptr;
        // The last matching map wins for each side. A map that fits both sides counts only for the
        // first, so one map cannot satisfy a rule alone.
        for (int i = 0; i < mapas.Num_Elem(); ++i) {
            if (!mapas.Hay_Elem(i) || !mapas[i].Flag(bVisible)) continue;
            TMapa& m = mapas[i];
            if (c.lado[0].Coincide(m))
                m1 = &m;
            else if (c.lado[1].Coincide(m))
                m2 = &m;
        }
        if (!m1 || !m2) continue;
        Oculta(*m1, c.lado[0].ocultas);
        Oculta(*m2, c.lado[1].ocultas);
    }
}

void Instala_Reglas_Mezcla() {
    Set_Reglas_Mezcla(Aplica_Al_Conjunto);
}

// ---- the map set's rules ----------------------------------------------------------------------------

TMapRules& TCjtoCharts::Reglas() {
    // Created on first request in the unread state, so the set's first Aplica loads the file.
    if (!reglas_) reglas_ = std::make_unique<TMapRules>();
    return *reglas_;
}
