/*
 * Turns a request for a file name into one call to the host's dialog and carries the answer back
 * to the caller. Prepara fills the request from the format registry and settles the start folder
 * and the preselected type. Dialogo_Fichero_Host sends it and, once a file is accepted, completes
 * the extension and records the folder, the recent file and the format. The host's callback and
 * its context are kept here for the whole engine. Types are counted from 1 in the request but from
 * 0 in the type list, hence the n - 1 at each lookup.
 */
#include "elements/ficheros/dialogo_fichero.h"

#include <cstring>

#include "base/services/servicios.h"
#include "elements/model/servicios_elementos.h"
#include "settings/config/config.h"

namespace {

FuncionDialogoFichero g_dialogo = nullptr;
void* g_contexto_dialogo = nullptr;

constexpr int kCategoriaAbrirTodo = 43;

// A folder list as the dialog walks it: each folder named through a path macro of the settings
// ("$(QuorvGPS)/maps" of the defaults) becomes its path.
DString Sin_Macros(const DString& lista) {
    TConfig* c = Config();
    if (!c || !std::strstr(lista.c_str(), "$(")) return lista;
    DString r, carpeta;
    // The loop also handles the terminating zero, so the last folder is expanded like those before
    // a semicolon. "$(QuorvGPS)/maps;/data" is expanded as two separate folders and joined again
    // with the semicolon between them.
    for (const char* p = lista.c_str();; ++p) {
        if (*p == ';' || *p == 0) {
            c->Sustituye_Macros(carpeta);
            r << carpeta;
            if (*p == 0) break;
            r << ";";
            carpeta = DString();
        } else {
            const char t[2] = {*p, 0};
            carpeta << t;
        }
    }
    return r;
}

}  // namespace

void Set_Dialogo_Fichero(FuncionDialogoFichero f, void* contexto) {
    g_dialogo = f;
    // Without a callback the context is dropped too, so no pointer of the host stays behind.
    g_contexto_dialogo = f ? contexto : nullptr;
}

bool Hay_Dialogo_Fichero() {
    return g_dialogo != nullptr;
}

bool TOpenFileNameQuorv::Prepara(int categoria, const TStringNomFitx& inicial, int tipo, const char* caption,
                                 const char* carpeta, const int* codigo_preferido) {
    carpetas_fijas = Config_LeeBool("Directorios", "never_show_other_folders", false);
    const bool guardar = Es_Dialogo_Guardar(tipo);
    tipos.Vacia();
    DString lista_carpetas, extra, carpeta_registro;
    filtro = "";
    int ultimo = 0;
    const bool conocida =
        Prepara_Filtro_Tipo_Fichero(categoria, filtro, extension_defecto, carpeta_registro, lista_carpetas,
                                    extra, guardar, inicial, tipos, &ultimo);
    TStringNomFitx nombre(inicial);
    // When saving, the extension of the proposed name takes precedence over the registry's
    // default.
    if (guardar && *nombre.extension()) extension_defecto = nombre.extension();

    // The preselected type is settled in order: the caller's format code, then, when saving, the
    // type that matches the name's extension. A matched extension is cut from the name, so "a.gpx"
    // is offered as "a" and the type supplies the rest; an unmatched one stays in the name.
    int elegido = codigo_preferido ? Busca_Codigo(tipos, *codigo_preferido) : -1;
    if (elegido < 0 && guardar && !nombre.IsEmpty()) {
        elegido = Busca_Extension(tipos, nombre);
        if (elegido >= 0) nombre.Cambia_Ext("");
    }
    // The start folder is overwritten step by step and the last one wins: the registry's, the
    // caller's, the proposed file's own for save kinds other than save-as, and finally the
    // preselected type's.
    if (carpeta) carpeta_registro = carpeta;

    tipo_dialogo = tipo;
    fichero = nombre.d_str();
    titulo = caption ? caption : "";
    carpeta_inicial = carpeta_registro;
    carpetas_tipos = "";
    // The registry remembers the type last chosen in the open-anything dialog.
    tipo_seleccionado = elegido >= 0 ? elegido + 1 : (categoria == kCategoriaAbrirTodo ? ultimo : 0);

    if (guardar && tipo != kDialogoGuardarComo) {
        fichero = nombre.nom_fitx_sinext();
        const DString carpeta_fichero = nombre.npath();
        if (!fichero.IsEmpty() && !carpeta_fichero.IsEmpty()) carpeta_inicial = carpeta_fichero;
    }
    carpeta_inicial = Sin_Macros(carpeta_inicial);
    for (int i = 0; i < tipos.Num_Elem(); ++i) {
        tipos[i].carpeta = Sin_Macros(tipos[i].carpeta);
        // The bar is added even for an empty folder, so positions stay in step with the types:
        // "/a", none and "/b" give "/a||/b|".
        carpetas_tipos << tipos[i].carpeta << "|";
    }
    // With no type selected the index is -1, which Hay_Elem has to reject. The folder copied here
    // has already had its macros replaced by the loop above.
    if (tipos.Hay_Elem(tipo_seleccionado - 1) && !tipos[tipo_seleccionado - 1].carpeta.IsEmpty())
        carpeta_inicial = tipos[tipo_seleccionado - 1].carpeta;
    return conocida;
}

