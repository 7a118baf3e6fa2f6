/*
 * Holds the set of loaded maps in two lists. cargados_ owns the maps, and its first or last place
 * marks the active one; orden_ lists the same maps from front to back without owning them,
 * together with the relief maps derived from their layers. Adding or removing a map changes both
 * lists, then Actualiza_Orden_Mapas rebuilds the derived relief entries and Aplica_Reglas hands
 * the result to the installed mixing rules. The lock on map changes is recursive because the
 * methods that take it call one another. Router, rules, hypsometric loader, file opener and
 * catalogue are plugged in from outside, and the set works without them.
 */
#include "maps/conjunto/cjto_charts.h"

#include <cstdio>
#include <cstdlib>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "geodesy/rect_coord.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/reglas_mezcla.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/vectorial.h"
#include "maps/raster/cache_celdas.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"

namespace {

// These hooks start null and stay optional: without them Crea_Router gives null,
// Carga_Hipsometricos gives false and Aplica_Reglas leaves the order as it is.
FuncionCreaRouter g_creador_router = nullptr;
FuncionReglasMezcla g_reglas = nullptr;
FuncionCargaHipsometricos g_carga_hipsometricos = nullptr;

// Mode 2 puts the active map at the first place of cargados_; any other value, the default 1
// included, puts it at the last. The setting is read again at each call, so methods that place the
// active map and methods that look it up must both go through here.
int Modo_Primario() {
    return Config_LeeInt("Mapa", "PrimaryMapMode", 1);
}

// The bytes the loaded maps hold, for the memory budget.
int64_t Memoria_En_Uso(void* contexto, int64_t) {
    // The context has to be the TCjtoCharts that Admite_Mapa stored in the limit, since the cast
    // is unchecked.
    return static_cast<TCjtoCharts*>(contexto)->Memoria_Usada();
}

}  // namespace

// The constructor asks for its router straight away, so the creator has to be installed before a
// set is built for that set to get one from it.
void Set_Creador_Router(FuncionCreaRouter f) {
    g_creador_router = f;
}
IMotorRouting* Crea_Router(TCjtoCharts& set) {
    return g_creador_router ? g_creador_router(set) : nullptr;
}
void Set_Carga_Hipsometricos(FuncionCargaHipsometricos f) {
    g_carga_hipsometricos = f;
}
// False means either that no loader is installed or that the loader itself reported false.
bool Carga_Hipsometricos() {
    return g_carga_hipsometricos && g_carga_hipsometricos();
}
// Installing rules does not run them; they first act at the next Aplica_Reglas of a set.
void Set_Reglas_Mezcla(FuncionReglasMezcla f) {
    g_reglas = f;
}
FuncionReglasMezcla Reglas_Mezcla() {
    return g_reglas;
}

// The router creator receives the set before the constructor body has run, so it must not count on
// a finished set, for instance on its name.
TCjtoCharts::TCjtoCharts(TElementoGPS* padre)
    : TElementoGPS(kTipoElementoCharts, padre), router_(Crea_Router(*this)), borrador_(this) {
    nombre = TStringNomFitx("Charts");
}

// The order matters: attachments and router go while the maps still exist, the listener hears of
// each map while its pointer is still good, and orden_ drops its borrowed pointers before
// cargados_ deletes the objects.
TCjtoCharts::~TCjtoCharts() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    for (auto& a : adjuntos_) a.reset();
    router_.reset();
    if (al_quitar_mapa)
        for (int i = 0; i < cargados_.Num_Elem(); ++i)
            if (cargados_.Hay_Elem(i)) al_quitar_mapa(cargados_.Elem(i));
    orden_.Vacia(false);
    cargados_.Vacia(true);
}

// Takes ownership. An object already at that place is destroyed, and so is the new one when the
// index is outside 0 to 2, because the parameter still owns it on return.
void TCjtoCharts::Set_Adjunto(int i, std::unique_ptr<TElementoGPS> o) {
    if (i >= 0 && i < 3) adjuntos_[i] = std::move(o);
}

