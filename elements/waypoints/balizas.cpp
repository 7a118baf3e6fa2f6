// Waypoint lists and waypoint files.
#include "elements/waypoints/balizas.h"

#include <algorithm>
#include <atomic>
#include <strings.h>
#include <vector>
#include <chrono>
#include <cmath>
#include <cstring>

#include "base/dates/temps.h"
#include "elements/campos/val_campo.h"
#include "elements/waypoints/intercambio_balizas.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/flags_elemento.h"
#include "elements/model/servicios_elementos.h"
#include "elements/ficheros/registro_formatos.h"
#include "geodesy/datums.h"
#include "settings/config/config.h"
#include "elements/model/seleccion_elementos.h"
#include "geodesy/polyline/polilinea.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/alt_server.h"
#include "settings/menus/vector_comandas.h"
#include "settings/fields/campos.h"
#include "graphics/icons/dib_cache.h"
#include "elements/waypoints/servicios_baliza.h"

namespace {
// Shared by the lists of the whole process, so automatic numbers run on from one list to the next.
std::atomic<int> g_contador_automatico{0};
std::atomic<int> g_busquedas_lentas{0};
// Not owned here; while it is null, LeeEx treats plug-in formats as unknown.
IHostPlugInsBalizas* g_host_plugins = nullptr;

constexpr double kPi = 3.14159265358979323846;

// The waypoint formats of the save-as dialog that this list writes itself.
constexpr int32_t kCodigoWPT = 700;
constexpr int32_t kCodigoGPX = 705;
// A second code that leads to the same GPX writer as 705.
constexpr int32_t kCodigoGPX2 = 1201;
constexpr int32_t kCodigoBWPT = 710;

DString Desconocido(const TStringNomFitx& f) {
    DString e("Unknown file format: ");
    e << f.nom_total();
    return e;
}
}  // namespace

void Set_Host_PlugIns_Balizas(IHostPlugInsBalizas* host) { g_host_plugins = host; }

namespace {
std::atomic<IIntercambioBalizas*> g_intercambio{nullptr};
}
// With null set, GPX, KMZ and KML files are refused as unknown formats.
void Set_Intercambio_Balizas(IIntercambioBalizas* i) { g_intercambio.store(i); }

// ==== TBalizasBase ===================================================================================

TBalizasBase::TBalizasBase(int tipo, TElementoGPS* padre) : TElementoGPS(tipo, padre) {}

// The list owns its waypoints: Vacia(true) deletes them, while Vacia(false), used by the moves and
// sorts below, just lets go of the pointers.
TBalizasBase::~TBalizasBase() { balizas.Vacia(true); }

// The base has no file container of its own and gives back a placeholder slot. Mueve_Balizas_De
// recognises it by its address.
TContenedor*& TBalizasBase::Contenedor_Fichero() { return sin_contenedor_; }

void TBalizasBase::Vacia() {
    balizas.Vacia(true);
    TElementoGPS::Vacia();
}

bool TBalizasBase::GravateComo(const TStringNomFitx&, DString&, TMonitorProc*, const char*) { return false; }

void TBalizasBase::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) balizas[i].Cambia_Datums_Todo(de, a);
}

// A list without waypoints answers with its stored rectangle, which is how a list of which just
// the header was read still has an extent. It returns false when that rectangle is not valid
// either.
bool TBalizasBase::Incre_Extremos(TRectCoord& r) {
    if (balizas.Num_Elem() == 0) {
        if (!rect.valido) return false;
        r.Crece_Incluyendo_Rect(rect);
        return true;
    }
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) balizas[i].Incre_Extremos(r);
    return true;
}

void TBalizasBase::Recalcula_Rectangulo() {
    rect.Vacia();
    // The test keeps an empty list from going into the branch of Incre_Extremos that would add
    // `rect` to itself.
    if (balizas.Num_Elem() > 0) Incre_Extremos(rect);
}

int TBalizasBase::Indice_Subobjeto(const TElementoGPS* e) const {
    // An element that is not a waypoint becomes null in the cast, and the search then gives -1.
    return Busca_Pos_Baliza(dynamic_cast<const TBaliza*>(e));
}

int TBalizasBase::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    // A type of -1, or no parameters, asks for children of any type.
    if (params && params->tipo != -1 && params->tipo != TOG_Baliza) return 0;
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) out.Inserta(&balizas[i]);
    // The result is the size of the list, empty slots included, and can be larger than the number
    // of elements added to `out`.
    return balizas.Num_Elem();
}

// Moves a waypoint by `paso` places, negative towards the start. A target outside the list is
// refused rather than clamped, and a step of 0 succeeds without marking a change.
bool TBalizasBase::Desplaza_Orden_hijo(TElementoGPS* hijo, int paso) {
    if (EsSoloLectura()) return false;
    if (paso == 0) return true;
    const int i = Indice_Subobjeto(hijo);
    const int j = i + paso;
    if (i < 0 || j < 0 || j >= balizas.Num_Elem()) return false;
    TBaliza* b = &balizas[i];
    // `j` is the final position: moving index 1 by 2 takes the waypoint out and puts it back at 3.
    // The pointer is kept because Elimina_Pos removes the slot and not the waypoint.
    balizas.Elimina_Pos(i);
    balizas.Inserta(b, j);
    TeModifique(nullptr);
    return true;
}

// Looks for the element itself, by address, among the list, its waypoints and the attachments of
// those waypoints.
bool TBalizasBase::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        const TBaliza& b = balizas[i];
        if (&b == &e) return true;
        if (b.contenedor)
            for (int k = 0; k < b.contenedor->adjuntos.Num_Elem(); ++k)
                if (b.contenedor->adjuntos.Elem(k) == &e) return true;
    }
    return false;
}

void TBalizasBase::TeGuarde() {
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) balizas[i].TeGuarde();
    TElementoGPS::TeGuarde();
}

void TBalizasBase::Desplaza_a(TPuntoCoord& p, int indice) {
    if (indice >= 0 && indice < balizas.Num_Elem() && balizas.Hay_Elem(indice)) balizas[indice].Desplaza_a(p, 0);
}

// On success the child belongs to this list. Another list is copied and then deleted, so the
// caller must not touch `hijo` again; a single waypoint is taken over as it is. After a false
// result the child is still the caller's.
bool TBalizasBase::Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo pos, DString&) {
    if (pos.modo != 0) return false;
    if (hijo.Tipo_Obj() == TOG_Balizas) {
        auto* otra = dynamic_cast<TBalizasBase*>(&hijo);
        if (!otra) return false;
        Copia_Balizas_De(*otra);
        delete otra;
        TeModifique(nullptr);
        return true;
    }
    auto* b = dynamic_cast<TBaliza*>(&hijo);
    if (!b) return false;
    Anyade_Baliza(b, pos.indice, true);
    return true;
}

// Takes the waypoint out without deleting it, so it passes to the caller.
bool TBalizasBase::Saca_Hijo(TElementoGPS& hijo) {
    const int i = Indice_Subobjeto(&hijo);
    if (i < 0) return false;
    balizas.Elimina_Pos(i);
    TeModifique(nullptr);
    return true;
}

bool TBalizasBase::Elimina_SubObjeto(int i) {
    if (!balizas.Hay_Elem(i)) return false;
    balizas.Elimina(i);
    TeModifique(nullptr);
    return true;
}

// Takes ownership of `b` and returns its index, or -1 for null. A position past the end is turned
// into -1, which appends. Callers that add many waypoints pass `marca` as false and mark the list
// once afterwards.
int TBalizasBase::Anyade_Baliza(TBaliza* b, int pos, bool marca) {
    if (!b) return -1;
    if (pos > balizas.Num_Elem()) pos = -1;
    const int i = balizas.Inserta(b, pos);
    b->SetPadre(this);
    if (marca) TeModifique(nullptr);
    return i;
}

int TBalizasBase::Busca_Pos_Baliza(const TBaliza* b) const {
    if (!b) return -1;
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && &balizas[i] == b) return i;
    return -1;
}

