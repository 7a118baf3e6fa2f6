// The collections of open routes and tracks, and the intake of downloaded tracks.
#include <cstring>

#include "base/dates/temps.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/colecciones/colecciones.h"
#include "elements/model/vector_comandas.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// While this bit is set, the menu methods below add nothing and return false.
constexpr EFlagsContextMenuElemGPS kFlagSinComandas = 8;
// The pause between two points of a downloaded track that splits it.
constexpr double kPausaSeparacion = 600.0;
// Upper bound for the number tried in a generated file name.
constexpr int kMaxNumeroNombre = 98;

// Null parameters or tipo -1 ask for everything; otherwise the collection answers only for its
// listed kinds.
bool Pide_Tipo(const TObtenHijosParams* p, std::initializer_list<int> tipos) {
    if (!p || p->tipo == -1) return true;
    for (int t : tipos)
        if (p->tipo == t) return true;
    return false;
}

// Shared name search for routes and tracks: index of the first match, or -1. Empty slots are
// skipped.
template <class T>
int Busca_En(const VectorP<T>& v, const char* n) {
    for (int i = 0; i < v.Num_Elem(); ++i)
        if (v.Hay_Elem(i) && Dstrcmpi(v.Elem(i)->nombre.nom_total(), n) == 0) return i;
    return -1;
}

bool Ajuste(const char* seccion, const char* clave, bool defecto) {
    return Config_LeeBool(seccion, clave, defecto);
}

// Tells whether splitting is worthwhile. A point marked tramo already begins a section, so the gap
// before it does not count; a gap of exactly 600 is not yet a pause.
bool Tiene_Pausa(const TVolGPS& t) {
    const int n = t.Puntos.Num_Elem();
    for (int i = 1; i < n - 2; ++i) {
        if (!t.Puntos.Existe(i) || !t.Puntos.Existe(i - 1) || t.Puntos[i].tramo) continue;
        if (t.Puntos[i].tiempo - t.Puntos[i - 1].tiempo > kPausaSeparacion) return true;
    }
    return false;
}

}  // namespace

// ---- routes ----------------------------------------------------------------------------------------

TVecRutas::TVecRutas(TElementoGPS* padre) : TElementoGPS(TOG_CjtoRutas, padre), manager(this) {
    nombre = "Rutas";
}

TVecRutas::~TVecRutas() {
    rutas.Vacia();
}

void TVecRutas::Vacia() {
    rutas.Vacia();
}

bool TVecRutas::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo&) {
    if (f != 2706) return false;
    v.SetInteger(static_cast<int>(MemoriaUsada()));
    v.texto = "";
    v.texto << static_cast<int>(MemoriaUsada());
    return false;
}

int TVecRutas::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (!Pide_Tipo(params, {1, 3})) return 0;
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i)) out.Inserta(rutas.Elem(i));
    // The recorded routes are added only when the request sets no flags.
    if (!params || params->flags == 0) manager.ObtenHijos_Adv(out, nullptr);
    return out.Num_Elem();
}

TDibIGyMask* TVecRutas::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 30;
    fichero.Vacia();
    return nullptr;
}

bool TVecRutas::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i) && rutas.Elem(i)->Busca_Elemento_GPS(e)) return true;
    return const_cast<TManagerFilesRtes&>(manager).Busca_Elemento_GPS(e);
}

bool TVecRutas::Aceptas_Drag(TElementoGPS& e, bool flag) {
    // A waypoint can be dropped while at most one route is open; a track needs the flag.
    if (e.Tipo_Obj() == TOG_Baliza) return rutas.Num_Elem() <= 1;
    return e.Tipo_Obj() == TOG_Track && flag;
}

// The route is taken out of the list but not destroyed, so whoever detaches it becomes responsible
// for it.
bool TVecRutas::Saca_Hijo(TElementoGPS& hijo) {
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i) && rutas.Elem(i) == &hijo) {
            rutas.Elimina_Pos(i);
            return true;
        }
    return false;
}

bool TVecRutas::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS f, int) {
    if (f & kFlagSinComandas) return false;
    menu.Anyade_Comanda(803);
    menu.Anyade_Comanda(151);
    return true;
}

unsigned int TVecRutas::MemoriaUsada() {
    unsigned int m = 0;
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i)) m += rutas.Elem(i)->MemoriaUsada();
    return m;
}

// With pos -1 the route goes to the end.
void TVecRutas::Anyade_Ruta(TRuta* r, int pos) {
    rutas.Inserta(r, pos);
}

int TVecRutas::Busca_Nombre(const char* n) const {
    return Busca_En(rutas, n);
}

TRuta* TVecRutas::Busca_Ruta_OnRoad() {
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i) && rutas.Elem(i)->Tiene_Camino()) return rutas.Elem(i);
    return nullptr;
}

