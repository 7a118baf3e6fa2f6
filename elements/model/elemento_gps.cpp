/*
 * Gives a tree element its base behaviour: neutral answers (false, null, -1, empty text) for what
 * a plain element lacks, and the logic that elements share. Elements are linked upwards by padre;
 * saving, deleting, titles and change marks climb that chain, while sibling navigation asks the
 * parent for its children. Flags hold visibility, read-only, new and modified states. Automatic
 * names draw their numbers from one atomic counter shared by the whole process.
 */
#include "elements/model/elemento_gps.h"

#include <atomic>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/model/servicios_elementos.h"
#include "geodesy/rect_coord.h"

namespace {

// One counter for every element's automatic names: it starts at 1 and only grows.
std::atomic<int> g_contador_nombres{1};

// The pattern with its first "%d" replaced by the number; every other byte stays as it is (the
// pattern is never a format).
DString Nombre_Numerado(const char* patron, int pos, int n) {
    // pos is the offset of "%d" and the + 2 skips those two characters: "track%d.gpx" with pos 5
    // and n 7 gives "track7.gpx".
    DString s;
    s.strncpy(patron, pos);
    s << n;
    s << (patron + pos + 2);
    return s;
}

// Empty slots of a list reach the comparison too: they go after every element.
int Compara_Huecos(const TElementoGPS* a, const TElementoGPS* b) {
    // Gives 1 when only a is empty, -1 when only b is and 0 when both are, which keeps the order
    // consistent for the sort.
    return (a ? 0 : 1) - (b ? 0 : 1);
}

// An element may give its name from a buffer it fills again at each call, so an element is never
// asked twice for one comparison (a sort compares its pivot with itself).
int Compara_Nombre(TElementoGPS* a, TElementoGPS* b, void*) {
    if (!a || !b) return Compara_Huecos(a, b);
    if (a == b) return 0;
    return Dstrcmpi(a->StrForComparations(), b->StrForComparations());
}

int Compara_Visible_Nombre(TElementoGPS* a, TElementoGPS* b, void*) {
    if (!a || !b) return Compara_Huecos(a, b);
    const bool va = a->Flag(bVisible), vb = b->Flag(bVisible);
    // Visible elements come before hidden ones; names count only between two of the same
    // visibility.
    if (va != vb) return va ? -1 : 1;
    if (a == b) return 0;
    return Dstrcmpi(a->StrForComparations(), b->StrForComparations());
}

// Sorts the inclusive range from primero to ultimo. A negative primero means the start and a
// negative ultimo the end, so -1, -1 sorts the whole list; indices past the end are cut back.
void Ordena(VectorP<TElementoGPS>& lista, int primero, int ultimo,
            int (*cmp)(TElementoGPS*, TElementoGPS*, void*)) {
    if (primero < 0) primero = 0;
    if (ultimo < 0) ultimo = lista.Num_Elem() - 1;
    if (ultimo >= lista.Num_Elem()) ultimo = lista.Num_Elem() - 1;
    // Also covers the empty list, where ultimo has become -1.
    if (primero >= ultimo) return;
    lista.Ordena(primero, ultimo, cmp, nullptr);
}

}  // namespace

// Elements start visible. The parent is only stored here: it is not told, and a caller that wants
// the element among its children must insert it.
TElementoGPS::TElementoGPS(int t, TElementoGPS* p)
    : tipo(Tipo_Objeto(t)), nblw(0), nblr(0), flags(bVisible), padre(p) {}

// The copy points to the same parent, but the parent is not told of it.
TElementoGPS::TElementoGPS(const TElementoGPS& o)
    : nombre(o.nombre), tipo(o.tipo), nblw(o.nblw), nblr(o.nblr), flags(o.flags), padre(o.padre) {}

TElementoGPS& TElementoGPS::operator=(const TElementoGPS& o) {
    if (this == &o) return *this;
    nombre = o.nombre;
    tipo = o.tipo;
    nblw = o.nblw;
    nblr = o.nblr;
    flags = o.flags;
    padre = o.padre;
    return *this;
}

TElementoGPS::~TElementoGPS() {
    // By now the derived parts are already destroyed, so whoever is told can count on the address
    // and the base part only.
    Avisa_Elemento_Destruido(this);
}

// ---- base answers, in table order ------------------------------------------------------------