// Upper and lower case count as the same, so "WPT001" finds "wpt001"; the first match wins.
int TBalizasBase::Busca_Baliza_Nombre(const char* nombre) const {
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && strcasecmp(balizas[i].GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), nombre) == 0)
            return i;
    return -1;
}

// Compares the distance to each waypoint in turn. With equal distances the earlier one stays, and
// a list without waypoints gives -1.
int TBalizasBase::Busca_Baliza_Cercana(const TPuntoCoord& p) const {
    int mejor = -1;
    double dmin = 0;
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        const double d = TPuntoCoord::Distancia(p, balizas[i].coord, 1);
        if (mejor < 0 || d < dmin) {
            mejor = i;
            dmin = d;
        }
    }
    return mejor;
}

void TBalizasBase::Copia_Balizas_De(const TBalizasBase& otra) {
    // Marked once at the end: each mark recomputes the list's rectangle over every waypoint.
    bool copiada = false;
    for (int i = 0; i < otra.balizas.Num_Elem(); ++i) {
        if (!otra.balizas.Hay_Elem(i)) continue;
        auto* b = new TBaliza(this);
        b->Copia(otra.balizas[i]);
        Anyade_Baliza(b, -1, false);
        copiada = true;
    }
    if (copiada) TeModifique(nullptr);
}

// Hands the waypoints over without copying them. The list is not marked as changed here; that is
// left to the caller.
void TBalizasBase::Mueve_Balizas_De(TBalizasBase& otra) {
    balizas.Reserva(balizas.Num_Elem() + otra.balizas.Num_Elem());
    for (int i = 0; i < otra.balizas.Num_Elem(); ++i) {
        if (!otra.balizas.Hay_Elem(i)) continue;
        TBaliza* b = &otra.balizas[i];
        balizas.Inserta(b);
        b->SetPadre(this);
    }
    // Lets go of the waypoints without deleting them, since this list now owns them.
    otra.balizas.Vacia(false);
    TContenedor*& mio = Contenedor_Fichero();
    TContenedor*& suyo = otra.Contenedor_Fichero();
    // The file container moves too, but just when this list has a real slot for it and the slot is
    // empty; otherwise the other list keeps its own.
    if (!mio && suyo && &mio != &sin_contenedor_) {
        mio = suyo;
        suyo = nullptr;
        mio->SetPadre(this);
    }
}

// Swaps the contents by moving pointers through a temporary vector that does not own them. Empty
// slots are dropped on the way.
void TBalizasBase::Intercambia_Balizas(TBalizasBase& otra) {
    VectorP<TBaliza> t(otra.balizas.Num_Elem() + 1, 100, false);
    for (int i = 0; i < otra.balizas.Num_Elem(); ++i)
        if (otra.balizas.Hay_Elem(i)) t.Inserta(otra.balizas.Elem(i));
    otra.balizas.Vacia(false);
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) otra.balizas.Inserta(balizas.Elem(i));
    balizas.Vacia(false);
    for (int i = 0; i < t.Num_Elem(); ++i) balizas.Inserta(t.Elem(i));
    // The waypoints belong to the list they now sit in: one of the two lists is often a temporary
    // (a route calculated on a thread) that goes once the swap is done.
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && balizas[i].GetPadre() == &otra) balizas[i].SetPadre(this);
    for (int i = 0; i < otra.balizas.Num_Elem(); ++i)
        if (otra.balizas.Hay_Elem(i) && otra.balizas[i].GetPadre() == this) otra.balizas[i].SetPadre(&otra);
}

// Sorts by a three-way comparison, where a negative result puts `a` first. Equal waypoints keep
// their order. Changes are not marked here.
void TBalizasBase::Ordena_Comparador(int (*compara)(TBaliza* a, TBaliza* b, void* param)) {
    const int n = balizas.Num_Elem();
    if (n < 2) return;
    // After the sort every waypoint gets the parent of the one that was first.
    TElementoGPS* padre_primero = balizas[0].GetPadre();
    std::vector<TBaliza*> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (balizas.Hay_Elem(i)) v.push_back(&balizas[i]);
    std::stable_sort(v.begin(), v.end(), [&](TBaliza* a, TBaliza* b) { return compara(a, b, nullptr) < 0; });
    // The pointers are safe in `v`, so the list is emptied without deleting and filled again in
    // the new order.
    balizas.Vacia(false);
    for (TBaliza* b : v) {
        balizas.Inserta(b);
        b->SetPadre(padre_primero);
    }
}

void TBalizasBase::Ordena_Balizas(TEnumCampo campo, int direccion, TPuntoCoord* posicion) {
    // A working vector that does not own its elements, so its end does not delete the waypoints.
    VectorP<TElementoGPS> lista(balizas.Num_Elem() + 1, 16, false);
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) lista.Inserta(&balizas[i]);
    Ordena_Por_Campo(lista, campo, direccion, posicion);
    balizas.Vacia(false);
    // The cast holds because just waypoints were put into `lista`.
    for (int i = 0; i < lista.Num_Elem(); ++i) balizas.Inserta(static_cast<TBaliza*>(lista.Elem(i)));
}

// Orders from south to north, the order Busca_Proximidad relies on for lists of more than 200
// waypoints.
int TBalizasBase::Compara_Latitud(TBaliza* a, TBaliza* b, void*) {
    const double la = a->coord.Lat_Grados(), lb = b->coord.Lat_Grados();
    return la < lb ? -1 : la > lb ? 1 : 0;
}

// The next automatic number is then 1, as in "wpt001".
void TBalizasBase::Reinicia_Contador_Automatico() { g_contador_automatico.store(0); }
int TBalizasBase::Contador_Automatico() { return g_contador_automatico.load(); }

// Names the waypoint with a prefix and a number not yet used in this list, and clears its
// description. One without a name also gets the current time, so that test must come before the
// name is set.
void TBalizasBase::Nombre_Automatico(TBaliza& b, const char* prefijo) {
    DString pre = prefijo && *prefijo ? DString(prefijo) : Config_LeeString("Balizas", "Default_Wpt_Name", "wpt");
    if (b.GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty()) {
        b.tiempo = static_cast<double>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    }
    DString nombre_t;
    for (;;) {
        // Each number is taken by one caller only, whatever the thread.
        const int n = g_contador_automatico.fetch_add(1) + 1;
        // With the counter at 4 and "wpt005" already in the list, 5 is tried and skipped and the
        // name is "wpt006". Three digits are a minimum: 1000 gives "wpt1000".
        nombre_t.Dsprintf("%s%03d", pre.c_str(), n);
        if (Busca_Baliza_Nombre(nombre_t.c_str()) < 0) break;
    }
    b.SetSubString(TBaliza::TEXTO_NOMBRE, nombre_t);
    b.SetSubString(TBaliza::TEXTO_DESCRIPCION, "");
}

// ==== TBalizas =======================================================================================

TBalizas::TBalizas(TElementoGPS* padre, int modo_) : TBalizasBase(TOG_Balizas, padre), modo(modo_) {
    flags |= bVisible;
    Vacia();
}

// The base destructor deletes the waypoints but does not know the file container, which is freed
// here.
TBalizas::~TBalizas() { Vacia(); }

TContenedor* TBalizas::GetContenedor(int) { return contenedor_fichero; }

// Leaves the list as new: waypoints, file container, name and format mark. Code that must keep the
// name or the container calls TBalizasBase::Vacia instead.
void TBalizas::Vacia() {
    TBalizasBase::Vacia();
    delete contenedor_fichero;
    contenedor_fichero = nullptr;
    nombre.Vacia();
    formato_ozi = 0;
    // The index pointed into the waypoints just deleted.
    indice_proximidad = -1;
}

TStringNomFitx TBalizas::Get_Nom_Guardar_Como() {
    // KML and KMZ lists are read only: they are saved under a WPT name.
    if (!nombre.es_extension("KMZ") && !nombre.es_extension("KML")) return nombre;
    DString n(nombre.nom_total());
    // Cuts the three letters and leaves the dot: "trip.kmz" becomes "trip.WPT".
    n.Elimina(n.strlen() - 3, 3);
    n << "WPT";
    return TStringNomFitx(n);
}