// ---- adding and admitting -------------------------------------------------------------------------

bool TCjtoCharts::Anyade_Mapa(TMapa* mapa, DString& error, TMonitorProc* monitor, const char* extra) {
    // On success the set owns the map. When this returns false, a new map has not been inserted
    // and still belongs to the caller.
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    if (!mapa) return false;
    const int64_t bytes = mapa->Memoria_Estimada();
    // A map that is already loaded skips admission. With a limit of 3 and three maps loaded,
    // adding one of them again would otherwise remove a map, possibly that same one.
    bool cargado = Indice_Cargado(mapa) >= 0;
    if (!cargado && !Admite_Mapa(bytes, mapa->GetTipoMapa())) return false;
    // A map with a vector part is opened again (no vector map object is kept open here); any other
    // map when its image is closed.
    const bool abrir = mapa->Tiene_Vectorial() || !mapa->Tiene_Imagen();
    if (abrir && !mapa->Lee_Contenido(error, monitor, extra, 0)) return false;
    // The opened image decides the size; Height can carry a sign, so only its magnitude goes into
    // alto.
    if (mapa->imagen) {
        mapa->ancho = mapa->imagen->Width();
        mapa->alto = std::abs(mapa->imagen->Height());
    }
    TMapa* activo = GetMapaActivo();
    // An empty active map is a placeholder such as Deja_Mapa_Vacio leaves, and the arrival of
    // another map clears the whole set.
    if (HayMapas() && activo && activo != mapa && activo->Es_Vacio()) {
        // Emptying the set deletes its maps: a map that is already loaded is taken out first, so
        // that it survives and comes back in as a new one.
        if (cargado) {
            orden_.Elimina_Ptr(mapa);
            cargados_.Elimina_Pos(cargados_.Indice(mapa) - cargados_.Base());
            cargado = false;
        }
        Vacia();
    }
    if (!cargado) {
        cargados_.Inserta(mapa);
        mapa->SetPadre(this);
    }
    Ordena_Primario();
    if (!cargado) {
        // The new map goes before the first one with a lower scale value. With 8, 4 and 1 in the
        // list, a new 4 gets position 2, behind its equal; pos stays -1 when no value is lower.
        const float e = mapa->Escala_En_Punto(nullptr);
        int pos = -1;
        for (int i = 0; i < orden_.Num_Elem(); ++i) {
            if (orden_.Hay_Elem(i) && orden_[i].Escala_En_Punto(nullptr) < e) {
                pos = i;
                break;
            }
        }
        orden_.Inserta(mapa, pos);
    }
    // The relief entries are rebuilt first so that the rules see the complete order.
    Actualiza_Orden_Mapas();
    Aplica_Reglas();
    return true;
}

// Makes room for a map of the given size and type by removing loaded ones; false means that room
// could not be made. While Abre_Mapa_Externo is running the opener, every map is admitted without
// any removal.
bool TCjtoCharts::Admite_Mapa(int64_t bytes, int32_t tipo) {
    if (abriendo_) return true;
    const int max = Config_LeeInt("Mapa", "MapsMaxNumber", 3);
    // A limit of 0 or less means no limit. With a limit of 3 and three maps loaded, one leaves:
    // the first that shares a type bit with the newcomer, or else the first in the list.
    while (max > 0 && cargados_.Num_Elem() >= max) {
        TMapa* victima = nullptr;
        for (int i = 0; i < cargados_.Num_Elem() && !victima; ++i)
            if (cargados_.Hay_Elem(i) && (cargados_[i].GetTipoMapa() & tipo) != 0)
                victima = cargados_.Elem(i);
        if (!victima) victima = cargados_.Elem(0);
        // Elimina_Mapa returns false for a null entry, which ends the loop here instead of
        // repeating it without progress.
        if (!Elimina_Mapa(victima)) return false;
    }
    TLimiteMemoria limite;
    limite.extra = Memoria_En_Uso;
    limite.contexto = this;
    // Maps leave from the start of the list until the new one fits. Once none is left the map is
    // admitted anyway, so a single map larger than the budget can still be opened.
    while (!TFitxUtils::Cabe_En_Memoria(limite, bytes)) {
        if (cargados_.Num_Elem() == 0) return true;
        if (!Elimina_Mapa(cargados_.Elem(0))) return false;
    }
    return true;
}

