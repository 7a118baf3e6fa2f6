// How a map shows itself in property pages, value lists and context menus, and what may be dropped
// on it.
#include <cmath>
#include <cstdio>

#include "base/files/iterador_fitx.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "settings/fields/campos.h"
#include "settings/fields/campos_xml.h"
#include "settings/menus/vector_comandas.h"

// Collects the fields in a fixed sequence, with those of propiedades placed in the middle. A
// virtual map leaves out the first two and stops before 807, so a field added after that return
// never appears for it.
void TMapa::Obten_Campos_Props(TCampos& campos) {
    if (!virtual_) {
        campos.Anyade(802);
        campos.Anyade(849);
    }
    if (propiedades) propiedades->Obten_Campos(campos, kTipoElementoMapa, 0, nullptr);
    for (TEnumCampo c : {811, 805, 806, 812}) campos.Anyade(c);
    if (vectorial) campos.Anyade(843);
    for (TEnumCampo c : {815, 852, 816}) campos.Anyade(c);
    if (virtual_) return;
    campos.Anyade(807);
    // A picture map and a vector map get separate groups here. Field 828 also needs source type 3.
    if (!vectorial) {
        for (TEnumCampo c : {810, 813, 814, 817, 855}) campos.Anyade(c);
        if (Tipo_Fuente() == 3) campos.Anyade(828);
    } else {
        for (TEnumCampo c : {819, 821, 822, 835}) campos.Anyade(c);
    }
    for (TEnumCampo c : {833, 834, 2708, 848, 856}) campos.Anyade(c);
}

bool TMapa::Campo_Global_Editable(TEnumCampo campo) const {
    switch (campo) {
        case 805:
        case 812:
        case 819:
        case 837:
        case 842:
        case 843:
            // These fields belong to the vector drawing, which decides for itself. The null test
            // comes first, so a picture map answers false without touching it.
            return vectorial && vectorial->Campo_Global_Editable(campo);
        case 855:
        case 856:
        case 2708:
            return true;
        default:
            return false;
    }
}

bool TMapa::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    switch (campo) {
        case 805:
        case 818:
        case 819:
        case 842:
            return !vectorial || vectorial->Modifica_Campo_Global2(campo, valor, error);
        case 855:
            opacidad = valor.AsInteger();
            // Whether blending is needed is worked out again as soon as the opacity changes, so
            // the two stay in step.
            Calcula_Necesita_Mezcla();
            return true;
        case 856: {
            const double v = std::round(valor.valor);
            // Converting a double outside the range of int32_t is undefined, so the range is
            // tested first. 2.6 is stored as 3, while 3000000000 and NaN become -9999, the value
            // that Get_Lista_Campo offers when there are no levels.
            nivel_forzado = (v >= -2147483648.0 && v <= 2147483647.0) ? static_cast<int32_t>(v) : -9999;
            return true;
        }
        case 2708:
            Set_Flag(bVisible, valor.valor > 0.5);
            return true;
        default:
            error = "";
            return false;
    }
}

bool TMapa::Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) {
    if (campo == 842) {
        DString carpeta = TStringNomFitx::Ret_Path_Exe();
        carpeta += "/symbols";
        TStringNomFitx patron;
        patron.Set_Path_y_Fitx(carpeta.c_str(), "*.zip");
        TIteradorFitx it(patron);
        int n = 0;
        while (it.Siguiente()) {
            // The index advances only for entries that are listed, so skipped folders and other
            // files leave no gaps in the values.
            if (it.Es_Carpeta || !it.Fitx_Actual.es_extension("ZIP")) continue;
            lista.Inserta(new TValCampo(n++, it.Fitx_Actual.nom_fitx_ext(), nullptr));
        }
        return true;
    }
    if (campo == 856) {
        int niveles = vectorial ? vectorial->Num_Niveles() : 0;
        // When there is a picture, its level count replaces that of the vector drawing. Three
        // levels produce four entries: -1 for automatic, then 0, 1 and 2.
        if (imagen) niveles = imagen->GetNumLevels();
        if (niveles >= 1) {
            lista.Inserta(new TValCampo(-1.0, "-1, automatic", nullptr));
            for (int i = 0; i < niveles; ++i) {
                char t[16];
                std::snprintf(t, sizeof t, "%d", i);
                lista.Inserta(new TValCampo(i, t, nullptr));
            }
        } else {
            lista.Inserta(new TValCampo(-9999.0, "-1, N/A", nullptr));
        }
        return true;
    }
    return TElementoGPS::Get_Lista_Campo(dc, campo, lista);
}

// Without copia, type 35 is accepted, and maps or reliefs only if there are layers and the name is
// not an HMAP file. With copia, an empty map refuses everything, a vector map takes the listed
// types and a picture map takes only 35.
bool TMapa::Aceptas_Drag(TElementoGPS& e, bool copia) {
    const int t = e.Tipo_Obj();
    if (!copia) {
        if (t == 35) return true;
        return (t == kTipoElementoMapa || t == kTipoElementoRelieve) && capas_ &&
               !nombre.es_extension("HMAP");
    }
    if (Es_Vacio()) return false;
    if (vectorial) return t == 0 || t == 1 || t == 2 || t == 3 || t == 17;
    return t == 35;
}

// The early exits run from the most restrictive case to the full menu, so their order matters. A
// false result means nothing was added.
bool TMapa::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 0x80) return false;
    // The cast gives null when there is no parent or it is not a map. Only a map inside another
    // map gets this short menu, and 352 is withheld if the parent is flagged bCapaHipermapa.
    if (const TMapa* padre = dynamic_cast<const TMapa*>(GetPadre())) {
        menu.Anyade_Comanda(354);
        menu.Anyade_Comanda(157);
        if (!padre->Flag(bCapaHipermapa)) menu.Anyade_Comanda(352);
        return true;
    }
    DString nom;
    Nom__Elemento(nom);
    // The default text counts as no name, so a map still carrying it gets no command that shows
    // its name.
    const bool con_nombre = !nom.IsEmpty() && nom.Strcmp(Texto_Idioma("Mapas", 143).c_str()) != 0;
    if (!con_nombre && (flags & 2)) return false;
    if (flags & 0x40) {
        for (TComandasQuorvGPS c : {343, 354, 157}) menu.Anyade_Comanda(c);
        return true;
    }
    menu.Anyade_Comanda(354);
    if (imagen && imagen->Fuente() && imagen->Fuente()->Num_Teselas() != 0) menu.Anyade_Comanda(390);
    if (con_nombre) {
        DString texto = Texto_Idioma("Menu", 52);
        // Without flag 2 the name follows the command text, as in "text  (name)".
        if (!(flags & 2)) {
            texto += "  (";
            texto += nom;
            texto += ")";
        }
        menu.Anyade_Comanda(353, false, texto.c_str());
        if (Tipo_Fuente() == 3) menu.Anyade_Comanda(368);
    }
    menu.Anyade_Comanda(10);
    if (flags & 2) menu.Anyade_Comanda(157);
    menu.Anyade_Comanda(10);
    if (!(flags & 4)) {
        auto* sub = new TVectorComandas();
        for (TComandasQuorvGPS c : {358, 357, 10}) sub->Anyade_Comanda(c);
        menu.Anyade_Popup(Texto_Idioma("Mapas", 91).c_str(), sub, kComandaSubmenu);
    }
    if (comandas_extra) menu.Anyade_Vector_Copia(*comandas_extra);
    return true;
}