// Builds a pattern such as "<data folder>/<word>%d.wpt", in which SetNewNameAutoNumeric fills in
// the number. Lists of mode 2 stay without a name.
void TBalizas::Set_Default_New_Name() {
    if (modo == 2) return;
    TConfig* c = Config();
    DString patron = c ? c->Dir_Datos(0) : DString();
    if (!patron.IsEmpty() && patron.Ultimo_Caracter() != '/') patron << "/";
    patron << Texto_Idioma("Balizas", 23) << "%d.wpt";
    SetNewNameAutoNumeric(TStringNomFitx(patron));
}

void TBalizas::TeModifique(TeModifiqueParam* param) {
    // Worked out before the read-only test because painting uses it for read-only lists as well.
    // It stays at -1 when there are no waypoints.
    max_escala_limite = -1.0f;
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        const float e = Decimal16_a_Float(balizas[i].escala_limite);
        if (e > max_escala_limite) max_escala_limite = e;
    }
    if (flags & bSoloLectura) return;
    TElementoGPS::TeModifique(param);
    // A list gets its default name with its first change, not when it is created.
    if (nombre.IsEmpty()) Set_Default_New_Name();
    Recalcula_Rectangulo();
}

// A change in a waypoint counts as a change in the list, even if the list's own flag is clear.
bool TBalizas::Modificado() const {
    if (flags & bModificado) return true;
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && balizas[i].Modificado()) return true;
    return false;
}

bool TBalizas::Clonate(TTipoObjetoGPS t, void* destino) const {
    if (t != TOG_Balizas || !destino) return false;
    // `destino` comes without a type, so the caller must make sure that it is a TBalizas.
    auto* d = static_cast<TBalizas*>(destino);
    // Emptying through the base keeps the target's file container; the source's container is not
    // copied.
    d->TBalizasBase::Vacia();
    d->Copia_Balizas_De(*this);
    d->nombre = nombre;
    d->TeModifique(nullptr);
    return true;
}

bool TBalizas::UnLoad() {
    // A deleted file is gone: only one that stays is touched again.
    const bool r = DeleteElement(this, 1);
    if (!r) flags |= bVisible;
    return r;
}

bool TBalizas::Aceptas_Drag(TElementoGPS& e, bool copia) {
    const int t = e.Tipo_Obj();
    // These types are accepted whether they are moved or copied; the ones below just as a copy.
    if (t == 2 || t == 3 || t == 51) return true;
    return copia && (t == 17 || t == 33 || t == 36);
}

// Inserts a waypoint after position `indice` and moves `indice` on to it. With three waypoints and
// an index of 1, the new one goes to 2 and `indice` becomes 2.
bool TBalizas::Click_Edit(TPuntoCoord& p, int64_t& indice, TElementoGPS* origen, DString& error, unsigned short) {
    error = "";
    // Taken before the index is clamped and the list grows, since both would change the answer.
    const bool era_cuenta = indice == balizas.Num_Elem();
    auto* b = new TBaliza(this);
    // A waypoint given as origin is cloned whole, position included; the clicked point is then not
    // used.
    if (origen && origen->Tipo_Obj() == TOG_Baliza) {
        origen->Clonate(TOG_Baliza, b);
    } else {
        b->coord = p;
        Nombre_Automatico(*b, nullptr);
        const DString s = Config_LeeString("Rutas", "Simbolo_WP_Ruta", "");
        if (!s.IsEmpty()) b->SetSubString(TBaliza::TEXTO_SIMBOLO, s);
    }
    // In an empty list -1 makes the insertion fall at 0. An index at or past the end is pulled
    // back to the last waypoint, so the new one is appended.
    if (balizas.Num_Elem() == 0)
        indice = -1;
    else if (indice >= balizas.Num_Elem())
        indice = balizas.Num_Elem() - 1;
    Anyade_Baliza(b, static_cast<int>(indice + 1), true);
    indice += 1;
    TeModifique(nullptr);
    // False for the first position and when the caller had asked to append.
    return indice > 0 && !era_cuenta;
}

unsigned int TBalizas::MemoriaUsada() {
    unsigned int m = sizeof(TBalizas);
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) m += balizas[i].MemoriaUsada();
    if (contenedor_fichero) m += contenedor_fichero->MemoriaUsada();
    return m + static_cast<unsigned int>(texto1.strlen() + texto2.strlen());
}

// Creates, names and appends a waypoint. The returned pointer still belongs to the list.
TBaliza* TBalizas::Nueva_Baliza_En(const TPuntoCoord& p, const char* simbolo) {
    auto* b = new TBaliza(this);
    b->coord = p;
    Nombre_Automatico(*b, nullptr);
    if (simbolo && *simbolo) b->SetSubString(TBaliza::TEXTO_SIMBOLO, simbolo);
    Anyade_Baliza(b, -1, true);
    return b;
}

// ---- open and save dispatch --------------------------------------------------------------------------

bool TBalizas::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    const bool ok = LeeEx(fichero, error, monitor, false, nullptr);
    // Done for every format, so the rectangle does not depend on what each reader does itself.
    if (ok) Recalcula_Rectangulo();
    return ok;
}

bool TBalizas::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool, const char*) {
    // Clears the mark of an earlier OziExplorer read, which would otherwise make GravateComo
    // refuse the WPT format.
    formato_ozi = 0;
    if (fichero.es_extension("WPT") || fichero.es_extension("MRK")) return Lee_WPT(fichero, error, monitor, false);
    if (fichero.es_extension("GPX") || fichero.es_extension("KMZ") || fichero.es_extension("KML")) {
        // Loaded once into a local, so the pointer tested is the pointer called even if another
        // thread replaces it in between.
        IIntercambioBalizas* x = g_intercambio.load();
        if (x) return x->Lee_GPX_KMZ(*this, fichero, error, monitor);
        error = Desconocido(fichero);
        return false;
    }
    if (fichero.es_extension("LOC")) return Lee_LOC(fichero, error);
    if (fichero.es_extension("BWPT")) return Lee_BWPT(fichero, error, monitor);
    // Plug-ins are asked last: they cannot take over an extension that the list reads itself.
    if (g_host_plugins && g_host_plugins->Soporta_Fichero_Tipo(fichero.nom_total()))
        return Lee_PlugIn(fichero, error, monitor);
    error = Desconocido(fichero);
    return false;
}

bool TBalizas::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                           const char* opciones) {
    // The format chosen in the save-as dialog picks the writer; without one, the extension does.
    const int32_t codigo = Subtipo_Opciones(opciones);
    const bool gpx = codigo == kCodigoGPX || codigo == kCodigoGPX2 || (codigo < 0 && fichero.es_extension("GPX"));
    const bool bwpt = codigo == kCodigoBWPT || (codigo < 0 && fichero.es_extension("BWPT"));
    const bool wpt = codigo == kCodigoWPT || (codigo < 0 && fichero.es_extension("WPT"));
    if (bwpt) return Graba_BWPT(fichero, error, monitor);
    if (gpx) {
        IIntercambioBalizas* x = g_intercambio.load();
        if (!x) {
            error = Desconocido(fichero);
            return false;
        }
        // A failed save leaves the list under its own name.
        const bool ok = x->Guarda_GPX(*this, fichero, error, monitor);
        if (ok) nombre = fichero;
        return ok;
    }
    if (!wpt) {
        error = Desconocido(fichero);
        return false;
    }
    // Tested after GPX and BWPT have been dealt with, so a list read from an OziExplorer file can
    // still be saved in those two.
    if (formato_ozi) {
        error = "QuorvGPS cannot save waypoints in the OZI original format. To save in QuorvGPS format, select "
                "'Save Waypoints As'";
        return false;
    }
    return Guarda_WPT(fichero, error, monitor);
}

// ---- reading helpers -----------------------------------------------------------------------------------

bool TBalizas::Es_Fichero_Geocaching(const TStringNomFitx& fichero) {
    if (fichero.es_extension("LOC")) return true;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return false;
    const int64_t tam = f.FileSize64();
    // Just the first 5000 bytes are searched, so a mark further on is not seen. Shorter files are
    // read whole.
    const int n = static_cast<int>(tam < 5000 ? tam : 5000);
    std::string b(static_cast<size_t>(n), '\0');
    if (n > 0) f.LeeBytes(b.data(), n);
    f.Cierra();
    return b.find("groundspeak:") != std::string::npos || b.find("www.geocaching.com") != std::string::npos;
}