TElementoGPS* TElementoGPS::GetPersistentElem() {
    // The nearest element that is a file, starting with this one; null when there is none up to
    // the root.
    if (IsFile()) return this;
    return padre ? padre->GetPersistentElem() : nullptr;
}
bool TElementoGPS::IsFile() const {
    return false;
}
bool TElementoGPS::PermisoBorrarArchivo() {
    return false;
}
void TElementoGPS::Pinta_Elemento(IDCcoord&, TParamsSubTDib*, TTElementoGPS_Sels*) {}
void TElementoGPS::Hint_Elemento(DString& texto, int64_t, TPuntoCoord*, int64_t) {
    texto = "";
}
void TElementoGPS::Nom__Elemento(DString& texto) {
    texto = nombre.nom_fitx_ext();
}
TContenedor* TElementoGPS::GetContenedor(int) {
    return nullptr;
}
bool TElementoGPS::CreateContenedor() {
    return false;
}
void TElementoGPS::Vacia() {
    // An emptied element counts as new and unmodified, whereas TeGuarde clears both marks.
    flags &= ~bModificado;
    flags |= bNuevo;
}
bool TElementoGPS::GravateI(DString& error, TMonitorProc* monitor) {
    // A plain save is a save under the present name, so an element that implements GravateComo
    // gets both.
    return GravateComo(nombre, error, monitor, nullptr);
}
bool TElementoGPS::GravateComo(const TStringNomFitx&, DString& error, TMonitorProc*, const char*) {
    error = "Save: Command not implemented";
    return false;
}
bool TElementoGPS::Lee(const TStringNomFitx&, DString& error, TMonitorProc*) {
    error = "Load: Command not implemented";
    return false;
}
bool TElementoGPS::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool,
                         const char*) {
    // The last two arguments are dropped here; an element that needs them must answer LeeEx
    // itself.
    return Lee(fichero, error, monitor);
}
bool TElementoGPS::Asocia_Icono(const TDibIGyMask&, int64_t, const TPuntoCoord&) {
    return false;
}
bool TElementoGPS::LeeStream(TFicheroStreamElementoGPS&) {
    return false;
}
bool TElementoGPS::Es_Vacio() const {
    return false;
}
bool TElementoGPS::Valida(DString&) {
    return true;
}
TStringNomFitx TElementoGPS::Get_Nom_Guardar_Como() {
    return nombre;
}
void TElementoGPS::Cambia_Datums_Todo(int, int) {}
bool TElementoGPS::Retorna_Val_Campo_Punto(TEnumCampo, int, TValCampo&, TParamsRetValCampo&) {
    return false;
}
TElementoGPS* TElementoGPS::Retorna_Val_Campo_Elemento(TEnumCampo) {
    return nullptr;
}
bool TElementoGPS::PropsGotoParentOk() {
    return false;
}
bool TElementoGPS::Incre_Extremos(TRectCoord&) {
    return false;
}
bool TElementoGPS::Incre_Extremos2(TRectCoordProy& r) {
    // Only the geographic rectangle is passed on; the rest of r is not touched here.
    return Incre_Extremos(r.geografico);
}
float TElementoGPS::GetScaleMPixZooms() const {
    return -1.0f;
}
int TElementoGPS::Indice_Subobjeto(const TElementoGPS*) const {
    return -1;
}
TElementoGPS* TElementoGPS::GetSubObjeto(int) {
    return nullptr;
}
bool TElementoGPS::Clonate(TTipoObjetoGPS, void*) const {
    return false;
}
int TElementoGPS::ObtenHijos_Adv(VectorP<TElementoGPS>&, TObtenHijosParams*) {
    return -1;
}
TElementoGPS* TElementoGPS::ObtenHijoSelect() {
    return nullptr;
}
int TElementoGPS::TieneHijos() const {
    return 0;
}
TDibIGyMask* TElementoGPS::GetIcon(int& indice, TStringNomFitx& fichero) {
    // Index, file name and result all say "no icon", so a caller may test whichever it uses.
    indice = -1;
    fichero.Vacia();
    return nullptr;
}
bool TElementoGPS::NombreElemNatural() const {
    return true;
}
bool TElementoGPS::RequierePreguntarProy(const TStringNomFitx&) const {
    return false;
}
void TElementoGPS::Obten_Campos_Props(TCampos&) {}
void TElementoGPS::Obten_Campos_Listas(TCampos& campos) {
    // Lists offer the same fields as the properties unless an element says otherwise.
    Obten_Campos_Props(campos);
}
bool TElementoGPS::Campo_Global_Editable(TEnumCampo) const {
    return false;
}
bool TElementoGPS::Modifica_Campo_Global2(TEnumCampo, TValCampo&, DString&) {
    return false;
}
int TElementoGPS::Tipo_Firma() const {
    return 0;
}
bool TElementoGPS::Cancela_Firma(int) {
    return true;
}
bool TElementoGPS::Desplaza_Orden_hijo(TElementoGPS*, int) {
    return false;
}
TEnumTipoMagnitudes TElementoGPS::Magnitud_Campo(TEnumCampo campo) {
    // The :: selects the free function; without it the method would call itself without end.
    return ::Magnitud_Campo(campo);
}
int TElementoGPS::GetComandaCampo(TEnumCampo, DString&) {
    return 1;
}
bool TElementoGPS::Mantiene_Archivos_Abiertos(const TStringNomFitx&) const {
    return false;
}
bool TElementoGPS::HideElement() {
    return false;
}
bool TElementoGPS::Visible_Modificable() {
    return false;
}
void TElementoGPS::Visible_Modificado() {}
void TElementoGPS::Modifica_Visible(bool visible) {
    // The flag is set before the notice, so Visible_Modificado sees the new state. It is called
    // even when the value did not change.
    Set_Flag(bVisible, visible);
    Visible_Modificado();
}
bool TElementoGPS::IsVisible() {
    return (flags & bVisible) != 0;
}
bool TElementoGPS::Load_Modificable() {
    // For a plain element loading and showing are one thing: Load and UnLoad just switch the
    // visible flag, so the same permission applies.
    return Visible_Modificable();
}
bool TElementoGPS::Load() {
    Modifica_Visible(true);
    return true;
}
bool TElementoGPS::UnLoad() {
    Modifica_Visible(false);
    return true;
}
void TElementoGPS::Set_Default_New_Name() {}
bool TElementoGPS::Busca_Elemento_GPS(const TElementoGPS&) const {
    return false;
}
bool TElementoGPS::SaveElement(TElementoGPS* e) {
    // The request climbs until an ancestor handles it; with no parent left the answer is false.
    // DeleteElement works the same way.
    return padre ? padre->SaveElement(e) : false;
}
bool TElementoGPS::DeleteElement(TElementoGPS* e, int modo) {
    return padre ? padre->DeleteElement(e, modo) : false;
}
TElementoGPS* TElementoGPS::LoadElement(TStringNomFitx&) {
    return nullptr;
}
TElementoGPS* TElementoGPS::Busca_Elemento_GPS_nom(const TStringNomFitx&) {
    return nullptr;
}