// The listener is told first, and the map leaves orden_ and the derived reliefs before cargados_
// lets it go. Any non-null pointer gives true, even if the map was not loaded.
bool TCjtoCharts::Elimina_Mapa(TMapa* mapa) {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    if (!mapa) return false;
    if (al_quitar_mapa) al_quitar_mapa(mapa);
    orden_.Elimina_Ptr(mapa);
    if (relieves_) relieves_->Vacia_De_Mapas();  // its layers may have given models
    cargados_.Elimina_Ptr(mapa);
    Actualiza_Orden_Mapas();
    Aplica_Reglas();
    return true;
}

TMapa* TCjtoCharts::Abre_Mapa_Externo(const TStringNomFitx& fichero) {
    if (!abridor_) return nullptr;
    // The flag covers just the opener's call, so an Anyade_Mapa made from inside it passes
    // Admite_Mapa without pushing out other maps.
    abriendo_ = true;
    TMapa* m = abridor_(contexto_abridor_, fichero);
    abriendo_ = false;
    return m;
}

TMapa* TCjtoCharts::Abre_Mapa_Catalogo(int clave1, int clave2) {
    if (!catalogo_) return nullptr;
    TStringNomFitx f;
    if (!catalogo_->Fichero_Entrada(clave1, clave2, f)) return nullptr;
    return Abre_Mapa_Externo(f);
}

void TCjtoCharts::Carga_Mapas_Catalogo() {
    // The request is cleared before anything is opened, so it is served once, even when there is
    // no catalogue.
    Config_EscribeBool("Mapa", "LoadAllMaps", false);
    Deja_Mapa_Vacio();
    if (!catalogo_) return;
    const int max = Config_LeeInt("Mapa", "MapsMaxNumber", 3);
    int abiertos = 0;
    const int n = catalogo_->Num_Entradas();
    // Maps opened here bypass the limit in Admite_Mapa, so the loop does its own counting. Only
    // successful openings count; files already loaded and files that fail are passed over. With a
    // maximum of 0 nothing is opened.
    for (int i = 0; i < n && abiertos < max; ++i) {
        TStringNomFitx f;
        if (!catalogo_->Fichero(i, f) || Busca_Mapa_Por_Fichero(f)) continue;
        if (Abre_Mapa_Externo(f)) ++abiertos;
    }
}

// Reduces the set to one emptied map marked virtual, which stands for "no map". The last loaded
// map is the one reused, so the listener is not told about it; a set with no maps stays without
// any.
void TCjtoCharts::Deja_Mapa_Vacio() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    orden_.Vacia(false);
    while (cargados_.Num_Elem() > 1) {
        if (al_quitar_mapa && cargados_.Hay_Elem(0)) al_quitar_mapa(cargados_.Elem(0));
        cargados_.Elimina(0);
    }
    if (relieves_) relieves_->Vacia_De_Mapas();
    if (cargados_.Num_Elem() == 1) {
        TMapa* m = cargados_.Elem(0);
        orden_.Inserta(m);
        m->Vacia_Mapa();
        m->nombre = TStringNomFitx(Texto_Idioma("Mapas", 143).c_str());
        m->virtual_ = true;
    }
    Actualiza_Orden_Mapas();
}