// Returns the route that carries the itinerary name, creating and inserting it on first use, so
// the result is not null and belongs to this collection.
TRuta* TVecRutas::Obten_Itinerario() {
    for (int i = 0; i < rutas.Num_Elem(); ++i)
        if (rutas.Hay_Elem(i) && rutas.Elem(i)->nombre.d_str() == nombre_itinerario) return rutas.Elem(i);
    auto* r = new TRuta(this);
    r->nombre = nombre_itinerario;
    rutas.Inserta(r);
    return r;
}

// Moves the symbols of routes with a road path between the day and night icon archives, according
// to the night vision setting.
void TVecRutas::Actualiza_Iconos_DiaNoche() {
    const bool noche = (Config() ? Config()->Vision_Nocturna.GetValor() : Config_LeeInt("Windows", "Vision_Nocturna", 0)) != 0;
    const char* de = noche ? "navigation.zip" : "navigation_night.zip";
    const char* a = noche ? "navigation_night.zip" : "navigation.zip";
    for (int i = 0; i < rutas.Num_Elem(); ++i) {
        TRuta* r = rutas.Hay_Elem(i) ? rutas.Elem(i) : nullptr;
        if (!r || !r->Tiene_Camino()) continue;
        for (int k = 0; k < r->Num_Balizas(); ++k) {
            TBaliza* b = r->GetBaliza(k);
            DString t2(b->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str());
            DString t3(b->GetSubString(TBaliza::TEXTO_ICONO2).c_str());
            // "navigation.zip" is no part of "navigation_night.zip", so each name changes once.
            const bool cambia = t2.Sustituye(de, a, false) > 0;
            t3.Sustituye(de, a, false);
            // The first text decides: if it does not name the old archive, neither text is written
            // back and the waypoint keeps its icon.
            if (!cambia) continue;
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, t2.c_str());
            b->SetSubString(TBaliza::TEXTO_ICONO2, t3.c_str());
            // The cached icon and the mark of an earlier failed load both belong to the old
            // archive; clearing them lets the icon be looked up again.
            b->icono = nullptr;
            b->atributos &= ~TBaliza::bitIconoFallido;
        }
    }
}

// ---- tracks ----------------------------------------------------------------------------------------

TCjtoVuelos::TCjtoVuelos(TElementoGPS* padre) : TElementoGPS(TOG_CjtoTracks, padre) {}

TCjtoVuelos::~TCjtoVuelos() {
    vuelos.Vacia();
}

void TCjtoVuelos::Vacia() {
    vuelos.Vacia();
}

void TCjtoVuelos::Anyade_Vuelo(TVolGPS* v, int pos) {
    // The track is given its new parent before it enters the list.
    v->SetPadre(this);
    vuelos.Inserta(v, pos);
}

int TCjtoVuelos::Busca_Nombre(const char* n) const {
    return Busca_En(vuelos, n);
}

namespace {
DString Carpeta_Tracks_Grabados() {
    DString t = Config() ? Config()->Recorded_Tracks3.Valor() : Config_LeeString("Directorios", "Recorded_Tracks3", "");
    // An empty setting or "." means the data folder.
    if (t.IsEmpty() || t == ".") t = Config() ? Config()->Dir_Datos(0) : Config_LeeString("Directorios", "Data", "");
    return t;
}
}  // namespace

// The base class gets no parent; the element passed in is kept as hub. The manager becomes the
// root node "Recorded" over the folder of recorded tracks.
TVecVuelos::TVecVuelos(TElementoGPS* h) : TCjtoVuelos(nullptr), manager(this, TOG_Track), hub(h) {
    nombre = "Tracks";
    manager.tipo = TManagerFiles::kRaiz;
    manager.etiqueta = "Recorded";
    manager.nombre = Carpeta_Tracks_Grabados();
}

TVecVuelos::~TVecVuelos() = default;

// Totals over the open tracks: their number, their points, the sum of a field, or memory used. For
// an unknown field it returns false and leaves v untouched.
bool TVecVuelos::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    double suma = 0;
    switch (f) {
        case 1901: suma = vuelos.Num_Elem(); break;
        case 1902:
            for (int i = 0; i < vuelos.Num_Elem(); ++i)
                if (TVolGPS* t = Vuelo(i)) suma += t->Puntos.Num_Elem();
            break;
        case 124:
        case 153:
        case 186:
            for (int i = 0; i < vuelos.Num_Elem(); ++i) {
                TVolGPS* t = Vuelo(i);
                TValCampo u;
                TParamsRetValCampo q;
                // Unconverted values are added up, and the conversion for display is applied once
                // to the total by Prepara_String_Campo.
                q.SinConvertir = true;
                if (t) {
                    t->Retorna_Val_Campo_Global2(f, u, q);
                    suma += u.valor;
                }
            }
            break;
        case 2706:
            for (int i = 0; i < vuelos.Num_Elem(); ++i)
                if (TVolGPS* t = Vuelo(i)) suma += t->MemoriaUsada();
            break;
        default: return false;
    }
    v.SetDouble(suma);
    Prepara_String_Campo(f, v, p);
    return true;
}

