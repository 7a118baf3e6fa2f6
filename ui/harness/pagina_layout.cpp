/*
 * Lists a page's elements through the engine's shared tree lister.
 */
#include "ui/harness/pagina_layout.h"

#include "ui/engine/elements/arbol_elementos.h"

std::vector<std::string> Arbol_Elementos(TPDAUIEngineElementPage& pagina) {
    return Lineas_Elementos(pagina, false);
}