void TCjtoCharts::Quita_Mapas_No_Rutables() {
    // Runs from the end because Elimina_Mapa shortens the list: removing index 3 leaves indexes 0
    // to 2 still to be visited in place.
    for (int i = cargados_.Num_Elem() - 1; i >= 0; --i)
        if (cargados_.Hay_Elem(i) && (cargados_[i].GetTipoMapa() & kMapaRutable) == 0)
            Elimina_Mapa(cargados_.Elem(i));
}

void TCjtoCharts::Quita_Mapas_Rutables() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    for (int i = cargados_.Num_Elem() - 1; i >= 0; --i)
        if (cargados_.Hay_Elem(i) && (cargados_[i].GetTipoMapa() & kMapaRutable) != 0)
            Elimina_Mapa(cargados_.Elem(i));
}

// ---- orders -----------------------------------------------------------------------------------------

void TCjtoCharts::Ordena_Primario() {
    // Moves a map with an open zoom to the place where GetMapaActivo looks. In mode 1 with three
    // maps of which only the first has its zoom open, the search runs 2, 1, 0 and moves it to
    // index 2. If no map qualifies, the list stays as it is.
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    const int n = cargados_.Num_Elem();
    if (Modo_Primario() == 2) {
        for (int i = 0; i < n; ++i) {
            if (cargados_.Hay_Elem(i) && Zoom_Abierto(cargados_[i])) {
                cargados_.Mueve(i, 0);
                return;
            }
        }
    } else {
        for (int i = n - 1; i >= 0; --i) {
            if (cargados_.Hay_Elem(i) && Zoom_Abierto(cargados_[i])) {
                cargados_.Mueve(i, n - 1);
                return;
            }
        }
    }
}

void TCjtoCharts::Aplica_Reglas() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    if (g_reglas) g_reglas(*this, orden_);
}

void TCjtoCharts::Actualiza_Orden_Mapas() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    // The draft's image was made for the previous order, so it is dropped even when there are no
    // reliefs to rebuild.
    if (borrador_.Tiene_Imagen()) borrador_.Vacia_Mapa();
    if (!relieves_) return;
    // Whatever is not in cargados_ goes, which takes out the relief maps inserted by an earlier
    // run; otherwise the last loop would add reliefs on top of the old ones. It also removes empty
    // slots, so the next loop can use each entry unchecked.
    for (int i = orden_.Num_Elem() - 1; i >= 0; --i)
        if (!orden_.Hay_Elem(i) || Indice_Cargado(orden_.Elem(i)) < 0) orden_.Elimina_Pos(i);
    relieves_->Vacia_De_Mapas();
    for (int i = 0; i < orden_.Num_Elem(); ++i) {
        TMapa& m = orden_[i];
        if (!m.Tiene_Capas()) continue;
        if (TMapa* r = m.Get_Relieve()) relieves_->Anyade_De_Mapa(r);
    }
    relieves_->Combina();
    for (int i = 0; i < relieves_->Num_Propios(); ++i)
        if (TMapa* r = relieves_->Propio(i)) orden_.Inserta(r);
}

namespace {

// A map's vector part and those of its map layers, as deep as hipermaps nest.
void Cambia_Idioma_Mapa(TMapa& m, int profundidad) {
    // A map at the depth limit still changes its own vector part, but its layers are not visited,
    // which bounds the recursion.
    if (IMapaVectorial* v = m.Get_Vectorial()) v->Cambia_Idioma();
    TConjuntoMapasVector* capas = m.Get_Capas();
    if (!capas || profundidad >= kMaxAnidamientoFile) return;
    for (int i = 0; i < capas->Num_Mapas(); ++i) Cambia_Idioma_Mapa(capas->Mapa(i), profundidad + 1);
}

}  // namespace

void TCjtoCharts::Cambia_Idioma_Mapas() {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i)) Cambia_Idioma_Mapa(cargados_[i], 0);
}

// Changes only the front-to-back order; the active map depends on cargados_ and stays the same. A
// map not in orden_ is ignored.
void TCjtoCharts::Mapa_Al_Frente(TMapa* mapa) {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    int i = orden_.Indice(mapa);
    if (i >= 0) orden_.Mueve(i, 0);
}

