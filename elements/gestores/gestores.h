// The small elements that exist only to be shown and edited in the data pages: the attachment
// manager (the attachments of one element as editable file-name fields), the sub-field element (the
// sub-fields of one field of an element) and the tile list of a tiled map. The first two are shared
// single instances, re-aimed at an element each time they are asked for; an element's destruction
// clears what is aimed at it.
#pragma once
#include "base/containers/vector_templates.h"
#include "elements/model/elemento_gps.h"
#include "settings/fields/campos.h"

class TContenedor;
class TRectCoord;

// The first field of the attachment manager; one per attachment, at most ten.
constexpr TEnumCampo kCampoAdjunto = 2851;
constexpr int kMaxCamposAdjunto = 10;

class TContenedorManager : public TElementoGPS {
  public:
    TContenedorManager();
    ~TContenedorManager() override;

    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool PropsGotoParentOk() override { return padre != nullptr; }
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo) const override { return editable; }
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool PropiedadDeleteable(TEnumCampo campo) override;
    virtual int Tipo_Gestor() const { return 3; }

    // Aims the shared instance at the place in the owner that holds its container pointer.
    static TContenedorManager* Prepara(TContenedor** lugar, TElementoGPS* propietario, bool editable);
    static void Libera();
    void Olvida(const TElementoGPS* e);

    TContenedor* contenedor = nullptr;
    TContenedor** lugar = nullptr;
    bool editable = false;
};

class TElementoSubCampos : public TElementoGPS {
  public:
    TElementoSubCampos();
    ~TElementoSubCampos() override;

    void Obten_Campos_Props(TCampos& c) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo) override;
    // OK or cancel on a field group steps back to the element that owns the field: its edits are
    // already written there, and the sheet answers for that element.
    bool PropsGotoParentOk() override { return padre != nullptr; }

    static TElementoSubCampos* Get_SubCampos(TElementoGPS* elemento, TEnumCampo campo);
    static void Libera();

    TCampos campos;
    bool sin_magnitud_100 = false;
};

// What a tiled map offers its tile list: its tile names, a tile's rectangle, and the conversion of
// that rectangle into an extent (the maps subsystem implements it).
class IFuenteTiles {
  public:
    virtual ~IFuenteTiles() = default;
    virtual void Nombres_Tiles(VectorP<DString>& nombres) = 0;
    virtual bool Rect_Tile(const char* nombre, TRectCoord& r) = 0;
};

class TManagerTileList;

class TManagerTile : public TElementoGPS {
  public:
    TManagerTile(TManagerTileList* lista, const char* nombre);
    bool Incre_Extremos(TRectCoord& r) override;
    float GetScaleMPixZooms() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    TManagerTileList* lista;
};

class TManagerTileList : public TElementoGPS {
  public:
    TManagerTileList(TElementoGPS* mapa, IFuenteTiles* fuente, float escala);
    void Nom__Elemento(DString& texto) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return 1; }
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;

    IFuenteTiles* fuente;  // not owned
    float escala;
    TElementoGPS* mapa;
    VectorP<TManagerTile> tiles{50, 50, true};
    bool listado = false;
};

// Installs the attachment manager and the sub-field element behind the waypoint's fields (the
// subsystem's start) and deletes both shared instances (its release).
void Gestores_Inicia();
void Gestores_Libera();