void Anyade_Fichero_Reciente(const TStringNomFitx& fichero) {
    if (TConfig* c = Config()) c->Recent.Nuevo_Archivo(fichero.nom_total());
}

bool Dialogo_Fichero_Host(int categoria, TStringNomFitx& fichero, int tipo_dialogo, const char* titulo,
                          const char* carpeta, int* codigo, intptr_t valor1, intptr_t valor2, bool* flag) {
    // Set before anything can return, so a cancelled dialog also leaves -1.
    if (codigo) *codigo = -1;
    TOpenFileNameQuorv p;
    if (!g_dialogo) {
        // Without a host the request is filled only to learn whether the category is known. The
        // flag is written on this path alone and keeps its value when a dialog is shown.
        if (p.Prepara(categoria, fichero, tipo_dialogo, titulo, carpeta, nullptr)) {
            if (flag) *flag = false;
        } else {
            MessageBox_Engine(p.extension_defecto.c_str(), "Unknown extension", 0);
        }
        return false;
    }
    // The proposed name's own extension, which the request offers without it.
    const DString propia = fichero.extension();
    p.Prepara(categoria, fichero, tipo_dialogo, titulo, carpeta, nullptr);
    p.valores[0] = valor1;
    p.valores[1] = valor2;
    p.sincrono = true;
    // The request lives on this stack frame, so the host may not keep a reference to it after
    // returning. The callback's return value is ignored; only the accepted flag counts.
    g_dialogo(g_contexto_dialogo, p);
    // The caller's name is still untouched at this point, so cancelling leaves it as it was.
    if (!p.aceptado) return false;

    fichero.Set_nom_total(p.fichero);
    DString extension = p.extension_defecto;
    const int n = p.tipo_seleccionado;
    if (p.tipos.Hay_Elem(n - 1)) {
        const TDatosSubtipo& e = p.tipos[n - 1];
        // The type's first extension replaces the default, and the loop below may replace it in
        // turn: for a proposed "a.WPT" and a type listing "wpt", the result is "WPT".
        if (e.extensiones.Num_Elem() > 0) extension = e.extensiones[0];
        // A name given back as proposed keeps its extension as it was spelt: on a case-sensitive
        // file system "a.wpt" and "a.WPT" are two files.
        for (int i = 0; i < e.extensiones.Num_Elem(); ++i)
            if (!propia.IsEmpty() && Dstrcmpi(e.extensiones[i].c_str(), propia.c_str()) == 0)
                extension = propia;
        if (codigo) *codigo = e.codigo;
    }
    if (categoria == kCategoriaAbrirTodo) Config_EscribeInt("Windows", "Last_Open_Format", n);
    // "*" is every file: no extension to add.
    if (!*fichero.extension() && !extension.IsEmpty() && extension != "*")
        fichero.Anyade_Ext_sinohay(extension.c_str());
    // This follows the extension step so that the recent files receive the complete path.
    Recuerda_Carpeta(categoria, fichero.npath().c_str());
    Anyade_Fichero_Reciente(fichero);
    return true;
}