int TVecVuelos::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    if (!Pide_Tipo(params, {0})) return 0;
    // Flag bit 1 of the request hides the active logs.
    const bool sin_activos = params && (params->flags & 1);
    for (int i = 0; i < vuelos.Num_Elem(); ++i) {
        TVolGPS* t = Vuelo(i);
        // Tracks that are not Visible_Modificable are left out of the list in any case.
        if (!t || !t->Visible_Modificable() || (sin_activos && t->Es_Active_Log)) continue;
        out.Inserta(t);
    }
    if (!params || params->flags == 0) manager.ObtenHijos_Adv(out, nullptr);
    return out.Num_Elem();
}

TDibIGyMask* TVecVuelos::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 28;
    fichero.Vacia();
    return nullptr;
}

void TVecVuelos::Obten_Campos_Props(TCampos& c) {
    for (TEnumCampo f : {1901, 1902, 153, 124}) c.Anyade(f);
}

bool TVecVuelos::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < vuelos.Num_Elem(); ++i)
        if (TVolGPS* t = Vuelo(i); t && t->Busca_Elemento_GPS(e)) return true;
    return const_cast<TManagerFilesMain&>(manager).Busca_Elemento_GPS(e);
}

bool TVecVuelos::Aceptas_Drag(TElementoGPS& e, bool flag) {
    const int t = e.Tipo_Obj();
    if (t == TOG_Track || t == TOG_Ruta) return true;
    // Tracks and routes are accepted at once; these other kinds only with the flag.
    return flag && (t == TOG_Capa || t == TOG_Tipo17 || t == TOG_Tipo41);
}

bool TVecVuelos::Saca_Hijo(TElementoGPS& hijo) {
    for (int i = 0; i < vuelos.Num_Elem(); ++i)
        if (Vuelo(i) == &hijo) {
            vuelos.Elimina_Pos(i);
            return true;
        }
    return false;
}

bool TVecVuelos::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS f, int) {
    if (f & kFlagSinComandas) return false;
    menu.Anyade_Comanda(151);
    return true;
}

// The track with the latest start. Those without points, without a start time or without times are
// ignored; on equal starts the earlier one in the list stays. Null if none qualifies.
TVolGPS* TVecVuelos::Vuelo_Mas_Reciente() {
    TVolGPS* mejor = nullptr;
    double inicio = 0;
    for (int i = 0; i < vuelos.Num_Elem(); ++i) {
        TVolGPS* t = Vuelo(i);
        if (!t || t->Puntos.Num_Elem() == 0) continue;
        TTempsUTC ti;
        t->Tiempo_Inicio(ti);
        if (ti.Es_Nulo() || t->Sin_Tiempos()) continue;
        if (!mejor || ti.Segundos1970() > inicio) {
            mejor = t;
            inicio = ti.Segundos1970();
        }
    }
    return mejor;
}

void TVecVuelos::Elimina_Logs_Activos() {
    // Backwards, because a removal moves the later entries down by one.
    for (int i = vuelos.Num_Elem() - 1; i >= 0; --i)
        if (TVolGPS* t = Vuelo(i); t && t->Es_Active_Log) vuelos.Elimina(i);
}

