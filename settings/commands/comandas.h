// The command vocabulary: every action a menu item, toolbar button, key or the external channel can
// trigger is a command number; menus, toolbars and key definitions store these numbers. Names,
// pictures and the repeat and close-menu sets come from the tables commands/*.tab.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

using TComandasQuorvGPS = int32_t;

// The separator of menus and toolbars; sub-menu items built in code carry -1.
constexpr TComandasQuorvGPS kComandaSeparador = 10;
constexpr TComandasQuorvGPS kComandaSubmenu = -1;

// The name of the command in the current language, marked with the global default code page;
// "_!!!!" for a command without a name. The extra text is accepted and not used.
void NomComanda(TComandasQuorvGPS comanda, DString& texto, const char* extra = nullptr);
// The position of the command's picture in the skin's toolbar icon strip, -1 for none; with the
// state flag, the eight commands with a second picture show it. The second flag is not used.
int IDiconComanda(TComandasQuorvGPS comanda, bool estado = false, bool segundo = false);
// Whether the command repeats while its key or button is held.
bool ComandaRepetitiva(TComandasQuorvGPS comanda);
// Whether running the command closes the menu from which it was chosen.
bool ComandaCierraMenu(TComandasQuorvGPS comanda);

// The tables, for those that walk them: the commands with a name source (four of them with an
// empty name) and those with a picture, in ascending order.
int Num_Comandas_Con_Nombre();
TComandasQuorvGPS Comanda_Con_Nombre(int i);
int Num_Comandas_Con_Icono();
TComandasQuorvGPS Comanda_Con_Icono(int i);
