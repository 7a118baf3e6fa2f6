#include "elements/gestores/gestores.h"

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/servicios_elementos.h"
#include "elements/model/vector_comandas.h"
#include "elements/waypoints/servicios_baliza.h"
#include "geodesy/rect_coord.h"

namespace {

TContenedorManager* g_adjuntos = nullptr;
TElementoSubCampos* g_subcampos = nullptr;

// The shared instances forget an element that goes away.
class TAvisoGestores : public TInstanciaApuntada {
  public:
    void Elemento_Destruido(const TElementoGPS* e) override {
        if (g_adjuntos) g_adjuntos->Olvida(e);
        if (g_subcampos && g_subcampos->GetPadre() == e) g_subcampos->SetPadre(nullptr);
    }
};
TAvisoGestores g_aviso;

TElementoGPS* Gestor_Adjuntos_Baliza(TContenedor** lugar, TElementoGPS* propietario, bool editable) {
    return TContenedorManager::Prepara(lugar, propietario, editable);
}

TElementoGPS* Sub_Campos_Baliza(TElementoGPS* elemento, TEnumCampo campo, const TCampos& c) {
    TElementoSubCampos* s = TElementoSubCampos::Get_SubCampos(elemento, campo);
    for (int i = 0; i < c.Num_Elem(); ++i)
        if (c.Hay_Elem(i)) s->campos.Anyade(c.Elem(i)->id);
    return s;
}

constexpr EFlagsContextMenuElemGPS kFlagMenuTile = 2;

}  // namespace

void Gestores_Inicia() {
    Set_Gestor_Adjuntos(Gestor_Adjuntos_Baliza);
    Set_Sub_Campos(Sub_Campos_Baliza);
}

void Gestores_Libera() {
    TContenedorManager::Libera();
    TElementoSubCampos::Libera();
}

// ---- attachment manager ---------------------------------------------------------------------------

TContenedorManager::TContenedorManager() : TElementoGPS(TOG_ContenedorManager, nullptr) {}
TContenedorManager::~TContenedorManager() = default;

TContenedorManager* TContenedorManager::Prepara(TContenedor** l, TElementoGPS* propietario, bool e) {
    if (!g_adjuntos) {
        g_adjuntos = new TContenedorManager();
        Registra_Instancia_Apuntada(&g_aviso);
    }
    g_adjuntos->lugar = l;
    g_adjuntos->contenedor = l ? *l : nullptr;
    g_adjuntos->SetPadre(propietario);
    g_adjuntos->editable = e;
    return g_adjuntos;
}

void TContenedorManager::Libera() {
    // Cleared first: the element's own destruction notice must not reach it half destroyed.
    TContenedorManager* g = g_adjuntos;
    g_adjuntos = nullptr;
    delete g;
    if (!g_subcampos) Desregistra_Instancia_Apuntada(&g_aviso);
}

void TContenedorManager::Olvida(const TElementoGPS* e) {
    if (padre == e || contenedor == e) {
        padre = nullptr;
        contenedor = nullptr;
        lugar = nullptr;
    }
}

void TContenedorManager::Obten_Campos_Props(TCampos& c) {
    int n = contenedor ? contenedor->adjuntos.Num_Elem() : 0;
    if (editable) ++n;
    if (contenedor && n > kMaxCamposAdjunto) n = kMaxCamposAdjunto;
    for (int i = 0; i < n; ++i) c.Anyade(kCampoAdjunto + i);
}

bool TContenedorManager::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    const int i = f - kCampoAdjunto;
    if (!contenedor || i < 0 || !contenedor->adjuntos.Hay_Elem(i)) return true;
    return contenedor->adjuntos.Elem(i)->Retorna_Val_Campo_Global2(kCampoNombre, v, p);
}

bool TContenedorManager::Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString&) {
    const int i = f - kCampoAdjunto;
    if (i < 0) return false;
    if (!contenedor) {
        contenedor = new TContenedor(padre);
        if (lugar) *lugar = contenedor;
    }
    if (!v.texto.IsEmpty()) {
        if (contenedor->adjuntos.Hay_Elem(i))
            contenedor->adjuntos.Elem(i)->nombre = v.texto;
        else
            contenedor->Anyade_Fichero(v.texto.c_str(), nullptr, 0);
    } else if (contenedor->adjuntos.Hay_Elem(i)) {
        contenedor->adjuntos.Elimina(i);
    }
    contenedor->TeModifique(nullptr);
    return true;
}

bool TContenedorManager::PropiedadDeleteable(TEnumCampo f) {
    return contenedor && contenedor->adjuntos.Hay_Elem(f - kCampoAdjunto);
}

// ---- sub-field element ------------------------------------------------------------------------------

