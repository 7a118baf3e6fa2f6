// The file managers of the data pages: the files of the data folders that are not open yet,
// grouped by folder and by date, each with a check box that opens or closes it. Every collection of
// open files embeds one (TManagerFilesMain, TManagerFilesWpts, TManagerFilesRtes).
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"

class TManagerFilesMain;

// The clock of the listing times (seconds); tests inject theirs. Null restores the system's.
using FuncionRelojManager = double (*)();
void Set_Reloj_Managers(FuncionRelojManager f);

// The marker file of a storage card that holds data but no program, in its folder "ZelnorData".
constexpr const char* kMarcaTarjetaDatos = "ZelnorData/datacard.txt";
// The seconds after which a listed folder is listed again.
constexpr double kSegundosRelistado = 20.0;

class TManagerFiles : public TElementoGPS {
  public:
    enum { kFichero = 0, kRaiz = 1, kCarpeta = 2, kGrupoFecha = 3 };

    TManagerFiles(TElementoGPS* padre, TManagerFilesMain* manager, int tipo_fichero);
    ~TManagerFiles() override;

    void Nom__Elemento(DString& texto) override { texto = etiqueta; }
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool Visible_Modificable() override;
    bool Load() override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    virtual TManagerFiles* Crea_Hijo();

    void Lista();
    // Lists the folders of a comma-separated list; the number of files listed.
    int Lista_Carpetas(const char* carpetas);
    void Agrupa_Por_Fecha(int profundidad);
    void Borra_Hijos() { hijos.Vacia(); }
    int Num_Hijos() const { return hijos.Num_Elem(); }
    TManagerFiles* Hijo(int i) const { return hijos.Hay_Elem(i) ? const_cast<TManagerFiles*>(hijos.Elem(i)) : nullptr; }
    // The root of the element tree (the data hub) the entry belongs to, or null.
    TElementoGPS* Raiz();

    DString etiqueta;
    int32_t tipo = kFichero;
    VectorP<TManagerFiles> hijos{50, 50, true};
    TElementoGPS* elemento = nullptr;  // not owned
    bool insertar_al_cargar = false;
    int32_t tipo_fichero = 0;
    int32_t icono = -1;
    bool tarjeta_datos = false;
    TManagerFilesMain* manager = nullptr;
    bool listado = false;
    double hora_listado = 0;
    int32_t valor_fecha = 0;
    int32_t profundidad_fecha = -1;
};

class TManagerFilesMain : public TManagerFiles {
  public:
    TManagerFilesMain(TElementoGPS* padre, int tipo_listado);

    virtual bool Comandas_Fichero(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, TManagerFiles& entrada);
    virtual TElementoGPS* Elemento_Insertar(TElementoGPS& elemento, bool& cancelado);
    virtual bool Acepta_Fichero(const TStringNomFitx& fichero);
    // The storage cards changed (or the hub invalidated its lists): everything is listed again.
    void Reinicia_Tarjetas();

    int32_t tipo_listado;
    int32_t tipo_alternativo = -1;
    bool salta_abiertos = true;
    DString texto;
    bool cargas_permitidas = true;
    bool byte_a = false, byte_b = true, tarjetas_vistas = false;
};

class TManagerFilesWpts : public TManagerFilesMain {
  public:
    explicit TManagerFilesWpts(TElementoGPS* padre);
    bool Comandas_Fichero(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, TManagerFiles& entrada) override;
    bool Acepta_Fichero(const TStringNomFitx& fichero) override;
    bool geocaches = false;
};

class TManagerFilesRtes : public TManagerFilesMain {
  public:
    explicit TManagerFilesRtes(TElementoGPS* padre);
    bool Comandas_Fichero(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, TManagerFiles& entrada) override;
};

// The root folder of the storage card that holds the path, from the card list; empty when none.
DString Volumen_De(const char* ruta);