void TElementoGPS::TeModifique(TeModifiqueParam* param) {
    // A read-only element is not marked and tells nobody; its descendants are still marked.
    if (flags & bSoloLectura) return;
    flags |= bModificado;
    // The climb ends at the root or at the first read-only ancestor, and those above that one are
    // not marked either.
    if (padre) padre->TeModifique(param);
}

bool TElementoGPS::Modificado() const {
    return (flags & bModificado) != 0;
}
void TElementoGPS::TeGuarde() {
    // Clears this element only; marks that TeModifique left on its ancestors stay until they are
    // cleared themselves.
    flags &= ~(bNuevo | bModificado);
}
void TElementoGPS::Deselecciona() {}
int TElementoGPS::Dragable(int, int) const {
    return 0;
}
bool TElementoGPS::Aceptas_Drag(TElementoGPS&, bool) {
    return false;
}
void TElementoGPS::Desplaza_a(TPuntoCoord&, int) {}
bool TElementoGPS::Color_Campo_en_Lista(TEnumCampo, TColorIG&, TColorIG&) {
    return false;
}
void TElementoGPS::Pinta_Drag(IDCcoord&, const TPointIG&, int, int) {}
bool TElementoGPS::Click_Edit(TPuntoCoord&, int64_t&, TElementoGPS*, DString& texto, unsigned short) {
    texto = "";
    return false;
}
bool TElementoGPS::Inserta_Hijo(TElementoGPS&, TPosInsertaHijo, DString&) {
    return false;
}
bool TElementoGPS::Saca_Hijo(TElementoGPS&) {
    return false;
}
TElementoGPS* TElementoGPS::CreaElementoToCopy(const char*) {
    return nullptr;
}
bool TElementoGPS::Elimina_SubObjeto(int) {
    return false;
}
TTipoObjetoGPS TElementoGPS::Tipo_Obj_Hijo() {
    return TOG_Ninguno;
}
int TElementoGPS::PuedeCopiarCortarPegarBorrar() {
    return 0;
}
bool TElementoGPS::PuedePredeterminar() const {
    return false;
}
void TElementoGPS::Predeterminar() {}
bool TElementoGPS::LeeImagen(bool, DString&, TMonitorProc*, const char*) {
    return true;
}
bool TElementoGPS::GetProyeccion(TProyeccion&) {
    return false;
}
TPuntoCoord* TElementoGPS::CoordPtr(int) {
    return nullptr;
}
float TElementoGPS::Rumbo(int) {
    return -1.0f;
}
bool TElementoGPS::GetCoordsView(int, TPuntoCoord&, float&, bool&, float&, int&, int, float&) {
    return false;
}
void TElementoGPS::SetViewedPos(const TPuntoCoord&) {}
bool TElementoGPS::GetCoordProximityCenter(TPuntoCoord& p) {
    // An element without a position of its own takes its parent's answer, and p stays untouched
    // when nobody has one.
    return padre ? padre->GetCoordProximityCenter(p) : false;
}
bool TElementoGPS::SetMenuPopup(TVectorComandas&, EFlagsContextMenuElemGPS, int) {
    return false;
}
bool TElementoGPS::Desplaza_Todo(const vector2D&, float, float, const TDifTemps&) {
    return false;
}
bool TElementoGPS::GravaStream(TFicheroStreamElementoGPS&) {
    return false;
}
int TElementoGPS::BuscaPosHijo(const TElementoGPS*) const {
    return -1;
}
DString TElementoGPS::GetPathIcons() {
    return padre ? padre->GetPathIcons() : DString("");
}
bool TElementoGPS::PropiedadDeleteable(TEnumCampo) {
    return false;
}
bool TElementoGPS::BitsLoaded() {
    // With no bits to load there is nothing to wait for, so the answer is true although OpenBits
    // fails.
    return true;
}
bool TElementoGPS::OpenBits(DString&, TMonitorProc*, const char*) {
    return false;
}
void TElementoGPS::CloseBits() {}
void TElementoGPS::ApoyaSuelo(TAltServer&, int*) {}

