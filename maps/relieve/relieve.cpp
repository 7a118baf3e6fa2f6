/*
 * Shows an elevation grid as a map element and answers height, coverage and field queries from it.
 * Opening a file frees the previous image and height service, builds a new grid with this element
 * as both parent and map, and keeps it only if the read succeeds. Most queries pass straight to
 * that grid and return a neutral answer while there is none. The viewer reads heights through a
 * small adapter, made on first request and dropped whenever the grid is replaced or emptied.
 */
#include "maps/relieve/relieve.h"

#include <cmath>
#include <cstring>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/bloqueo_elemento.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "settings/units/unidades.h"
#include "viewer/view/alt_server.h"

// The viewer's elevation service over the grid: heights in the grid's own projection.
class TRelieve::TModelo : public TModeloRelieve {
  public:
    explicit TModelo(TRelieve& r) : r_(r) {}
    bool Hay_Datos() override { return r_.dem_ && r_.dem_->BitsLoaded(); }
    // Unlike its neighbours this one dereferences the grid unchecked, so a grid must exist.
    // Modelo_Relieve hands out the adapter only under that condition.
    const TProyeccion& Proyeccion_Modelo() override { return r_.dem_->proyeccion; }
    int Datum_Modelo() override { return r_.dem_ ? r_.dem_->datum : -1; }
    double Resolucion() override { return r_.dem_ ? r_.dem_->Resolucion() : 0.0; }
    int16_t Lee_Altura(const vector2D& p, int nivel, int interpolacion, bool& incompleta) override {
        if (!r_.dem_) return ALTURA_SIN_DATOS;
        // The viewer's kinds: 0 the nearest sample, otherwise bilinear.
        const int tipo = interpolacion == kInterpolacionCercana ? kDemCercano : kDemBilineal;
        // Preset so that the no-data value is returned if the zone read leaves the height
        // unwritten.
        int16_t h = ALTURA_SIN_DATOS;
        // The cache lives for one call and one point, so nothing carries over between calls.
        TCacheMuestrasDem cache;
        r_.dem_->Lee_Alturas_Zona(&p, 1, nivel > 0 ? -1 : -1, tipo, &h, incompleta, &cache);
        return h;
    }

  private:
    // Refers to the element, not to the grid, so each call sees the current dem_. The element owns
    // the adapter and must outlive it.
    TRelieve& r_;
};

namespace {

bool Extension_Relieve(const TStringNomFitx& f) {
    static const char* const kExt[] = {"HDR", "AUX", "PRJ", "GZ", "DAT", "FIL", "TIF", "USGS", "CDEM"};
    for (const char* e : kExt)
        if (f.es_extension(e)) return true;
    return false;
}

}  // namespace

TRelieve::TRelieve(TElementoGPS* padre) : TMapa(padre) {
    tipo = static_cast<TTipoObjetoGPS>(kTipoElementoRelieve);
}

TRelieve::~TRelieve() {
    TThreadBlockElem b(this, true);
    // The image goes before the grid: its cells are coloured with the grid's filter.
    Libera_Imagenes();
    modelo_.reset();
    dem_.reset();
}

TMapa* Crea_Relieve_Mapa(TElementoGPS* padre) {
    return new TRelieve(padre);
}

bool TRelieve::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    return LeeEx(fichero, error, monitor, false, nullptr);
}

bool TRelieve::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
                     const char* opciones) {
    // 3DR is refused with the error text untouched, whereas other unlisted extensions get a
    // message ending in the file name.
    if (fichero.es_extension("3DR")) return false;
    if (!Extension_Relieve(fichero)) {
        error = Texto_Idioma(SECCION_DUVIDAZI, 24);
        error << " " << fichero.nom_fitx_ext();
        return false;
    }
    return Abre_Dem(fichero, error, monitor, solo_cabecera, opciones);
}

// A failed read leaves the element with no grid, since the earlier one is already gone; nombre and
// fichero_imagen change only on success.
bool TRelieve::Abre_Dem(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
                        const char* opciones) {
    Libera_Imagenes();
    modelo_.reset();
    dem_ = std::make_unique<Tdem>(this, this);
    if (!dem_->LeeEx(fichero, error, monitor, solo_cabecera, opciones)) {
        dem_.reset();
        return false;
    }
    nombre = fichero;
    fichero_imagen = fichero;
    return true;
}

// The status value is discarded here; con_estado only decides whether Altura_Coord gets a place to
// write it.
float TRelieve::Altura(const TPuntoCoord& c, float defecto, bool con_estado) {
    if (!dem_) return defecto;
    int estado = 0;
    return dem_->Altura_Coord(c, kDemBilineal, defecto, con_estado ? &estado : nullptr);
}

bool TRelieve::Cubre(const TPuntoCoord& c, bool una_celda, bool con_datos) {
    return dem_ && dem_->Cubre_Coord(c, una_celda, con_datos);
}

bool TRelieve::Rango_Alturas(const TRectCoord& r, float& minimo, float& maximo) {
    return dem_ && dem_->Rango_Alturas(r, minimo, maximo);
}

// The pointer stays owned by the element and dies with the next Abre_Dem, Vacia or destruction, so
// callers must not keep it across those.
TModeloRelieve* TRelieve::Modelo_Relieve() {
    if (!dem_) return nullptr;
    if (!modelo_) modelo_ = std::make_unique<TModelo>(*this);
    return modelo_.get();
}

