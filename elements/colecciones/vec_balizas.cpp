// The collection of open waypoint files: the default and the active file, searches, extents and the
// children shown in the data pages.
#include <cstring>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/colecciones/colecciones.h"
#include "elements/model/vector_comandas.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"

namespace {

// Bit tested by SetMenuPopup: while it is set, no command is added and the method returns false.
constexpr EFlagsContextMenuElemGPS kFlagSinComandas = 8;

// A request without parameters, or with tipo -1, accepts any kind; otherwise tipo has to be one of
// the listed numbers.
bool Pide_Tipo(const TObtenHijosParams* p, std::initializer_list<int> tipos) {
    if (!p || p->tipo == -1) return true;
    for (int t : tipos)
        if (p->tipo == t) return true;
    return false;
}

}  // namespace

TVecBalizas::TVecBalizas(TElementoGPS* padre) : TElementoGPS(TOG_CjtoBalizas, padre), manager(this) {
    nombre = "Balizas";
}

TVecBalizas::~TVecBalizas() {
    // The active pointer only borrows a file held by ficheros, so it is cleared before the files
    // go.
    activo = nullptr;
    ficheros.Vacia();
}

void TVecBalizas::Vacia() {
    activo = nullptr;
    ficheros.Vacia();
}

bool TVecBalizas::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    if (f != 2706) return false;
    v.SetInteger(static_cast<int>(MemoriaUsada()));
    Prepara_String_Campo(f, v, p);
    return true;
}

int TVecBalizas::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (!Pide_Tipo(params, {3})) return 0;
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        TBalizas* b = Fichero(i);
        // An unnamed file without waypoints is a blank placeholder and stays out of the list.
        if (!b || (b->Num_Balizas() == 0 && b->nombre.IsEmpty())) continue;
        if (modo_geocaches && !b->Tiene_Geocaches()) continue;
        out.Inserta(b);
    }
    // Recorded files follow the open ones, and just for a request with no flags set. The returned
    // count is the size of out, so it includes what the caller had already put there.
    if (mostrar_grabados && (!params || params->flags == 0)) manager.ObtenHijos_Adv(out, nullptr);
    return out.Num_Elem();
}

int TVecBalizas::TieneHijos() const {
    if (mostrar_grabados) return 1;
    if (ficheros.Num_Elem() > 1) return 1;
    return ficheros.Num_Elem() == 1 && Fichero(0) && !Fichero(0)->nombre.IsEmpty() ? 1 : 0;
}

TDibIGyMask* TVecBalizas::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 29;
    fichero.Vacia();
    return nullptr;
}

bool TVecBalizas::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i); b && b->Busca_Elemento_GPS(e)) return true;
    // The manager's search is not const, hence the cast inside this const method.
    return const_cast<TManagerFilesWpts&>(manager).Busca_Elemento_GPS(e);
}

// Detaches a file without destroying it: Elimina_Pos drops the entry and the caller keeps the
// object. The active pointer is reset too, since the file no longer belongs to this collection.
bool TVecBalizas::Saca_Hijo(TElementoGPS& hijo) {
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        if (Fichero(i) != &hijo) continue;
        if (activo == &hijo) activo = nullptr;
        ficheros.Elimina_Pos(i);
        return true;
    }
    return false;
}

bool TVecBalizas::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags_menu, int) {
    if (flags_menu & kFlagSinComandas) return false;
    menu.Anyade_Comanda(413);
    return true;
}

unsigned int TVecBalizas::MemoriaUsada() {
    unsigned int m = 0;
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i)) m += b->MemoriaUsada();
    return m;
}

// ---- the active and the default file --------------------------------------------------------------

TBalizas* TVecBalizas::GetBalizasActivas() {
    // An empty collection creates the default file and makes it active. Otherwise the first
    // visible file is returned, or file 0 when none is visible, and activo is left as it was.
    if (ficheros.Num_Elem() == 0) return activo = Crea_Balizas_Defecto();
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i); b && b->Flag(bVisible)) return b;
    return Fichero(0);
}