// Appends the place among the siblings, counted from 1, as in "3/8". Without a parent, without
// siblings or when the parent does not list this element it returns false and changes nothing.
bool TElementoGPS::Siguientes_Info(DString& texto, bool& anterior, bool& siguiente) {
    if (!padre) return false;
    VectorP<TElementoGPS> lista(100, 100, false);
    Hermanos(lista);
    const int n = lista.Num_Elem();
    const int i = lista.Indice(this);
    if (n < 2 || i < 0) return false;
    texto << (i + 1) << "/" << n;
    // Navigation wraps around: both directions are always there.
    anterior = true;
    siguiente = true;
    return true;
}

const char* TElementoGPS::StrForComparations() const {
    return nombre.nom_total();
}
bool TElementoGPS::Localiza_SubObjeto(const TPointIG&, IDCcoord&, int&) {
    return false;
}
bool TElementoGPS::IsActiveElem(const TElementoGPS&) const {
    return false;
}
bool TElementoGPS::GetTitulo(DString& texto) {
    return padre ? padre->GetTitulo(texto) : false;
}
unsigned int TElementoGPS::MemoriaUsada() {
    return 0;
}
void TElementoGPS::Modifica_Campo_Global(TEnumCampo, int, const char*, double) {}

// ---- the tree protocol ------------------------------------------------------------------------

bool TElementoGPS::EsSoloLectura() const {
    // One read-only ancestor makes the whole branch below it read-only, while TeModifique looks at
    // each element's own flag.
    for (const TElementoGPS* e = this; e; e = e->padre)
        if (e->flags & bSoloLectura) return true;
    return false;
}

TElementoGPS* TElementoGPS::GetMain() {
    // The root is the element without a parent, which may be this one.
    TElementoGPS* e = this;
    while (e->padre) e = e->padre;
    return e;
}

TElementoGPS* TElementoGPS::GetPadreTipo(TTipoObjetoGPS t) {
    // The search starts with the element itself, so one that already has type t returns itself.
    for (TElementoGPS* e = this; e; e = e->padre)
        if (e->tipo == t) return e;
    return nullptr;
}