TElementoSubCampos::TElementoSubCampos() : TElementoGPS(TOG_SubCampos, nullptr) {}
TElementoSubCampos::~TElementoSubCampos() = default;

TElementoSubCampos* TElementoSubCampos::Get_SubCampos(TElementoGPS* e, TEnumCampo campo) {
    if (!g_subcampos) {
        g_subcampos = new TElementoSubCampos();
        Registra_Instancia_Apuntada(&g_aviso);
    }
    g_subcampos->SetPadre(e);
    DString n;
    Nombre_Campo(campo, n);
    g_subcampos->nombre = n;
    g_subcampos->sin_magnitud_100 = false;
    g_subcampos->campos.Vacia();
    return g_subcampos;
}

void TElementoSubCampos::Libera() {
    // Cleared first, as the attachment manager.
    TElementoSubCampos* g = g_subcampos;
    g_subcampos = nullptr;
    delete g;
    if (!g_adjuntos) Desregistra_Instancia_Apuntada(&g_aviso);
}

void TElementoSubCampos::Obten_Campos_Props(TCampos& c) {
    for (int i = 0; i < campos.Num_Elem(); ++i)
        if (campos.Hay_Elem(i)) c.Anyade(campos.Elem(i)->id);
}

bool TElementoSubCampos::Retorna_Val_Campo_Global2(TEnumCampo f, TValCampo& v, TParamsRetValCampo& p) {
    return padre && padre->Retorna_Val_Campo_Global2(f, v, p);
}

bool TElementoSubCampos::Campo_Global_Editable(TEnumCampo f) const {
    return padre && padre->Campo_Global_Editable(f);
}

bool TElementoSubCampos::Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString& e) {
    return padre && padre->Modifica_Campo_Global2(f, v, e);
}

bool TElementoSubCampos::Get_Lista_Campo(IDCcoord* dc, TEnumCampo f, VectorP<TValCampo>& l) {
    return padre && padre->Get_Lista_Campo(dc, f, l);
}

TEnumTipoMagnitudes TElementoSubCampos::Magnitud_Campo(TEnumCampo f) {
    const TEnumTipoMagnitudes m = ::Magnitud_Campo(f);
    return sin_magnitud_100 && m == 100 ? 0 : m;
}

// ---- tiles ----------------------------------------------------------------------------------------------

TManagerTileList::TManagerTileList(TElementoGPS* m, IFuenteTiles* f, float e)
    : TElementoGPS(TOG_Ninguno, m), fuente(f), escala(e), mapa(m) {}

void TManagerTileList::Nom__Elemento(DString& texto) {
    texto = Texto_Idioma(SECCION_MENU, 173);
}

int TManagerTileList::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) {
    if (!listado && fuente) {
        VectorP<DString> nombres(50, 50, true);
        fuente->Nombres_Tiles(nombres);
        for (int i = 0; i < nombres.Num_Elem(); ++i)
            if (nombres.Hay_Elem(i)) tiles.Inserta(new TManagerTile(this, nombres[i].c_str()));
        listado = true;
    }
    for (int i = 0; i < tiles.Num_Elem(); ++i)
        if (tiles.Hay_Elem(i)) out.Inserta(tiles.Elem(i));
    return out.Num_Elem();
}

TDibIGyMask* TManagerTileList::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 2;
    fichero.Vacia();
    return nullptr;
}

bool TManagerTileList::Busca_Elemento_GPS(const TElementoGPS& e) const {
    if (&e == this) return true;
    for (int i = 0; i < tiles.Num_Elem(); ++i)
        if (tiles.Hay_Elem(i) && tiles.Elem(i) == &e) return true;
    return false;
}

TManagerTile::TManagerTile(TManagerTileList* l, const char* n) : TElementoGPS(TOG_ManagerTile, l), lista(l) {
    nombre = n;
}

bool TManagerTile::Incre_Extremos(TRectCoord& r) {
    TRectCoord t;
    if (!lista || !lista->fuente || !lista->fuente->Rect_Tile(nombre.nom_total(), t)) return false;
    return r.Crece_Incluyendo_Rect(t);
}

float TManagerTile::GetScaleMPixZooms() const {
    return lista ? lista->escala : 0.0f;
}

TDibIGyMask* TManagerTile::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 2;
    fichero.Vacia();
    return nullptr;
}

bool TManagerTile::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS f, int v) {
    if (f & kFlagMenuTile) return true;
    TElementoGPS* mapa = GetPadreTipo(TOG_Mapa);
    if (!mapa) return true;
    mapa->SetMenuPopup(menu, f, v);
    menu.Anyade_Comanda(10);
    // The tile's own commands need the tile flag, which this branch lacks: the sub-menu stays empty.
    auto* propias = new TVectorComandas();
    menu.Anyade_Popup(nombre.nom_fitx_ext(), propias, 0);
    return true;
}