// Takes over downloaded tracks: filter, split at pauses, name, trim, then add. The tracks pass
// from nuevos to trabajo and finally to vuelos, and nuevos is left empty on each path.
void TVecVuelos::Anyade_Vuelos_Nuevos(bool mantener, VectorP<TVolGPS>& nuevos, DString& nota) {
    nota = "";
    for (int i = nuevos.Num_Elem() - 1; i >= 0; --i) {
        TVolGPS* t = nuevos.Hay_Elem(i) ? nuevos.Elem(i) : nullptr;
        // With mantener false all the tracks are discarded, and the method ends just below. What
        // survives is non-null, so later loops use the elements without a test.
        if (!t || t->Puntos.Num_Elem() == 0 || !mantener) nuevos.Elimina(i);
    }
    if (nuevos.Num_Elem() == 0) {
        nuevos.Vacia();
        return;
    }
    bool sin_tiempos = false, pausa = false;
    for (int i = 0; i < nuevos.Num_Elem(); ++i) {
        TVolGPS* t = nuevos.Elem(i);
        if (t->Sin_Tiempos()) sin_tiempos = true;
        t->Recibiendo = 0;
        // A track that already knows its time difference keeps it; the others take the current
        // one.
        if (!t->Tiene_Diferencia_Horaria) t->Set_Diferencia_Horaria(Get_Diferencia_Horaria());
        t->Set_Flag(bNuevo, true);
        if (Tiene_Pausa(*t)) pausa = true;
    }
    if (sin_tiempos) nota << Texto_Idioma("Vuelos", 224);
    // Owns the tracks while they are being worked on, so those removed along the way are destroyed
    // with their entry.
    VectorP<TVolGPS> trabajo(10, 10, true);
    // One track with a pause is enough to send all the tracks through the split, provided the
    // setting allows it.
    const bool separa = pausa && Ajuste("Com", "Separate_Downloaded_Tracks", true);
    for (int i = nuevos.Num_Elem() - 1; i >= 0; --i) {
        TVolGPS* t = nuevos.Elem(i);
        if (separa) {
            // This list does not own the parts, because trabajo takes them over.
            VectorP<TVolGPS> partes(4, 4, false);
            t->Divide_En_Tracks(0, partes, 0);
            // Both loops run backwards and insert at the front, which keeps the order: from A and
            // B, with B split in two, B2, B1 and A go in, giving A, B1, B2.
            for (int k = partes.Num_Elem() - 1; k >= 0; --k) trabajo.Inserta(partes.Elem(k), 0);
            nuevos.Elimina(i);
        } else {
            trabajo.Inserta(t, 0);
            // Elimina_Pos only drops the entry, as trabajo now owns this track. In the branch
            // above, Elimina destroys the original that the parts replace.
            nuevos.Elimina_Pos(i);
        }
    }
    nuevos.Vacia();
    const DString datos = Config() ? Config()->Dir_Datos(0) : Config_LeeString("Directorios", "Data", "");
    TTempsUTC anterior;
    for (int i = 0; i < trabajo.Num_Elem(); ++i) {
        TVolGPS* t = trabajo.Elem(i);
        TTempsUTC inicio;
        t->Tiempo_Inicio(inicio);
        // A track starting on the same day as the previous one begins at 2, since 1 would normally
        // clash. With three tracks on one day, the third also starts at 2, finds it taken by the
        // second and gets 3.
        int numero = i > 0 && !inicio.Es_Nulo() && !anterior.Es_Nulo() && inicio.Mismo_Dia(anterior) ? 2 : 1;
        anterior = inicio;
        for (;; ++numero) {
            t->Genera_Nombre_Fichero(numero);
            // Ends the search: number 98 is kept without testing the name.
            if (numero >= kMaxNumeroNombre) break;
            TStringNomFitx completo(t->nombre);
            if (!completo.Path_Absoluto()) completo.Set_Path_y_Fitx(datos.c_str(), t->nombre.nom_total());
            // A name is taken if an open track has it in short or full form, if the file exists on
            // disk, or if an earlier track of this batch already received it.
            bool tomado = Busca_Nombre(t->nombre.nom_total()) >= 0 || Busca_Nombre(completo.nom_total()) >= 0 ||
                          TFitxUtils::Existe_Fichero(completo);
            for (int k = 0; k < i && !tomado; ++k)
                tomado = Dstrcmpi(trabajo.Elem(k)->nombre.nom_total(), t->nombre.nom_total()) == 0;
            if (!tomado) break;
        }
    }
    // Stationary ends: "Com"/"Trim_Downloaded_Tracks" decides, whatever the other branches found.
    bool recorta = false;
    for (int i = 0; i < trabajo.Num_Elem() && !recorta; ++i)
        recorta = trabajo.Elem(i)->Hay_Parado() && !trabajo.Elem(i)->Tiene_Firma();
    // One stationary, unsigned track triggers the step, which then trims all unsigned ones. Signed
    // tracks are left alone, as changing their points would no longer match the signature.
    if (recorta && Ajuste("Com", "Trim_Downloaded_Tracks", true))
        for (int i = 0; i < trabajo.Num_Elem(); ++i)
            if (!trabajo.Elem(i)->Tiene_Firma()) trabajo.Elem(i)->Recorta_Parado(false);
    // Trimming or splitting can leave a track with fewer than two points, which is dropped. Names
    // are already given by then, so the numbers of one day may have a gap.
    for (int i = trabajo.Num_Elem() - 1; i >= 0; --i)
        if (trabajo.Elem(i)->Puntos.Num_Elem() < 2) trabajo.Elimina(i);
    for (int i = 0; i < trabajo.Num_Elem(); ++i) {
        TVolGPS* t = trabajo.Elem(i);
        // Started only now, when this method changes the points no further; an existing G record
        // is kept.
        if (t->Registro_G.IsEmpty()) t->Inicia_Firma_IGC();
        Anyade_Vuelo(t, -1);
    }
    // The tracks now belong to vuelos, so trabajo must give up ownership before it is emptied, or
    // they would be destroyed here.
    trabajo.SetPropietario(false);
    trabajo.Vacia();
}