void TElementoGPS::Hermanos(VectorP<TElementoGPS>& lista) {
    // The list includes this element, which Siguiente_Elem needs to find its own place. Without a
    // parent the list stays as it was.
    if (padre) padre->ObtenHijos_Adv(lista, nullptr);
}

TElementoGPS* TElementoGPS::Siguiente_Elem(int direccion) {
    // Only single steps are accepted, as the wrap below handles just one place beyond either end.
    if (direccion != -1 && direccion != 1) return nullptr;
    if (!padre) return nullptr;
    VectorP<TElementoGPS> lista(100, 100, false);
    Hermanos(lista);
    const int n = lista.Num_Elem();
    if (n == 0) return nullptr;
    // The ends join: among three siblings, a step forward from 2 gives 3 and wraps to 0, and a
    // step back from 0 gives -1 and wraps to 2. An only child gets itself.
    int i = lista.Indice(this) + direccion;
    if (i == -1)
        i = n - 1;
    else if (i == n)
        i = 0;
    else if (i < 0 || i > n)
        return nullptr;
    // The place reached may be an empty slot, and then the result is null.
    return lista.Hay_Elem(i) ? lista.Elem(i) : nullptr;
}

bool TElementoGPS::ChangeParent(TElementoGPS& nuevo) {
    TElementoGPS* viejo = padre;
    // A root has no parent to leave, so it cannot be moved with this call.
    if (!viejo) return false;
    // Taken out before it is inserted, so it is not listed under two parents at once. If the old
    // parent refuses, nothing has changed yet.
    if (!viejo->Saca_Hijo(*this)) return false;
    DString error;
    if (nuevo.Inserta_Hijo(*this, TPosInsertaHijo(), error)) return true;
    // Refused: back where it was, so that the element is never left without an owner.
    DString error_vuelta;
    if (!viejo->Inserta_Hijo(*this, TPosInsertaHijo(), error_vuelta)) SetPadre(viejo);
    return false;
}

bool TElementoGPS::SetNewNameAutoNumeric(const TStringNomFitx& patron) {
    const char* p = patron.nom_total();
    const int pos = CDString(p).strstr("%d");
    // Without "%d" there is nowhere to put a number: the name stays as it was and no number is
    // used up.
    if (pos < 0) return false;
    DString candidato;
    const int inicio = g_contador_nombres.load();
    for (;;) {
        // Each number is taken by one caller only, on any thread.
        const int n = g_contador_nombres.fetch_add(1);
        candidato = Nombre_Numerado(p, pos, n);
        if (!TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(candidato.c_str()))) break;
        // The search is bounded. Starting at 1 with no other caller, numbers 1 to 101 are tried,
        // and the last name is kept even if its file exists, so a true result does not prove the
        // name free. Numbers drawn by other threads count towards the limit.
        if (n + 1 - inicio > 100) break;
    }
    nombre.Set_nom_total(candidato);
    return true;
}

bool TElementoGPS::Pregunta_Firma_Editable(bool b) {
    // Tested first, so the user is not asked about an element that cannot be edited anyway.
    if (EsSoloLectura()) return false;
    const int firma = Tipo_Firma();
    // Type 0 needs no question and type 1 needs one only when b is set; other types are asked
    // about in both cases.
    if (firma == 0 || (firma == 1 && !b)) return true;
    DString pregunta(nombre.nom_fitx_ext());
    pregunta << ": " << Texto_Idioma("Vuelos", 124);
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    // Only an explicit No stops the edit. Otherwise the signature is cancelled, and the result of
    // that call does not change the answer.
    if (MessageBox_Engine(pregunta.c_str(), titulo.c_str(), kMB_SiNo) == kIDNo) return false;
    Cancela_Firma(b ? 1 : 2);
    return true;
}

void TElementoGPS::Ordena_Por_Nombre(VectorP<TElementoGPS>& lista, int primero, int ultimo) {
    Ordena(lista, primero, ultimo, Compara_Nombre);
}

void TElementoGPS::Ordena_Por_Visible_Nombre(VectorP<TElementoGPS>& lista, int primero, int ultimo) {
    Ordena(lista, primero, ultimo, Compara_Visible_Nombre);
}

void TElementoGPS::Reinicia_Contador_Nombres() {
    // Numbers are handed out from 1 again; SetNewNameAutoNumeric then steps over names whose files
    // exist, within its limit.
    g_contador_nombres.store(1);
}
int TElementoGPS::Contador_Nombres() {
    // The next number to be handed out, not the last one used.
    return g_contador_nombres.load();
}