void TCjtoCharts::Mapa_Al_Fondo(TMapa* mapa) {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    int i = orden_.Indice(mapa);
    if (i >= 0) orden_.Mueve(i, orden_.Num_Elem() - 1);
}

// Takes the front map to the back: A, B, C becomes B, C, A.
void TCjtoCharts::Rota_Orden() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    if (orden_.Num_Elem() >= 2) orden_.Mueve(0, orden_.Num_Elem() - 1);
}

// Must use the same end of cargados_ as GetMapaActivo. The choice lasts until Ordena_Primario, run
// at the next Anyade_Mapa, finds a map with an open zoom to put there.
void TCjtoCharts::Pon_Mapa_Activo(TMapa* mapa) {
    int i = Indice_Cargado(mapa);
    if (i < 0) return;
    cargados_.Mueve(i, Modo_Primario() == 2 ? 0 : cargados_.Num_Elem() - 1);
}

TMapa* TCjtoCharts::GetMapaActivo() {
    const int n = cargados_.Num_Elem();
    if (n == 0) return nullptr;
    // With just the virtual placeholder loaded, further entries in orden_ are maps such as reliefs
    // that cargados_ does not hold, and the last of them is taken as active.
    if (n == 1 && cargados_[0].virtual_ && orden_.Num_Elem() > 1) return orden_.Ultimo();
    return Modo_Primario() == 2 ? cargados_.Elem(0) : cargados_.Elem(n - 1);
}

TMapa* TCjtoCharts::GetMapaSuperior() {
    if (!HayMapas() || orden_.Num_Elem() == 0) return nullptr;
    return orden_.Elem(0);
}

// A single empty map counts as no maps; two or more count as maps without a look at their content.
bool TCjtoCharts::Sin_Mapas() const {
    const int n = cargados_.Num_Elem();
    if (n == 0) return true;
    if (n >= 2) return false;
    return cargados_[0].Es_Vacio();
}

TMapa* TCjtoCharts::Busca_Mapa_Por_Fichero(const TStringNomFitx& fichero) {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i) && cargados_[i].nombre.d_str().Strcmp(fichero.d_str().c_str()) == 0)
            return cargados_.Elem(i);
    return nullptr;
}

// One shared type bit is enough for a match. The result is an index into cargados_, not into
// orden_.
int TCjtoCharts::Busca_Mapa_Por_Tipo(int32_t tipo) const {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i) && (cargados_[i].GetTipoMapa() & tipo) != 0) return i;
    return -1;
}

bool TCjtoCharts::Hay_Imagen_Abierta() const {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i) && cargados_[i].Tiene_Imagen()) return true;
    return false;
}

bool TCjtoCharts::Hay_Vectorial_Cargado() const {
    // No vector map object is opened yet, so none has content.
    return false;
}

// Appends to the list without emptying it first. It walks orden_, so visible relief maps are
// included, in front-to-back order.
void TCjtoCharts::Mapas_Visibles(VectorP<TMapa>& lista) {
    for (int i = 0; i < orden_.Num_Elem(); ++i)
        if (orden_.Hay_Elem(i) && orden_[i].Flag(bVisible)) lista.Inserta(orden_.Elem(i));
}

int TCjtoCharts::Num_Mapas_Visibles() {
    VectorP<TMapa> l(5, 5, false);
    Mapas_Visibles(l);
    return l.Num_Elem();
}

float TCjtoCharts::Escala_PixM_Activo() {
    TMapa* m = GetMapaActivo();
    return m ? m->Pixels_Por_Metro(0) : 1.0f;
}

