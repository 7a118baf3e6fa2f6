/*
 * Answers questions about a command by its number: name, icon, whether it repeats and whether it
 * closes the menu. The answers come from the included tables and the language texts, and the last
 * functions let a caller walk the named and icon-bearing commands by index.
 */
#include "settings/commands/comandas.h"

#include "settings/lang/fuente_texto.h"

namespace {
#include "settings/comandas_tablas.inc"

// The command whose name starts with a capital whatever its language line.
constexpr TComandasQuorvGPS kComandaMayuscula = 342;
}  // namespace

void NomComanda(TComandasQuorvGPS comanda, DString& texto, const char*) {
    texto = "";
    const TFuenteTexto* f = Fuente_Nombre_Comanda(comanda);
    if (f)
        Anyade_Texto_Fuente(*f, texto);
    else
        texto = "_!!!!";
    if (comanda == kComandaMayuscula) texto.Primera_Letra_Mayusculas();
    // A text with "&&" anywhere is left as it is; otherwise every '&' goes, so "&Open" becomes
    // "Open".
    if (texto.strstr("&&") < 0) texto.Elimina_Caracter_Todos('&');
    texto.SetCodepage(GetCodepageGlobal());
}

int IDiconComanda(TComandasQuorvGPS comanda, bool estado, bool) {
    return Icono_Tabla_Comanda(comanda, estado);
}

bool ComandaRepetitiva(TComandasQuorvGPS comanda) {
    return Repetitiva_Tabla(comanda);
}

bool ComandaCierraMenu(TComandasQuorvGPS comanda) {
    return Cierra_Menu_Tabla(comanda);
}

int Num_Comandas_Con_Nombre() {
    return static_cast<int>(sizeof kComandasConNombre / sizeof kComandasConNombre[0]);
}
TComandasQuorvGPS Comanda_Con_Nombre(int i) {
    // An index outside the table, negative ones included, gives -1 instead of reading past it.
    return i >= 0 && i < Num_Comandas_Con_Nombre() ? kComandasConNombre[i] : -1;
}
int Num_Comandas_Con_Icono() {
    return static_cast<int>(sizeof kComandasConIcono / sizeof kComandasConIcono[0]);
}
TComandasQuorvGPS Comanda_Con_Icono(int i) {
    return i >= 0 && i < Num_Comandas_Con_Icono() ? kComandasConIcono[i] : -1;
}