bool TBalizas::Tiene_Geocaches() {
    if (nombre.es_extension("LOC")) return true;
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && balizas[i].EsGeocache()) return true;
    return false;
}

// Adds an attachment line to the file's own container, skipping the letter and the blank in front.
// A container created for a line that turns out unreadable is deleted again, so the list does not
// keep an empty one.
bool TBalizas::Anyade_Linea_Contenedor(const char* linea) {
    if (!linea || std::strlen(linea) < 2) return false;
    const bool creado = contenedor_fichero == nullptr;
    if (creado) contenedor_fichero = new TContenedor(this);
    if (contenedor_fichero->Lee_Linea_Adjunto(linea + 2)) return true;
    if (creado) {
        delete contenedor_fichero;
        contenedor_fichero = nullptr;
    }
    return false;
}

void TBalizas::Copia_De(const TBalizas& otra) {
    TeModifique(nullptr);
    // The name is set before the waypoints are copied: that copy marks the list, and TeModifique
    // gives a default name to a list that has none.
    nombre = otra.nombre;
    texto2 = otra.texto2;
    Set_Flag(bNuevo, otra.Flag(bNuevo));
    // The base version is needed here; the list's own Vacia would wipe the name just copied.
    TBalizasBase::Vacia();
    Copia_Balizas_De(otra);
}

// Work for the end of a read: extent, shared symbol, read-only state and the symbol taken from a
// bitmap next to the file.
void TBalizas::Fin_Lectura() {
    Recalcula_Rectangulo();
    const DString simbolo = Config_LeeString("Balizas", "Simbolo", "Waypoint");
    // Stays 1 while no waypoint has a symbol other than the configured one; an empty symbol does
    // not count as different. Escribe_WPT then leaves out the "w" lines.
    mismo_simbolo = 1;
    bool solo_lectura = false;
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        CDString s = balizas[i].GetSubString(TBaliza::TEXTO_SIMBOLO);
        if (!s.IsEmpty() && std::strcmp(s.c_str(), simbolo.c_str()) != 0) mismo_simbolo = 0;
        if (balizas[i].Flag(bSoloLectura)) solo_lectura = true;
    }
    // One read-only waypoint makes the whole list read-only, and with it the other waypoints.
    if (solo_lectura) {
        Set_Flag(bSoloLectura, true);
        for (int i = 0; i < balizas.Num_Elem(); ++i)
            if (balizas.Hay_Elem(i)) balizas[i].Set_Flag(bSoloLectura, true);
    }
    Asigna_Simbolo_Bmp();
}

// If "trip.bmp" lies beside "trip.wpt", each waypoint gets the symbol "trip". A list whose name
// has no dot is left alone.
void TBalizas::Asigna_Simbolo_Bmp() {
    DString n(nombre.nom_total());
    const int punto = n.strchr_inv('.');
    if (punto < 0) return;
    DString bmp = n.SubString(0, punto);
    bmp << ".bmp";
    if (!TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(bmp))) return;
    // Drops the folder; the extension goes next, which leaves the bare symbol name.
    const DString simbolo(TStringNomFitx(bmp).nom_fitx_ext());
    DString sin_ext = simbolo;
    const int p2 = sin_ext.strchr_inv('.');
    if (p2 >= 0) sin_ext = simbolo.SubString(0, p2);
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i)) balizas[i].SetSubString(TBaliza::TEXTO_SIMBOLO, sin_ext);
}

// ---- the own text format -----------------------------------------------------------------------------

bool TBalizas::Guarda_WPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    TFicheroKVX f;
    // A failure to open returns here, before the list's name or saved state is touched.
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    const bool ok = Escribe_WPT(f, error, monitor) && !f.Error_Escritura();
    // CierraEx stands first so that it runs after a failed write too, and is told the outcome. A
    // failure in closing also fails the save.
    if (!f.CierraEx(ok, &error) || !ok) return false;
    // Just a finished save renames the list and marks it as saved.
    nombre = fichero;
    TeGuarde();
    return true;
}

bool TBalizas::Escribe_WPT(TFicheroKVX& f, DString& error, TMonitorProc* monitor) {
    DString cab;
    // 65001 is the UTF-8 code page. The byte order mark has to be the very first bytes of the
    // file, before the "B" line that names the encoding.
    if (GetCodepageGlobal() == 65001) {
        static const char bom[] = "\xEF\xBB\xBF";
        f.GuardaBytes(bom, 3);
        cab << "B  UTF-8\r\n";
    }
    f.GuardaBytes(cab.c_str(), cab.strlen());
    ListaDatums().Escribe_Linea_G(f);
    const int sistema = Config_LeeInt("Coordenadas", "Sistema_Guardar", 1);
    DString l;
    // The line is left out for system 0 because the reader starts from 0.
    if (sistema != 0) l << "U  " << sistema << "\r\n";
    TRectCoord r;
    r.Vacia();
    Incre_Extremos(r);
    double o = 0, s = 0, e = 0, n = 0;
    // Without a valid extent the four numbers stay at 0.
    if (r.valido) r.Get_Grados_WGS84(o, s, e, n);
    char z[160];
    std::snprintf(z, sizeof z, "z  %.6f,%.6f,%.6f,%.6f\r\n", o, s, e, n);
    l << z;
    f.GuardaBytes(l.c_str(), l.strlen());
    // Must come before the first waypoint: the reader gives attachment lines to the file just
    // until it has met one, and after that to the waypoint.
    if (contenedor_fichero) contenedor_fichero->Escribe_Texto(f);
    if (monitor) monitor->SetNpasos(balizas.Num_Elem());
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        // The result is not tested per waypoint; a write error is picked up by Error_Escritura at
        // the end.
        balizas[i].Escribe_WPT(f, sistema, -1, !mismo_simbolo);
        if (monitor && monitor->HayStop()) {
            error = Texto_Idioma("DuvidAZI", 81);
            // Stopping counts as a failure, so Guarda_WPT closes the file with `ok` false and
            // keeps the old name.
            return false;
        }
        if (monitor) monitor->Incre(1);
    }
    // The empty line after the last waypoint.
    f.GuardaBytes("\r\n", 2);
    return !f.Error_Escritura();
}

bool TBalizas::Lee_WPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    nombre = fichero;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    return Lee_WPT_Fichero(f, error, monitor, solo_cabecera);
}