void TRelieve::Hint_Elemento(DString& texto, int64_t, TPuntoCoord* p, int64_t) {
    texto = "";
    if (!dem_ || !p) return;
    const float h = Altura(*p, -99999.0f);
    // The default of -99999 falls under this limit, so a point without height gives an empty hint.
    // The negated test also rejects NaN.
    if (!(h > -9999.0f)) return;
    const TUnidades* u = Unidades();
    const double v = u ? u->Convierte_a_Usuario(h, kMagAltura) : h;
    // The cast drops the fraction: 812.7 is shown as 812, and -0.6 as 0.
    texto << static_cast<int>(v) << " " << (u ? u->Nombre_Unidad_Mag(kMagAltura) : "m");
}

void TRelieve::Nom__Elemento(DString& texto) {
    const std::string n = nombre.nom_fitx_ext();
    const size_t barra = n.rfind('|');
    // Keeps what follows the last bar: "pack|north.hdr" gives "north.hdr". A bar at position 0, or
    // none, leaves the full name.
    texto = (barra != std::string::npos && barra > 0) ? n.substr(barra + 1).c_str() : n.c_str();
}

void TRelieve::Vacia() {
    Libera_Imagenes();
    modelo_.reset();
    dem_.reset();
    nombre = TStringNomFitx();
    TeGuarde();
}

// HDR and CDEM names are kept as they are; another one, such as "north.tif", is proposed with the
// extension HDR.
TStringNomFitx TRelieve::Get_Nom_Guardar_Como() {
    if (!dem_ || nombre.es_extension("HDR") || nombre.es_extension("CDEM")) return nombre;
    TStringNomFitx f = nombre;
    f.Cambia_Ext("HDR");
    return f;
}

void TRelieve::Cambia_Datums_Todo(int de, int a) {
    // Only the extent is converted; the grid's own datum and projection, which the height adapter
    // reports, stay as read.
    if (dem_) dem_->rectangulo.Cambia_Datum(de, a);
}

bool TRelieve::Incre_Extremos(TRectCoord& r) {
    // Without a valid extent r is left untouched, so the caller's bounds are not spoiled.
    if (!dem_ || !dem_->rectangulo.valido) return false;
    r.Crece_Incluyendo_Rect(dem_->rectangulo);
    return true;
}

bool TRelieve::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    valor.texto = "";
    valor.valor = 0;
    try {
        // Answered from the name alone, ahead of the grid check, because Obten_Campos_Props offers
        // this field even with no grid.
        if (campo == 1601) {
            valor.SetString(nombre.nom_fitx_ext());
            Prepara_String_Campo(campo, valor, p);
            return true;
        }
        if (!dem_) {
            valor.texto = "Internal Error";
            return false;
        }
        return dem_->Retorna_Val_Campo_Global2(campo, valor, p);
    } catch (...) {
        valor.texto = "Undef. error in TRelieve::Retorna_Val_Campo_Global2";
        return false;
    }
}

TDibIGyMask* TRelieve::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 1;
    fichero.Vacia();
    return nullptr;
}

void TRelieve::Obten_Campos_Props(TCampos& campos) {
    if (dem_)
        dem_->Obten_Campos_Props(campos);
    else
        campos.Anyade(1601);
}

bool TRelieve::Contiene_Punto(const TPuntoCoord& p, float) {
    return Cubre(p, false, false);
}

bool TRelieve::NombreElemNatural() const {
    return !nombre.es_extension("TXT");
}

bool TRelieve::RequierePreguntarProy(const TStringNomFitx& fichero) const {
    return fichero.es_extension("TXT");
}

bool TRelieve::Modificado() const {
    return TElementoGPS::Modificado() || (dem_ && dem_->Modificado());
}

bool TRelieve::Lee_Contenido(DString& error, TMonitorProc* monitor, const char*, int) {
    if (!dem_) return false;
    // "/nofilter" opens the samples without the coloured map, which the next step creates anyway;
    // samples already loaded are not reopened.
    if (!dem_->BitsLoaded() && !dem_->OpenBits(error, monitor, "/nofilter")) return false;
    dem_->Crea_Mapa_Color(true, monitor);
    return true;
}

// Bit 0x80 suppresses the menu and wins over 0x40, which gives a short fixed one. Otherwise 0x4
// removes 652, 0x2 adds 123, and either removes the submenu: flags 0x2 yield 653, 650, 10, 652,
// 123, 10.
bool TRelieve::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    if (flags & 0x80) return false;
    if (flags & 0x40) {
        menu.Anyade_Comanda(343);
        menu.Anyade_Comanda(354);
        menu.Anyade_Comanda(157);
        return true;
    }
    menu.Anyade_Comanda(653);
    menu.Anyade_Comanda(650);
    menu.Anyade_Comanda(10);
    if (!(flags & 0x4)) menu.Anyade_Comanda(652);
    if (flags & 0x2) menu.Anyade_Comanda(123);
    menu.Anyade_Comanda(10);
    if (!(flags & 0x4) && !(flags & 0x2)) {
        auto* sub = new TVectorComandas();
        sub->Anyade_Comanda(358);
        sub->Anyade_Comanda(357);
        menu.Anyade_Popup(Texto_Idioma(SECCION_DUVIDAZI, 91).c_str(), sub, 0);
    }
    return true;
}