// Finds or opens the configured default file and makes it active. Config() may be null, so each
// setting has a fallback that reads or writes the stored value directly.
TBalizas* TVecBalizas::Crea_Balizas_Defecto() {
    DString n = Config() ? Config()->Name_Active_WPT_File.Valor() : Config_LeeString("Balizas", "Name_Active_WPT_File", "");
    if (n.IsEmpty()) {
        n = "Waypoints.wpt";
        if (Config())
            Config()->Name_Active_WPT_File = n;
        else
            Config_EscribeString("Balizas", "Name_Active_WPT_File", n.c_str());
    }
    TStringNomFitx f(n);
    // A relative name is resolved against the data folder; an absolute one is used as it stands.
    if (!f.Path_Absoluto()) {
        const DString datos = Config() ? Config()->Dir_Datos(0) : Config_LeeString("Directorios", "Data", "");
        f.Set_Path_y_Fitx(datos.c_str(), n.c_str());
    }
    // A file for the current language takes precedence if it exists: with a short language name
    // "es", "Waypoints.wpt" gives way to "Waypoints_es.wpt". The setting keeps the plain name.
    TStringNomFitx candidato(f);
    DString base(f.nom_fitx_sinext());
    base << "_" << Nom_Curt_Idioma_Actual();
    candidato.Set_nom_fitx_sinext(base.c_str());
    if (TFitxUtils::Existe_Fichero(candidato)) f = candidato;
    // A file that is already open is reused, which avoids a second copy of the same waypoints in
    // the list.
    const int i = Busca_Nombre(f.nom_total());
    TBalizas* b = i >= 0 ? Fichero(i) : nullptr;
    if (!b) {
        b = new TBalizas(this, 0);
        DString error;
        // The result of Lee is not tested: the collection is inserted under this name either way,
        // so the caller gets an active file to add waypoints to.
        b->Lee(f, error, nullptr);
        b->nombre = f;
        ficheros.Inserta(b);
    }
    b->Set_Flag(bNuevo, false);
    b->Set_Flag(bGuardarDirecto, true);
    activo = b;
    return b;
}

// Makes sure activo points into the list. The note is written only when this call has to switch to
// the default file; an empty list is filled first, and the loop then finds the new file without a
// note.
TBalizas* TVecBalizas::Valida_Balizas_Activas(DString& nota) {
    if (ficheros.Num_Elem() == 0) Crea_Balizas_Defecto();
    // The pointer is compared with the listed files and not dereferenced, so a stale one does no
    // harm. The extra test keeps a null entry from matching a null activo.
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (Fichero(i) == activo && activo) return activo;
    const bool usa = Config() ? Config()->Use_Active_WPT_File.GetValor() : Config_LeeBool("Balizas", "Use_Active_WPT_File", true);
    if (!usa) return activo = Fichero(0);
    TBalizas* b = Crea_Balizas_Defecto();
    if (b) {
        DString t = Texto_Idioma(SECCION_MENU, 327);
        // The translated text may carry a %s for the file name; without one, the name is appended
        // after a space.
        if (t.strstr("%s") >= 0)
            t.Sustituye("%s", b->nombre.nom_fitx_ext(), false);
        else
            t << " " << b->nombre.nom_fitx_ext();
        nota = t;
    }
    return activo;
}

bool TVecBalizas::Hay_Balizas() const {
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i); b && (!b->nombre.IsEmpty() || b->Num_Balizas() > 0)) return true;
    return false;
}

// Returns false when a file of that name is already open; b is then not inserted and stays with
// the caller.
bool TVecBalizas::Anyade_Fichero(TBalizas* b) {
    if (Busca_Nombre(b->nombre.nom_total()) >= 0) return false;
    ficheros.Inserta(b);
    return true;
}

void TVecBalizas::Elimina_Fichero(int i) {
    // Must come before the removal, which destroys the file.
    if (Fichero(i) == activo) activo = nullptr;
    ficheros.Elimina(i);
}

int TVecBalizas::Busca_Nombre(const char* n) const {
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i); b && Dstrcmpi(b->nombre.nom_total(), n) == 0) return i;
    return -1;
}

// Files are asked in list order and the first hit is returned, without comparing it with later
// files. The distance starts at -1, which is what remains when there are no files.
TBaliza* TVecBalizas::Busca_Baliza_Cerca(const TPuntoCoord& p, float rumbo, float otro, float& distancia) {
    distancia = -1.0f;
    for (int i = 0; i < ficheros.Num_Elem(); ++i)
        if (TBalizas* b = Fichero(i))
            if (TBaliza* r = b->Busca_Proximidad(p, rumbo, otro, distancia)) return r;
    return nullptr;
}

// Grows r by the visible files; the active one counts only with con_activo. True means that at
// least one file enlarged the rectangle.
bool TVecBalizas::Incre_Extremos_Visibles(TRectCoord& r, bool con_activo) {
    bool crecio = false;
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        TBalizas* b = Fichero(i);
        if (!b || !b->Flag(bVisible) || (b == activo && !con_activo)) continue;
        if (b->Incre_Extremos(r)) crecio = true;
    }
    return crecio;
}

// The collection's own filter and the manager's flag must agree, so both are set here together.
void TVecBalizas::Set_Indice_Lista(bool g) {
    modo_geocaches = g;
    manager.geocaches = g;
}
