// TElementoGPS: the base of every object the engine shows in its data tree, draws, reads, writes or
// edits through field pages. It carries a small header (name, type, block counters, flags, parent),
// a fixed table of 107 virtual operations with a default for each, and the tree protocol: the
// parent pointer, modification and save propagation, read-only inheritance, sibling navigation,
// naming and sorting. The field operations are in elemento_campos.cpp.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/model/flags_elemento.h"
#include "elements/model/tipo_objeto.h"
#include "settings/fields/campos.h"

class IDC;
class IDCcoord;  // the map drawing context of the viewer
class TAltServer;
class TCampos;
class TColorIG;
class TContenedor;
class TDibIGyMask;
class TDifTemps;
class TElementoGPS;
class TFicheroStreamElementoGPS;
class TMonitorProc;
struct TParamsRetValCampo;
struct TParamsSubTDib;
class TProyeccion;
class TPuntoCoord;
class TRectCoord;
class TRectCoordProy;
class TTElementoGPS_Sels;
class TThreadBlockElem;
class TValCampo;
class TVectorComandas;
struct TPointIG;
struct TRectIG;
struct vector2D;

// What a change tells its ancestors; the base does not read it.
struct TeModifiqueParam {
    int motivo = 0;
    TElementoGPS* origen = nullptr;
};

// Where Inserta_Hijo puts a child: index -1 is the end.
struct TPosInsertaHijo {
    int indice = -1;
    int modo = 0;
    TElementoGPS* referencia = nullptr;
};

// Options of ObtenHijos_Adv; none means every child.
struct TObtenHijosParams {
    int flags = 0;
    int tipo = -1;
};

// Option bits of the context menus.
using EFlagsContextMenuElemGPS = uint32_t;

class TElementoGPS {
  public:
    TElementoGPS(int tipo, TElementoGPS* padre);
    TElementoGPS(const TElementoGPS& o);
    TElementoGPS& operator=(const TElementoGPS& o);