// The start value of -1 marks "nothing found", so an empty set or one with only negative scales
// gives 1, while a best scale of 0 is returned as 0.
float TCjtoCharts::Escala_PixM_Maxima(int flag) {
    float mejor = -1.0f;
    for (int i = 0; i < cargados_.Num_Elem(); ++i) {
        if (!cargados_.Hay_Elem(i)) continue;
        float e = cargados_[i].Pixels_Por_Metro(flag);
        if (e > mejor) mejor = e;
    }
    return mejor < 0 ? 1.0f : mejor;
}

// Adds up the loaded maps and the router. Admite_Mapa counts this against the memory budget, so
// removing a map there lowers the figure for the next check.
int64_t TCjtoCharts::Memoria_Usada() {
    int64_t m = 0;
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i)) m += cargados_[i].Memoria_Usada(true);
    if (router_) m += router_->Memoria_Usada();
    return m;
}

// ---- element operations -------------------------------------------------------------------------------

void TCjtoCharts::Vacia() {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    // The listener hears of every map before the first one is deleted.
    if (al_quitar_mapa)
        for (int i = 0; i < cargados_.Num_Elem(); ++i)
            if (cargados_.Hay_Elem(i)) al_quitar_mapa(cargados_.Elem(i));
    orden_.Vacia(false);
    cargados_.Vacia(true);
    if (relieves_) relieves_->Vacia_De_Mapas();
    Actualiza_Orden_Mapas();
}

void TCjtoCharts::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < cargados_.Num_Elem(); ++i)
        if (cargados_.Hay_Elem(i)) cargados_[i].Cambia_Datums_Todo(de, a);
}

// The value is reset before the field is looked at, so it comes back blank even when the result is
// false.
bool TCjtoCharts::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& params) {
    valor.texto = "";
    valor.valor = 0;
    char t[64];
    switch (campo) {
        case 807:
            // Whole-number division drops the remainder: 3,000,000 bytes are shown as 2 MB.
            std::snprintf(t, sizeof t, "%lld MB", static_cast<long long>(Memoria_Usada() / 1048576));
            valor.SetString(t);
            break;
        case 812: {
            TMapa* m = GetMapaActivo();
            valor.SetString(m ? m->proyeccion.Get_Nombre().c_str() : "");
            break;
        }
        case 823:
            valor.SetString("0 MB");
            break;
        case 824:
            std::snprintf(t, sizeof t, "%lld kB", static_cast<long long>(Memoria_Cache_Celdas() / 1024));
            valor.SetString(t);
            break;
        case 829:
        case 831:
            // Both fields are answered by the parent under number 831, so without a parent there
            // is no value.
            if (!padre) return false;
            return padre->Retorna_Val_Campo_Global2(831, valor, params);
        case 832:
            std::snprintf(t, sizeof t, "%d MB", Config_LeeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", 6));
            valor.SetString(t);
            break;
        case 838:
            std::snprintf(t, sizeof t, "%lld kB", static_cast<long long>(Memoria_Cache_Vectorial() / 1024));
            valor.SetString(t);
            break;
        case 2101:
            valor.SetDouble(cargados_.Num_Elem());
            break;
        case 2706: {
            const int64_t m = Memoria_Usada();
            valor.SetDouble(static_cast<double>(m));
            std::snprintf(t, sizeof t, "%lld", static_cast<long long>(m));
            // Written after SetDouble so that the text is the exact byte count as an integer.
            valor.texto = t;
            break;
        }
        default:
            return false;
    }
    Prepara_String_Campo(campo, valor, params);
    return true;
}

bool TCjtoCharts::Incre_Extremos(TRectCoord& r) {
    bool crecio = false;
    for (int i = 0; i < cargados_.Num_Elem(); ++i) {
        if (!cargados_.Hay_Elem(i) || !cargados_[i].Flag(bVisible)) continue;
        // Each visible map has to be merged into the rectangle, so the loop goes on after the
        // first one that enlarges it.
        if (cargados_[i].Incre_Extremos(r)) crecio = true;
    }
    return crecio;
}

// The result is the number of elements added, not the size of the list, which may already hold
// others.
int TCjtoCharts::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    const int antes = out.Num_Elem();
    Lista_Mapas(out, referencia_);
    return out.Num_Elem() - antes;
}