// Reads the file line by line, by first letter. The header letters B, G and U change how the lines
// after them are understood, and the lines w, a and e belong to the last waypoint read.
// OziExplorer files are recognised by their first line and passed on to Lee_Ozi.
bool TBalizas::Lee_WPT_Fichero(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    DString linea;
    // An empty file is treated as one blank line and gives a list without waypoints, not an error.
    if (!f.get_linea_CR(linea)) linea = "";
    if (linea.strncmp("OziExplorer", 11) == 0) {
        const bool ok = Lee_Ozi(linea, f, error);
        f.Cierra();
        TeGuarde();
        return ok;
    }
    if (linea.strncmp("$Format", 7) == 0) {
        f.Cierra();
        error = "Unknown file format: ";
        error << f.NomOriginal().nom_total();
        return false;
    }
    formato_ozi = 0;
    // The waypoints the list held before are deleted.
    balizas.Vacia(true);
    // Until a "G" line comes, -1 means no datum conversion; until a "U" line comes, coordinates
    // are in system 0.
    int datum = -1, sistema = 0;
    // Collects the "w" lines that stand before the first waypoint; "W" lines then start from these
    // attributes.
    TBaliza plantilla(nullptr);
    bool hay_plantilla = false;
    bool rechazada = false;
    // Progress is measured in bytes of the file, because the number of waypoints is not known yet.
    if (monitor) monitor->SetNpasos(static_cast<int>(f.FileSize64()));
    int64_t pos_anterior = f.PosActual64();
    TBaliza* ultima = nullptr;
    bool primera = true;
    for (;;) {
        // The first line was already read to recognise the format, so the first turn uses it
        // instead of fetching another.
        if (!primera && !f.get_linea_CR(linea)) break;
        primera = false;
        switch (linea[0]) {
            case 'B': {
                DString cp = linea.SubString(2);
                cp.Trim();
                cp.A_Mayusculas();
                // Set on the open file itself, so it takes effect while reading goes on. A name
                // other than these two gives -1.
                f.Codepage_Fitx = cp == "UTF-8" ? 65001 : cp == "ISO-8859-1" ? 28591 : -1;
                break;
            }
            case 'G': {
                DString d = linea.SubString(2);
                const int lf = d.strchr('\n');
                if (lf >= 0 && lf < d.strlen()) d = d.SubString(0, lf);
                d.Trim();
                datum = ListaDatums().Busca_Datum(d.c_str());
                break;
            }
            case 'U': sistema = linea.SubString(2).atoi(); break;
            case 'z':
                // When just the header is wanted, this extent is enough and reading ends here. A
                // file without a usable "z" line is read to its end.
                if (solo_cabecera) {
                    DString t = linea.SubString(2);
                    t.Trim();
                    Vector<DString> c(4, 4, true);
                    t.Separa_En_Palabras(",", c, -1, true);
                    if (c.Num_Elem() == 4) {
                        rect.Set_Grados_WGS84(c[0].atof(), c[1].atof(), c[2].atof(), c[3].atof());
                        f.Cierra();
                        return true;
                    }
                }
                break;
            case 'a':
                // Before the first waypoint the attachment belongs to the file.
                if (!ultima)
                    Anyade_Linea_Contenedor(linea.c_str());
                else
                    ultima->Anyade_Linea_Adjunto(linea.c_str());
                break;
            case 'W':
            case 'm': {
                auto* b = new TBaliza(this);
                bool ok;
                if (linea[0] == 'W') {
                    // Copied before the line is read, so that what the line says wins over the
                    // template.
                    if (hay_plantilla) b->Copia_Plantilla(plantilla);
                    ok = b->Lee_Linea_W(linea, datum, error, sistema);
                } else {
                    ok = b->Lee_Linea_m(linea, datum, error, sistema);
                }
                if (ok) {
                    // Inserted directly: the constructor was given this list as parent, and a read
                    // does not mark each waypoint as a change.
                    balizas.Inserta(b);
                    ultima = b;
                } else {
                    delete b;
                    // A bad line does not stop the read. The remaining waypoints are still loaded,
                    // but the final result is false.
                    rechazada = true;
                }
                break;
            }
            case 'w':
            case 't':
                if (ultima) {
                    ultima->Lee_Linea_w(linea);
                } else {
                    plantilla.Lee_Linea_w(linea);
                    hay_plantilla = true;
                }
                break;
            case 'e':
                if (linea[1] == 'e' || !ultima) break;
                {
                    ultima->CreateContenedor();
                    DString simbolo;
                    // The extension reader takes the lines that follow straight from `f`, so the
                    // loop goes on after them. If it fails, the position in the file is no use and
                    // the whole read ends.
                    if (!ultima->contenedor->Lee_Extension_GPX(f, error, simbolo)) {
                        f.Cierra();
                        return false;
                    }
                    if (!simbolo.IsEmpty()) {
                        ultima->SetSubString(TBaliza::TEXTO_SIMBOLO, simbolo);
                        ultima->icono = nullptr;
                    }
                }
                break;
            default: break;
        }
        if (monitor) {
            if (monitor->HayStop()) {
                f.Cierra();
                return false;
            }
            const int64_t pos = f.PosActual64();
            // Adds the bytes consumed since the last turn, including those an extension took.
            monitor->Incre(static_cast<int>(pos - pos_anterior));
            pos_anterior = pos;
        }
        // Tested after each line, so a data error ends the read with its own text as the message.
        if (f.Error_Datos()) {
            error = f.Texto_Error_Datos();
            f.Cierra();
            return false;
        }
    }
    f.Cierra();
    Recalcula_Rectangulo();
    TeGuarde();
    return !rechazada;
}

bool TBalizas::Lee_Ozi(const DString& primera, TFicheroKVX& f, DString& error) {
    // Set before anything is checked; from then on GravateComo refuses to write this list as WPT.
    formato_ozi = 1;
    // The caller compared just the first eleven letters; here the whole line must be one of the
    // known headers.
    if (primera != "OziExplorer Waypoint File Version 1.1" && primera != "OziExplorer Waypoint File Version 1.0" &&
        primera != "OziExplorer CE Waypoint File Version 1.0") {
        error = "Unknown OziExplorer waypoint format";
        return false;
    }
    DString linea;
    if (!f.get_linea_CR(linea)) linea = "";
    // The second line names the datum. Without a known one the coordinates could not be converted,
    // so the read stops.
    const int datum = ListaDatums().Busca_Datum(linea.c_str());
    if (datum < 0) {
        error = Texto_Idioma("DuvidAZI", 56);
        error << linea;
        return false;
    }
    // The third and fourth lines are passed over; waypoints start at the fifth.
    f.get_linea_CR(linea);
    f.get_linea_CR(linea);
    bool ok = true;
    while (f.get_linea_CR(linea)) {
        if (linea.IsEmpty()) continue;
        auto* b = new TBaliza(this);
        // Unlike in the list's own format, the first bad line ends the read. The waypoints before
        // it stay in the list and the result is false.
        if (!b->Lee_Linea_Ozi(linea, datum, error)) {
            delete b;
            ok = false;
            break;
        }
        balizas.Inserta(b);
    }
    Recalcula_Rectangulo();
    return ok;
}

bool TBalizas::Lee_LOC(const TStringNomFitx& fichero, DString& error) {
    TItemXML raiz;
    TParserXML lector;
    if (!lector.Lee_Fichero(fichero.nom_total(), raiz, &error)) return false;
    // The "loc" element may be the root item itself or a direct child of it.
    TItemXML* loc = raiz.nombre == "loc" ? &raiz : nullptr;
    for (int i = 0; !loc && i < raiz.Num_Hijos(); ++i)
        if (raiz.Existe_Hijo(i) && raiz.Hijo(i)->nombre == "loc") loc = raiz.Hijo(i);
    if (loc) {
        for (int i = 0; i < loc->Num_Hijos(); ++i) {
            TItemXML* w = loc->Existe_Hijo(i) ? loc->Hijo(i) : nullptr;
            if (!w || w->nombre != "waypoint") continue;
            auto* b = new TBaliza(this);
            // The symbol given to every waypoint from this format.
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, "traditional cache");
            // Two marks are needed because 0 is a valid latitude and longitude.
            bool hay_lat = false, hay_lon = false;
            double lat = 0, lon = 0;
            for (int k = 0; k < w->Num_Hijos(); ++k) {
                TItemXML* h = w->Existe_Hijo(k) ? w->Hijo(k) : nullptr;
                if (!h) continue;
                if (h->nombre == "name") {
                    DString texto;
                    for (int j = 0; j < h->Num_Hijos(); ++j) {
                        TItemXML* a = h->Existe_Hijo(j) ? h->Hijo(j) : nullptr;
                        // The identifier has to be looked for before the element's text, since it
                        // decides where that text goes.
                        if (a && a->nombre == "id") b->SetSubString(TBaliza::TEXTO_NOMBRE, a->valor);
                    }
                    texto = h->valor;
                    texto.Trim();
                    // With an identifier, that is the name and the text is the description.
                    // Without one, the text becomes the name.
                    b->SetSubString(b->GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty() ? TBaliza::TEXTO_NOMBRE
                                                                                     : TBaliza::TEXTO_DESCRIPCION,
                                    texto);
                } else if (h->nombre == "coord") {
                    for (int j = 0; j < h->Num_Hijos(); ++j) {
                        TItemXML* a = h->Existe_Hijo(j) ? h->Hijo(j) : nullptr;
                        if (!a) continue;
                        if (a->nombre == "lat") {
                            lat = a->valor.atof();
                            hay_lat = true;
                        } else if (a->nombre == "lon") {
                            lon = a->valor.atof();
                            hay_lon = true;
                        }
                    }
                } else if (h->nombre == "link") {
                    DString l(h->valor);
                    l.Trim();
                    b->SetSubString(TBaliza::TEXTO_LINK, l);
                }
            }
            TPuntoCoord p;
            if (hay_lat && hay_lon) {
                p.Grados_a_Coord(TPuntoGrados(lon, lat));
                // The coordinates read here have no altitude, so it is marked as unknown.
                p.altura = -9999.0f;
            }
            // A waypoint that lacks a coordinate is dropped without failing the read.
            if (p.Rellenado()) {
                TPuntoCoord::Cambia_Datum(p, 0, -1);
                b->coord = p;
                balizas.Inserta(b);
            } else {
                delete b;
            }
        }
    }
    Recalcula_Rectangulo();
    TeGuarde();
    Set_Flag(bNuevo, true);
    nombre = fichero;
    return true;
}

