// The track's context menu: its commands per menu kind, the attachments of the point under the
// pointer, the send and colouring sub-menus and the track providers' entries.
#include "base/services/servicios.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/vector_comandas.h"
#include "settings/commands/comandas.h"
#include "settings/fields/campos.h"
#include "tracks/idioma_tracks.h"
#include "tracks/proveedores_track.h"
#include "tracks/vol_gps.h"

namespace {

// Language lines of the menu (section "Vuelos"): 333 "none", 334 the attachments, 335 the send
// sub-menu, 336 the colouring sub-menu, 337 the tools sub-menu.
// idioma-lineas: Vuelos 333-337
DString Texto_Menu(int linea) {
    return Texto_Idioma(SECCION_IDIOMA_TRACKS, linea);
}

// Send the track to a receiver or another program; none while choosing (mode 0x02).
void Anyade_Envio(TVectorComandas& menu, bool eligiendo) {
    if (eligiendo) return;
    auto* sub = new TVectorComandas();
    for (int c : {767, 768, 769, 788}) sub->Anyade_Comanda(c);
    sub->Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Popup(Texto_Menu(335).c_str(), sub, kComandaSubmenu);
}

void Anyade_Colores(TVectorComandas& menu) {
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(711, false, Texto_Menu(333).c_str(), "-1");
    TCampos campos;
    campos.Set_Campos_Disponibles_Colorv();
    for (int i = 0; i < campos.Numero(); ++i) {
        DString nombre, id;
        Nombre_Campo(campos[i].id, nombre);
        id << static_cast<int>(campos[i].id);
        sub->Anyade_Comanda(711, false, nombre.c_str(), id.c_str());
    }
    menu.Anyade_Popup(Texto_Menu(336).c_str(), sub, kComandaSubmenu);
}

// One command 150 per attached file: one marked with the extension, several in a sub-menu.
void Anyade_Adjuntos(TVectorComandas& menu, TContenedor& c) {
    const int n = c.adjuntos.Num_Elem();
    if (n == 1) {
        DString nombre = Texto_Menu(334);
        nombre << " " << c.adjuntos[0].nombre.extension();
        menu.Anyade_Comanda(150, true, nombre.c_str(), c.adjuntos[0].nombre.nom_total());
        return;
    }
    auto* sub = new TVectorComandas();
    for (int i = 0; i < n; ++i)
        sub->Anyade_Comanda(150, false, c.adjuntos[i].nombre.extension(), c.adjuntos[i].nombre.nom_total());
    menu.Anyade_Popup(Texto_Menu(334).c_str(), sub, kComandaSubmenu);
}

}  // namespace

bool TVolGPS::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS f, int punto) {
    const bool fichero = IsFile();
    const bool log = Es_Active_Log != 0;
    const bool solo_lectura = Flag(bSoloLectura);
    const bool eligiendo = (f & 0x02) != 0;
    const bool envio = !solo_lectura && !(f & 0x80);
    if (f & 0x80) {
        menu.Anyade_Comanda(853);
        menu.Anyade_Comanda(157);
        return true;
    }
    if (f & 0x08) {
        menu.Anyade_Comanda(751, true);
        menu.Anyade_Comanda(853);
        return true;
    }
    if (f & 0x40) {
        menu.Anyade_Comanda(751);
        if (fichero) menu.Anyade_Comanda(755);
        menu.Anyade_Comanda(157);
        return true;
    }
    if (f & 0x01) {
        menu.Anyade_Comanda(751, true);
        if (!log) menu.Anyade_Comanda(752);
        menu.Anyade_Comanda(fichero ? 750 : 2617);
        if (!solo_lectura) {
            if (!log) menu.Anyade_Comanda(762);
            menu.Anyade_Comanda(760);
        }
        if (!log) menu.Anyade_Comanda(853);
        if (envio) Anyade_Envio(menu, eligiendo);
        menu.Anyade_Comanda(761);
        Anyade_Colores(menu);
        TProveedoresTrack::Anyade_Menu_Proveedores(menu, true);
        return true;
    }
    menu.Anyade_Comanda(751, true);
    if (fichero) {
        menu.Anyade_Comanda(750);
    } else {
        menu.Anyade_Comanda(2617);
    }
    if (fichero) menu.Anyade_Comanda(598);
    if (eligiendo && fichero) menu.Anyade_Comanda(786);
    // The log is saved as another file as a copy: it goes on in its own file.
    menu.Anyade_Comanda(753);
    menu.Anyade_Comanda(599);
    if (Puntos.Existe(punto)) {
        TContenedor* c = Puntos[punto].contenedor;
        if (!c || c->adjuntos.Num_Elem() == 0) {
            const int s = Inicio_Tramo(punto);
            c = Puntos.Existe(s) && Puntos[s].tramo ? Puntos[s].tramo->contenedor : nullptr;
        }
        if (c && c->adjuntos.Num_Elem() > 0) Anyade_Adjuntos(menu, *c);
    }
    menu.Anyade_Comanda(kComandaSeparador);
    if (fichero) menu.Anyade_Comanda(755);
    if (eligiendo) {
        menu.Anyade_Comanda(758);
        menu.Anyade_Comanda(157);
    } else {
        menu.Anyade_Comanda(761);
    }
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(kComandaSeparador);
    if (!solo_lectura && !log) menu.Anyade_Comanda(762);
    if (!eligiendo) menu.Anyade_Comanda(760);
    menu.Anyade_Comanda(kComandaSeparador);
    TProveedoresTrack::Anyade_Menu_Proveedores(menu, true);
    if (envio) Anyade_Envio(menu, eligiendo);
    menu.Anyade_Comanda(kComandaSeparador);
    if (!solo_lectura) {
        auto* sub = new TVectorComandas();
        if (!eligiendo) sub->Anyade_Comanda(786);
        for (int c : {2202, 2206, 2207, 2208, 2209, 754, 2215, 153}) sub->Anyade_Comanda(c);
        menu.Anyade_Popup(Texto_Menu(337).c_str(), sub, kComandaSubmenu);
    }
    if (!log) menu.Anyade_Comanda(853);
    return true;
}