// A lone placeholder counts as no children. Otherwise the count comes from orden_ and can exceed
// the number of loaded maps because of the reliefs.
int TCjtoCharts::TieneHijos() const {
    if (orden_.Num_Elem() == 1 && orden_[0].virtual_) return 0;
    return orden_.Num_Elem();
}

TDibIGyMask* TCjtoCharts::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 25;
    fichero.Vacia();
    return nullptr;
}

void TCjtoCharts::Obten_Campos_Props(TCampos& campos) {
    for (TEnumCampo f : {2101, 812, 831, 824, 838, 829, 832}) campos.Anyade(f);
}

bool TCjtoCharts::Campo_Global_Editable(TEnumCampo campo) const {
    return campo == 829 || campo == 832;
}

bool TCjtoCharts::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString&) {
    if (campo == 832) {
        // The conversion to int cuts off decimals, so 6.9 is stored as 6; field 832 reads the same
        // setting back.
        Config_EscribeInt("Mapa", "Maximum_MegaRAM_Cache_Maps_v25", static_cast<int>(valor.valor));
        return true;
    }
    return campo == 829;
}

bool TCjtoCharts::Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento) {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    // A displacement of 0 moves nothing and only asks whether the children can be reordered at
    // all.
    if (desplazamiento == 0) return orden_.Num_Elem() > 1;
    int i = -1;
    for (int k = 0; k < orden_.Num_Elem(); ++k)
        if (orden_.Hay_Elem(k) && static_cast<TElementoGPS*>(orden_.Elem(k)) == hijo) i = k;
    if (i < 0) return false;
    const int destino = i + desplazamiento;
    // A target outside the list is refused, not clamped: in a list of three, moving index 2 by +1
    // would give 3, and the order stays unchanged.
    if (!orden_.Hay_Elem(destino)) return false;
    orden_.Mueve(i, destino);
    return true;
}

void TCjtoCharts::Visible_Modificado() {
    Aplica_Reglas();
}

// Looks for this very object by address, first among the loaded maps and then inside each of them.
bool TCjtoCharts::Busca_Elemento_GPS(const TElementoGPS& e) const {
    for (int i = 0; i < cargados_.Num_Elem(); ++i) {
        if (!cargados_.Hay_Elem(i)) continue;
        if (static_cast<const TElementoGPS*>(cargados_.Elem(i)) == &e) return true;
        if (cargados_[i].Busca_Elemento_GPS(e)) return true;
    }
    return false;
}

// Detaches a map without destroying it, so the caller becomes responsible for it. A relief map is
// known to relieves_ and not to cargados_, which is why that result is kept for the case where the
// map is not loaded.
bool TCjtoCharts::Saca_Hijo(TElementoGPS& hijo) {
    const std::lock_guard<std::recursive_mutex> l(Cerrojo_Cambios_Mapas());
    TMapa* m = dynamic_cast<TMapa*>(&hijo);
    if (!m) return false;
    const bool de_relieves = relieves_ && relieves_->Saca(hijo);
    orden_.Elimina_Ptr(m);
    const int i = Indice_Cargado(m);
    if (i < 0) return de_relieves;
    // Removal by position leaves the object alive, as in Anyade_Mapa when a loaded map has to
    // survive the emptying of the set.
    cargados_.Elimina_Pos(i - cargados_.Base());
    return true;
}

bool TCjtoCharts::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    // This flag gives a menu with a single command, even when there are no maps; the normal menu
    // needs at least one, and otherwise nothing is added.
    if (flags & 0x40) {
        menu.Anyade_Comanda(343);
        return true;
    }
    if (!HayMapas()) return false;
    for (int c : {151, 301, 302, 305, 303, 341}) menu.Anyade_Comanda(c);
    return true;
}