// ---- plug-ins --------------------------------------------------------------------------------------------

namespace {
// Called by the plug-in for each record. `usuario` is the list that Lee_PlugIn passed as `this`. A
// record that cannot be used is discarded and answered with false.
bool Recibe_Registro(void* usuario, const TRegistroBalizaExterno& r) {
    auto* lista = static_cast<TBalizas*>(usuario);
    auto* b = new TBaliza(lista);
    if (!b->Asigna_Registro_Externo(r, -1)) {
        delete b;
        return false;
    }
    // The list is marked once the plug-in has handed every record.
    lista->Anyade_Baliza(b, -1, false);
    return true;
}
}  // namespace

bool TBalizas::Lee_PlugIn(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    if (!g_host_plugins) {
        error = Desconocido(fichero);
        return false;
    }
    DString texto;
    // The count before the call shows afterwards whether any record came in.
    const int antes = balizas.Num_Elem();
    // A plug-in can deliver records through the callback, WPT text in `texto`, or both.
    const bool ok = g_host_plugins->Lee_Fichero(fichero.nom_total(), texto, error, Recibe_Registro, this);
    // Done even if the plug-in failed, since records it handed over earlier are already in the
    // list.
    if (balizas.Num_Elem() != antes) TeModifique(nullptr);
    // With no text there is nothing more to read, and the plug-in's own result stands.
    if (!ok || texto.IsEmpty()) return ok;
    // The text is wrapped as a file in memory, so the ordinary WPT reader can be used on it. In
    // the list's own format that reader starts by emptying the list, which replaces records
    // received before.
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_TEXTO, texto.c_str(), texto.strlen());
    const bool ok_texto = Lee_WPT_Fichero(m, error, monitor, false);
    if (ok_texto) {
        Set_Flag(bNuevo, true);
        nombre = fichero;
    }
    return ok_texto;
}

// ---- proximity -------------------------------------------------------------------------------------------

int TBalizas::Busquedas_Lentas() { return g_busquedas_lentas.load(); }

// Finds the nearest waypoint whose radius contains `p`, or null. `distancia` is negative when the
// one found does not lie ahead. `rumbo` is in radians, and a value below -0.5 means no heading.
TBaliza* TBalizas::Busca_Proximidad(const TPuntoCoord& p, float rumbo, float, float& distancia) {
    const int n = balizas.Num_Elem();
    // Lists of more than 15000 waypoints are not searched at all.
    if (n == 0 || n > 15000) return nullptr;
    const auto inicio = std::chrono::steady_clock::now();
    // Above 200 waypoints just a band of latitude is examined, which needs the list sorted from
    // south to north, as Compara_Latitud does. In another order the `break` below could end the
    // search too early.
    const bool banda = n > 200;
    // Relies on `rect` being up to date. Forgetting the last waypoint here also narrows the radar
    // cone again.
    if (!rect.valido || !rect.Contains(p)) {
        indice_proximidad = -1;
        return nullptr;
    }
    distancia = -1.0f;
    const int radar_ajuste = Config_LeeInt("TiempoReal", "DefaultRADAR_radius", 300);
    // The radar setting is used for radar files if it is at least 1; in the other cases the route
    // setting applies.
    double radio_defecto = fichero_radar ? radar_ajuste : -1.0;
    if (radio_defecto < 1.0) radio_defecto = Config_LeeDouble("Rutas", "Radio_Default_Balizas_Ruta", 50);
    TRectCoord caja;
    caja.Vacia();
    {
        // Half the side of a box around `p`, twice the default radius: 50 gives 100. The loop
        // stretches the box in the four compass directions. It discards far waypoints cheaply
        // before the real distance is worked out.
        const int margen = static_cast<int>(2 * radio_defecto);
        caja.Crece_Incluyendo(p, 0, true);
        for (int i = 0; i < 4; ++i) {
            TPuntoCoord q;
            TPuntoCoord::Desplaza_Rumbo_Distancia(p, q, i * kPi / 2, margen);
            caja.Crece_Incluyendo(q, 0, true);
        }
    }
    const bool guardar = Config_LeeBool("TiempoReal", "SaveNearWaypoints", false);
    const bool alarma = Config_LeeBool("TiempoReal", "Waypoint_Alarm", false);
    const double lat = p.Lat_Grados();
    int elegido = -1;
    float d_elegida = 0;
    for (int i = 0; i < n; ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        TBaliza& b = balizas[i];
        // Without recording or alarm, a waypoint with no container is passed over.
        if (!b.GetContenedor(0) && !guardar && !alarma) continue;
        // Decimals are cut off, so a radius below 1 becomes 0 and the default is used.
        int radio = static_cast<int>(Decimal16_a_Float(b.radio_proximidad));
        // A negative radar setting overrides the waypoints' own radii: -200 makes it 200 for all
        // of them.
        if (fichero_radar && radar_ajuste < 0) radio = -radar_ajuste;
        if (banda) {
            const double lb = b.coord.Lat_Grados();
            // 0.009 degrees of latitude is about 1 km. South of the band the loop goes on; north
            // of it nothing later can fall inside, so it ends.
            if (lb < lat - 0.009) continue;
            if (lb > lat + 0.009) break;
        }
        if (radio >= 1) {
            // A first filter at twice the radius; the exact test on the distance follows below.
            const int32_t q = TPuntoCoord::Proximidad(p, b.coord);
            if (q < 0 || q >= 2 * radio) continue;
        } else {
            radio = static_cast<int>(radio_defecto);
            if (!caja.Contains(b.coord)) continue;
        }
        const float d = static_cast<float>(TPuntoCoord::Distancia(p, b.coord, 1));
        // Written as a negation so that a distance that is not a number is rejected too.
        if (!(d < radio)) continue;
        bool delante = true;
        if (rumbo >= -0.5f) {
            const double rb = TPuntoCoord::Rumbo_a(p, b.coord, false);
            const double dif = std::fabs(Diferencia_Angulos_D(rb, rumbo));
            // A radar must first appear within 30 degrees of the heading. Once one has been found
            // the limit widens to 90, so it is not lost as the angle grows while passing it.
            if (fichero_radar) delante = dif < (indice_proximidad >= 0 ? kPi / 2 : kPi / 6);
            // One that is not ahead is still kept when closer than 50.
            if (!delante && d >= 50.0f) continue;
            if (b.Direccion() != 255) {
                const double mat_rumbo = kPi / 2 - rumbo;
                // Direction is in steps of two degrees, so 45 means 90 degrees. The waypoint
                // counts just when the heading is within 45 degrees of that. Both angles are
                // turned the same way, which leaves their difference unchanged.
                const double mat_dir = kPi / 2 - b.Direccion() * 2 * kPi / 180.0;
                if (std::fabs(Diferencia_Angulos_D(mat_dir, mat_rumbo)) > kPi / 4) continue;
            }
        }
        if (elegido < 0 || d < std::fabs(d_elegida)) {
            elegido = i;
            d_elegida = d;
            // The sign carries whether the waypoint lies ahead; the size is the distance in both
            // cases.
            distancia = delante ? d : -d;
        }
    }
    // Stored after the loop because the radar test inside it still needs the result of the
    // previous search.
    indice_proximidad = elegido;
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (segundos > 0.1) {
        const int lentas = g_busquedas_lentas.fetch_add(1) + 1;
        // Slow searches are counted one by one but logged once in twenty, to keep the log short.
        if (lentas % 20 == 0) {
            DString t("Tiempo calculando proximidades: ");
            t << segundos;
            RegistraComun(t.c_str());
        }
    }
    return elegido >= 0 ? &balizas[elegido] : nullptr;
}