    // The virtual operations in table order; the comment before each gives its slot, counted
    // from 0.
    /*   0 */ virtual ~TElementoGPS();
    /*   1 */ virtual TElementoGPS* GetPersistentElem();
    /*   2 */ virtual bool IsFile() const;
    /*   3 */ virtual bool PermisoBorrarArchivo();
    /*   4 */ virtual void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels);
    /*   5 */ virtual void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b);
    /*   6 */ virtual void Nom__Elemento(DString& texto);
    /*   7 */ virtual TContenedor* GetContenedor(int i);
    /*   8 */ virtual bool CreateContenedor();
    /*   9 */ virtual void Vacia();
    /*  10 */ virtual bool GravateI(DString& error, TMonitorProc* monitor);
    /*  11 */ virtual bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                                       const char* opciones);
    /*  12 */ virtual bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    /*  13 */ virtual bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                                 bool flag, const char* opciones);
    /*  14 */ virtual bool Asocia_Icono(const TDibIGyMask& icono, int64_t v, const TPuntoCoord& p);
    /*  15 */ virtual bool LeeStream(TFicheroStreamElementoGPS& s);
    /*  16 */ virtual bool Es_Vacio() const;
    /*  17 */ virtual bool Valida(DString& error);
    /*  18 */ virtual TStringNomFitx Get_Nom_Guardar_Como();
    /*  19 */ virtual void Cambia_Datums_Todo(int de, int a);
    /*  20 */ virtual bool Retorna_Val_Campo_Global1(TEnumCampo campo, TValCampo& valor, bool sin_convertir,
                                                     bool con_unidad);
    /*  21 */ virtual bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor,
                                                     TParamsRetValCampo& p);
    /*  22 */ virtual bool Retorna_Val_Campo_Punto(TEnumCampo campo, int punto, TValCampo& valor,
                                                   TParamsRetValCampo& p);
    /*  23 */ virtual TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo campo);
    /*  24 */ virtual bool PropsGotoParentOk();
    /*  25 */ virtual bool Incre_Extremos(TRectCoord& r);
    /*  26 */ virtual bool Incre_Extremos2(TRectCoordProy& r);
    /*  27 */ virtual float GetScaleMPixZooms() const;
    /*  28 */ virtual int Indice_Subobjeto(const TElementoGPS* e) const;
    /*  29 */ virtual TElementoGPS* GetSubObjeto(int i);
    /*  30 */ virtual bool Clonate(TTipoObjetoGPS tipo, void* destino) const;
    /*  31 */ virtual int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params);
    /*  32 */ virtual TElementoGPS* ObtenHijoSelect();
    /*  33 */ virtual int TieneHijos() const;
    /*  34 */ virtual TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero);
    /*  35 */ virtual bool NombreElemNatural() const;
    /*  36 */ virtual bool RequierePreguntarProy(const TStringNomFitx& fichero) const;
    /*  37 */ virtual void Obten_Campos_Props(TCampos& campos);
    /*  38 */ virtual void Obten_Campos_Listas(TCampos& campos);
    /*  39 */ virtual bool Campo_Global_Editable(TEnumCampo campo) const;
    /*  40 */ virtual bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error);
    /*  41 */ virtual int Tipo_Firma() const;
    /*  42 */ virtual bool Cancela_Firma(int modo);
    /*  43 */ virtual bool Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento);
    /*  44 */ virtual bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista);
    /*  45 */ virtual bool Hay_Lista_Campo(TEnumCampo campo);
    /*  46 */ virtual TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo campo);
    /*  47 */ virtual int GetComandaCampo(TEnumCampo campo, DString& texto);
    /*  48 */ virtual bool Mantiene_Archivos_Abiertos(const TStringNomFitx& fichero) const;
    /*  49 */ virtual bool HideElement();
    /*  50 */ virtual bool Visible_Modificable();
    /*  51 */ virtual void Visible_Modificado();
    /*  52 */ virtual void Modifica_Visible(bool visible);
    /*  53 */ virtual bool IsVisible();
    /*  54 */ virtual bool Load_Modificable();
    /*  55 */ virtual bool Load();
    /*  56 */ virtual bool UnLoad();
    /*  57 */ virtual void Set_Default_New_Name();
    /*  58 */ virtual bool Busca_Elemento_GPS(const TElementoGPS& e) const;
    /*  59 */ virtual bool SaveElement(TElementoGPS* e);
    /*  60 */ virtual bool DeleteElement(TElementoGPS* e, int modo);
    /*  61 */ virtual TElementoGPS* LoadElement(TStringNomFitx& fichero);
    /*  62 */ virtual TElementoGPS* Busca_Elemento_GPS_nom(const TStringNomFitx& fichero);
    /*  63 */ virtual void TeModifique(TeModifiqueParam* param);
    /*  64 */ virtual bool Modificado() const;
    /*  65 */ virtual void TeGuarde();
    /*  66 */ virtual void Deselecciona();
    /*  67 */ virtual int Dragable(int a, int b) const;
    /*  68 */ virtual bool Aceptas_Drag(TElementoGPS& e, bool flag);
    /*  69 */ virtual void Desplaza_a(TPuntoCoord& p, int modo);
    /*  70 */ virtual bool Color_Campo_en_Lista(TEnumCampo campo, TColorIG& fondo, TColorIG& texto);
    /*  71 */ virtual void Pinta_Drag(IDCcoord& dc, const TPointIG& p, int a, int b);
    /*  72 */ virtual bool Click_Edit(TPuntoCoord& p, int64_t& v, TElementoGPS* e, DString& texto,
                                      unsigned short k);
    /*  73 */ virtual bool Inserta_Hijo(TElementoGPS& hijo, TPosInsertaHijo posicion, DString& error);
    /*  74 */ virtual bool Saca_Hijo(TElementoGPS& hijo);
    /*  75 */ virtual TElementoGPS* CreaElementoToCopy(const char* texto);
    /*  76 */ virtual bool Elimina_SubObjeto(int i);
    /*  77 */ virtual TTipoObjetoGPS Tipo_Obj_Hijo();
    /*  78 */ virtual int PuedeCopiarCortarPegarBorrar();
    /*  79 */ virtual bool PuedePredeterminar() const;
    /*  80 */ virtual void Predeterminar();
    /*  81 */ virtual bool LeeImagen(bool flag, DString& error, TMonitorProc* monitor, const char* opciones);
    /*  82 */ virtual bool GetProyeccion(TProyeccion& p);
    /*  83 */ virtual TPuntoCoord* CoordPtr(int i);
    /*  84 */ virtual float Rumbo(int i);
    /*  85 */ virtual bool GetCoordsView(int i, TPuntoCoord& p, float& a, bool& b, float& c, int& d, int e,
                                         float& f);
    /*  86 */ virtual void SetViewedPos(const TPuntoCoord& p);
    /*  87 */ virtual bool GetCoordProximityCenter(TPuntoCoord& p);
    /*  88 */ virtual bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v);
    /*  89 */ virtual bool Desplaza_Todo(const vector2D& v, float a, float b, const TDifTemps& t);
    /*  90 */ virtual bool GravaStream(TFicheroStreamElementoGPS& s);
    /*  91 */ virtual int BuscaPosHijo(const TElementoGPS* e) const;
    /*  92 */ virtual DString GetPathIcons();
    /*  93 */ virtual bool PintaPropiedad(IDC& dc, const TRectIG& rect, TColorIG& fondo, TColorIG& texto,
                                          TEnumCampo campo, TValCampo* valor, bool con_texto);
    /*  94 */ virtual bool HayPintaPropiedad(TEnumCampo campo);
    /*  95 */ virtual bool PropiedadDeleteable(TEnumCampo campo);
    /*  96 */ virtual bool BitsLoaded();
    /*  97 */ virtual bool OpenBits(DString& error, TMonitorProc* monitor, const char* opciones);
    /*  98 */ virtual void CloseBits();
    /*  99 */ virtual void ApoyaSuelo(TAltServer& alt, int* n);
    /* 100 */ virtual bool Siguientes_Info(DString& texto, bool& anterior, bool& siguiente);
    /* 101 */ virtual const char* StrForComparations() const;
    /* 102 */ virtual bool Localiza_SubObjeto(const TPointIG& p, IDCcoord& dc, int& i);
    /* 103 */ virtual bool IsActiveElem(const TElementoGPS& e) const;
    /* 104 */ virtual bool GetTitulo(DString& texto);
    /* 105 */ virtual unsigned int MemoriaUsada();
    /* 106 */ virtual void Modifica_Campo_Global(TEnumCampo campo, int i, const char* texto, double v);

    // ---- the header ----------------------------------------------------------------------------
    TTipoObjetoGPS Tipo_Obj() const { return tipo; }
    TElementoGPS* GetPadre() { return padre; }
    const TElementoGPS* GetPadre() const { return padre; }
    // The caller keeps the parent's child list in step.
    void SetPadre(TElementoGPS* p) { padre = p; }
    // The block counters, read under the block lock that their writers hold (bloqueo_elemento.cpp).
    bool Blockeado() const;
    bool IsLoadChecked() const { return (flags & bVisible) != 0; }
    uint8_t Bloqueos_Escritura() const;
    uint8_t Bloqueos_Lectura() const;
    uint32_t Flags() const { return flags; }
    bool Flag(uint32_t bit) const { return (flags & bit) != 0; }
    void Set_Flag(uint32_t bit, bool valor) { flags = valor ? (flags | bit) : (flags & ~bit); }

    // ---- the tree protocol ---------------------------------------------------------------------
    bool EsSoloLectura() const;
    TElementoGPS* GetMain();
    TElementoGPS* GetPadreTipo(TTipoObjetoGPS t);
    // Into another parent; when the new parent refuses, the element goes back to its old one and
    // the answer is false.
    bool ChangeParent(TElementoGPS& nuevo);
    TElementoGPS* Siguiente_Elem(int direccion);
    bool SetNewNameAutoNumeric(const TStringNomFitx& patron);
    bool Pregunta_Firma_Editable(bool b);
    static void Ordena_Por_Nombre(VectorP<TElementoGPS>& lista, int primero, int ultimo);
    static void Ordena_Por_Visible_Nombre(VectorP<TElementoGPS>& lista, int primero, int ultimo);

    // ---- field texts ---------------------------------------------------------------------------
    static void Prepara_String_Campo_S(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p,
                                       TEnumTipoMagnitudes m);
    void Prepara_String_Campo(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p);
    bool GetValorStringCampo(TEnumCampo campo, TValCampo& valor);
    void Obten_String_Campos(DString& texto, const TCampos& campos, bool abreviado);
    // The sibling that a value of field 2711's list names: its position in the grandparent's
    // listing, checked again now (still there, still of the parent's type); none otherwise.
    TElementoGPS* Resuelve_Campo_Hermano(double valor);

    // The process-wide counter of automatic names: back to 1 (the subsystem's start; tests).
    static void Reinicia_Contador_Nombres();
    static int Contador_Nombres();

    TStringNomFitx nombre;

  protected:
    friend class TThreadBlockElem;
    TTipoObjetoGPS tipo;
    uint8_t nblw;
    uint8_t nblr;
    uint32_t flags;
    TElementoGPS* padre;

  private:
    // The parent's children, in its order, into a list that does not own them.
    void Hermanos(VectorP<TElementoGPS>& lista);
};