// ---- the sheet's fields ------------------------------------------------------------------------------

namespace {
constexpr TEnumCampo kCampoFichero = 1802, kCampoCuenta = 1803, kCampoVisible = 1804, kCampoVacio = 1805,
                     kCampoPresentacion = 1806, kCampoNombreLista = 1807, kCampoAdjuntos = 717,
                     kCampoMemoria = 2706;
constexpr TEnumTipoMagnitudes kMagnitudAdjuntos = 27;

// The waypoint fields a list hands through to every waypoint.
bool Campo_De_Balizas(TEnumCampo c) {
    // Campo_Global_Editable uses this to accept the fields that belong to the waypoints and not to
    // the list.
    switch (c) {
        case 703: case 708: case 709: case 710: case 711: case 716: case 718: case 719: case 720:
        case 721: case 723: case 724: case 1401:
            return true;
        default:
            return false;
    }
}
}  // namespace

void TBalizas::Obten_Campos_Props(TCampos& campos) {
    TCampos definidos;
    // Fields defined in the configuration replace the built-in four; those are used when there is
    // no definition or it is empty.
    if (CamposXML().Obten_Campos(definidos, TOG_Balizas, 0, "") && definidos.Numero() > 0) {
        for (int i = 0; i < definidos.Num_Elem(); ++i)
            if (definidos.Hay_Elem(i)) campos.Anyade(definidos.Elem(i)->id);
        return;
    }
    for (TEnumCampo c : {kCampoFichero, kCampoCuenta, kCampoPresentacion, kCampoAdjuntos}) campos.Anyade(c);
}

bool TBalizas::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    switch (campo) {
        case kCampoAdjuntos:
            if (contenedor_fichero) {
                valor.texto = contenedor_fichero->Texto_Adjuntos();
                // The container still belongs to the list; the caller receives a pointer to look
                // at, not to delete.
                valor.dato = contenedor_fichero;
            }
            return true;
        case kCampoFichero:
            // The list has its own numbers for file name and name; the values come from the
            // general element fields.
            return TElementoGPS::Retorna_Val_Campo_Global2(kCampoNombreFichero, valor, p);
        case kCampoNombreLista:
            return TElementoGPS::Retorna_Val_Campo_Global2(kCampoNombre, valor, p);
        case kCampoCuenta:
            valor.SetInteger(Num_Balizas());
            break;
        case kCampoVisible:
            valor.SetInteger(Flag(bVisible) ? 1 : 0);
            break;
        case kCampoVacio:
            return true;
        case kCampoMemoria:
            valor.SetInteger(static_cast<int>(MemoriaUsada()));
            break;
        default:
            return TBalizasBase::Retorna_Val_Campo_Global2(campo, valor, p);
    }
    // Reached by the numeric fields, which need their text made from the number. The cases that
    // return earlier have their result ready.
    Prepara_String_Campo(campo, valor, p);
    return true;
}

TElementoGPS* TBalizas::Retorna_Val_Campo_Elemento(TEnumCampo campo) {
    if (campo == kCampoAdjuntos) {
        FuncionGestorAdjuntos g = Gestor_Adjuntos();
        // The address of the pointer is passed, so the manager can also work on a list that has no
        // container yet. The last argument says whether editing is allowed.
        return g ? g(&contenedor_fichero, this, !EsSoloLectura()) : nullptr;
    }
    if (campo == kCampoPresentacion) {
        FuncionSubCampos g = Sub_Campos();
        if (!g) return nullptr;
        TCampos sub;
        for (TEnumCampo c : {703, 708, 709, 1401, 718, 719, 720, 721, 724}) sub.Anyade(c);
        return g(this, campo, sub);
    }
    return nullptr;
}

TEnumTipoMagnitudes TBalizas::Magnitud_Campo(TEnumCampo campo) {
    // The `::` is needed: it calls the global function, while the bare name would be this method
    // again.
    return campo == kCampoAdjuntos ? kMagnitudAdjuntos : ::Magnitud_Campo(campo);
}

bool TBalizas::Campo_Global_Editable(TEnumCampo campo) const {
    if (EsSoloLectura()) return false;
    if (Campo_De_Balizas(campo)) return true;
    switch (campo) {
        case 717: case kCampoFichero: case kCampoVisible: case kCampoVacio: case kCampoPresentacion:
            return true;
        default:
            return false;
    }
}

bool TBalizas::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) {
    // Refuses every field of a read-only list, visibility included.
    if (EsSoloLectura()) return false;
    if (campo == kCampoVisible) {
        // Showing or hiding is not marked as a change to the list.
        Set_Flag(bVisible, valor.AsInteger() != 0);
        return true;
    }
    if (campo == kCampoAdjuntos) {
        // The attachment manager hands back the container it edited: its content becomes the
        // file's own, so that no container is owned twice.
        auto* otro = static_cast<TContenedor*>(valor.dato);
        // A null container means that the attachments were removed.
        if (!otro) {
            delete contenedor_fichero;
            contenedor_fichero = nullptr;
        } else if (otro != contenedor_fichero) {
            if (!contenedor_fichero) contenedor_fichero = new TContenedor(this);
            // Copied and not adopted, so the container in `valor` stays with its owner. When both
            // pointers are the same the edit is already in place and no copy is needed.
            contenedor_fichero->Copia(*otro);
        }
        TeModifique(nullptr);
        return true;
    }
    // The file name changes through the data hub, which renames the file on disk.
    return TBalizasBase::Modifica_Campo_Global2(campo, valor, error);
}

// ---- children, icons and menus ------------------------------------------------------------------------

int TBalizas::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (params && params->tipo != -1 && params->tipo != TOG_Baliza) return 0;
    // The search for geocaches runs just when the setting is on, thanks to the order of the two
    // conditions.
    const bool ocultar = Config_LeeBool("Balizas", "Hide_Found_Geocaches", false) && Tiene_Geocaches();
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        TBaliza& b = balizas[i];
        if (ocultar && b.EsGeocache() && b.Geocache_Sin_Nota()) continue;
        out.Inserta(&b);
    }
    // The size of the list, so hidden geocaches are counted although they are not in `out`.
    return balizas.Num_Elem();
}

TDibIGyMask* TBalizas::GetIcon(int& indice, TStringNomFitx& fichero) {
    if (icono_propio) {
        // With an icon of its own the index is -1 and the file name tells where it comes from.
        // Otherwise null is returned and the index picks a standard icon, 27 for the parent's
        // active list and 4 for the rest.
        indice = -1;
        fichero.Set_nom_total(icono_propio->nombre.nom_total());
        return icono_propio;
    }
    fichero.Vacia();
    indice = padre && padre->IsActiveElem(*this) ? 27 : 4;
    return nullptr;
}

DString TBalizas::GetPathIcons() {
    const DString pack = Config_LeeString("Directorios", "IconosBalizas_Combo_2", "quorvgps.zip");
    return DString(Nom_Paquete_Simbolos(pack.c_str()).nom_total());
}

void TBalizas::Menu_Campos(TVectorComandas& menu) {
    auto* sub = new TVectorComandas();
    TCampos campos;
    for (TEnumCampo c : {701, 702, 704, 713}) campos.Anyade(c);
    // Then the extension fields of the first waypoint that carries extensions.
    for (int i = 0; i < balizas.Num_Elem(); ++i)
        if (balizas.Hay_Elem(i) && balizas[i].contenedor) {
            balizas[i].Campos_Extension(campos);
            // One waypoint is enough: the extension fields of later ones are not looked at.
            break;
        }
    for (int i = 0; i < campos.Num_Elem(); ++i) {
        const TEnumCampo c = campos.Elem(i)->id;
        DString texto, parametro;
        Nombre_Campo(c, texto);
        // The same command serves for every field; its parameter carries the field number as text.
        parametro << static_cast<int>(c);
        sub->Anyade_Comanda(409, false, texto.c_str(), parametro.c_str());
    }
    // idioma-lineas: Menu 285
    menu.Anyade_Popup(Texto_Idioma("Menu", 285).c_str(), sub, kComandaSubmenu);
}

// Here `flags` is the parameter and hides the member of the same name; the list's own flags are
// read through Flag(). The tests go in order, so 0x80 wins over 0x08, and 0x08 over 0x40.
bool TBalizas::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 0x80) return false;
    if (flags & 0x08) {
        Menu_Campos(menu);
        return false;
    }
    if (flags & 0x40) {
        for (TComandasQuorvGPS c : {413, 408, 157}) menu.Anyade_Comanda(c);
        return true;
    }
    const bool fichero = IsFile();
    menu.Anyade_Comanda(151, true);
    // A new list has no saved file behind it, so this command is left out.
    if (fichero && !Flag(bNuevo)) menu.Anyade_Comanda(406);
    menu.Anyade_Comanda(407);
    menu.Anyade_Comanda(fichero ? 403 : 2617);
    menu.Anyade_Comanda(599);
    menu.Anyade_Comanda(418);
    if (fichero) menu.Anyade_Comanda(598);
    if (padre && padre->IsActiveElem(*this)) menu.Anyade_Comanda(2621);
    if (!EsSoloLectura()) menu.Anyade_Comanda(408);
    menu.Anyade_Comanda(kComandaSeparador);
    menu.Anyade_Comanda(157);
    menu.Anyade_Comanda(kComandaSeparador);
    auto* enviar = new TVectorComandas();
    enviar->Anyade_Comanda(454);
    enviar->Anyade_Comanda(2619);
    // idioma-lineas: DuvidAZI 96
    menu.Anyade_Popup(Texto_Idioma(SECCION_DUVIDAZI, 96).c_str(), enviar, kComandaSubmenu);
    menu.Anyade_Comanda(kComandaSeparador);
    if (flags & 0x02) Menu_Campos(menu);
    return true;
}

// ---- the map ------------------------------------------------------------------------------------------

void TBalizas::Pinta_Elemento(IDCcoord& dc, TParamsSubTDib*, TTElementoGPS_Sels*) {
    Pinta_Balizas(dc, false);
}

void TBalizas::Pinta_Balizas(IDCcoord& dc, bool solo_nombradas, const TBaliza* seleccion1,
                             const TBaliza* seleccion2) {
    if (!Flag(bVisible)) return;
    const int n = Num_Balizas();
    // Quick and simplified painting skip the whole list above 500 and 20 waypoints.
    if (dc.Pintado_Rapido && n > 500) return;
    if (dc.Dibujo_Simplificado && n > 20) return;
    bool etiquetas = !dc.Dibujo_Simplificado && !(dc.Pintado_Rapido && n > 100);
    const float s = dc.Get_Escala();
    // With a scale of 0.01 the quotient is 10000, so a list whose largest limit is 5000 paints
    // nothing and the loop is saved. The test on `s` keeps the division away from 0.
    if (max_escala_limite > 0 && s > 1e-7f && max_escala_limite < 100.0f / s) return;
    // Comes before the first pass because the altitudes of the waypoints change here.
    if (dc.Modo_3D() && dc.Servidor_Alturas) ApoyaSuelo(*dc.Servidor_Alturas, nullptr);

    // First pass: the screen point of every waypoint that shows; -10000 marks one that does not.
    constexpr int kFuera = -10000;
    // Entries that the first pass skips keep this y and are left out by the second.
    std::vector<TPointIG> puntos(static_cast<size_t>(n), TPointIG(0, kFuera));
    std::vector<int> radios(static_cast<size_t>(n), 0);
    const TRectIG V = dc.GetClientRectV();
    const bool con_zona = !dc.Zona_Visible.Es_Vacio();
    int contados = 0;
    for (int i = 0; i < n; ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        TBaliza& b = balizas[i];
        if (!b.Flag(bVisible)) continue;
        TPuntoGrados g;
        if (con_zona && (!b.coord.Coord_a_Grados(g) || !dc.Zona_Visible.Contains(g, 0.0f))) continue;
        TPointIG p;
        if (!dc.Coord_a_Pixel(b.coord, p)) continue;
        const float escala = dc.Escala_Fila(p.y);
        if (!b.Visible_Escala(escala)) continue;
        const float r = b.Radio_Proximidad() * escala;
        // Cut to 2000000000 before the conversion, as a larger float does not fit in an int; this
        // also leaves room to add a screen coordinate below.
        const int radio = r > 2e9f ? 2000000000 : static_cast<int>(r);
        // A circle under 3 pixels is judged by its centre. A larger one shows if its surrounding
        // square touches the view, even with the centre outside.
        const bool muestra = radio < 3 ? V.Contains(p)
                                       : p.x + radio >= V.left && p.x - radio <= V.right && p.y + radio >= V.top &&
                                             p.y - radio <= V.bottom;
        if (!muestra) continue;
        puntos[static_cast<size_t>(i)] = p;
        radios[static_cast<size_t>(i)] = radio;
        ++contados;
    }
    // Labels depend on how many waypoints show, so the count must be complete before the first is
    // drawn; this is why there are two passes.
    if (contados > 10) etiquetas = false;
    const bool simplificados = contados > 5000;

    // Second pass: the waypoints that show, with the points of the first.
    for (int i = 0; i < n; ++i) {
        const TPointIG& p = puntos[static_cast<size_t>(i)];
        if (p.y <= -9999) continue;
        TBaliza& b = balizas[i];
        if (solo_nombradas && b.GetSubString(TBaliza::TEXTO_SIMBOLO).IsEmpty() &&
            b.GetSubString(TBaliza::TEXTO_NOMBRE).IsEmpty())
            continue;
        const int marca = &b == seleccion1 ? 1 : &b == seleccion2 ? 2 : 0;
        b.Pinta_o_Localiza(dc, p, radios[static_cast<size_t>(i)], etiquetas, etiquetas, marca, simplificados, nullptr);
    }
}

void TBalizas::Pinta_Drag(IDCcoord& dc, const TPointIG& p, int indice, int modo) {
    if (modo == 1 && balizas.Hay_Elem(indice)) balizas[indice].Pinta_Drag(dc, p, indice, modo);
}

// Brings waypoints and the points of their lines to ground height. `siguiente_apoyo` says when: 0
// is nothing to do, 1 is now, and another value is the tick count of the next try.
void TBalizasBase::ApoyaSuelo(TAltServer& alt, int*) {
    if (siguiente_apoyo == 0) return;
    const unsigned ahora = GetTickCountAdv();
    // The signed difference still works when the tick counter wraps round: a time of 0xFFFFFF00
    // and a count of 100 differ by 356, so the try is due.
    if (siguiente_apoyo != 1 && static_cast<int>(ahora - static_cast<unsigned>(siguiente_apoyo)) < 0) return;
    // Without relief data the pending state is left as it is, and a later call tries again.
    if (!alt.Hay_Datos_Relieve()) return;
    int peor = 0;
    for (int i = 0; i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        TBaliza& b = balizas[i];
        int estado = 0;
        alt.Altura_Punto(b.coord, estado);
        // Keeps the worst state: one point that gave other than 0 is enough for another try.
        peor = std::max(peor, estado);
        if (b.polilinea)
            for (int k = 0; k < b.polilinea->Num_Puntos(); ++k) {
                estado = 0;
                alt.Altura_Punto(b.polilinea->Punto(k), estado);
                peor = std::max(peor, estado);
            }
    }
    // A tick count of 0 or 1 means "none pending" and "now": a retry never takes either.
    int siguiente = static_cast<int>(ahora + 3000u);
    if (siguiente == 0 || siguiente == 1) siguiente = 2;
    // With a state other than 0 somewhere, the whole list is tried again after 3000 ticks;
    // otherwise the work is done and later calls return at once.
    siguiente_apoyo = peor != 0 ? siguiente : 0;
}
