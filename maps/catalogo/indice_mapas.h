// TIndiceMapasDispositivo: the device-wide map catalogue, which the map set reaches through its
// catalogue hook TIndiceMapas (maps/conjunto/servicios_conjunto.h). It knows every map file and
// elevation-model file of the configured map folders without keeping them open: one light entry per file
// (TChartIndex for a map, TDemIndex for an elevation model) with the header data that tells which maps cover
// a position and which is the most detailed, and the countries of the catalogued vector maps. It is kept in
// "indexmap.dat" in the application data folder (indice_fichero.cpp) and rebuilt by a walk of the
// folders when that file cannot be used or the scan interval has passed (indice_mapas.cpp).
//
// Everything runs on the main window's thread; one busy flag for the whole engine makes an update
// requested while another runs return at once.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "maps/conjunto/servicios_conjunto.h"
#include "maps/mapa/mapa.h"
#include "maps/relieve/dem.h"

class TFicheroKVX;

constexpr int kTipoElementoIndice = 255;
constexpr int32_t kVersionIndiceMapas = 13;
// The file's limit of countries and, of the map records, of tie points.
constexpr uint32_t kMaxPaisesIndice = 500;
// The walk goes no deeper than this below a configured folder.
constexpr int kMaxProfundidadEscaneo = 16;

// A map file that is not open.
class TChartIndex : public TMapa {
  public:
    explicit TChartIndex(TElementoGPS* padre);
    bool PermisoBorrarArchivo() override { return true; }
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    // Opens the real map through the root of the element tree.
    bool Load() override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    bool Es_Entrada_Catalogo() const override { return true; }
};

// An elevation-model file that is not open.
class TDemIndex : public Tdem {
  public:
    explicit TDemIndex(TElementoGPS* padre);
    bool PermisoBorrarArchivo() override { return true; }
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Nom__Elemento(DString& texto) override;
    bool Load() override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;

    bool visto = false;
};

// A country of a catalogued vector map.
struct TPaisIndice {
    DString nombre;  // UTF-8
    TStringNomFitx fichero;
    int32_t id1 = 0, id2 = 0;
    DString nombreVisible;  // UTF-8
};

// The progress of a scan, shown and cancelled by the user interface.
struct TProgresoEscaneo {
    int32_t hechos = 0, total = 0;
    uint8_t cancelar = 0;
    DString texto;
};

// What the catalogue needs of the neighbours it does not hold.
//  - The binary map record, in which the catalogue file keeps each map: by default the map
//    element's own (tests put stand-ins in its place). A record that cannot be written deletes the
//    catalogue file, as after any failed write.
//  - The countries of a map's vector part, and the release of that vector part. The vector maps
//    install them; without them no map has countries.
bool Guarda_Registro_Mapa(TMapa& mapa, TFicheroKVX& f);
bool Lee_Registro_Mapa(TMapa& mapa, TFicheroKVX& f, DString& error);

struct TServiciosIndice {
    bool (*guarda_mapa)(TMapa& mapa, TFicheroKVX& f) = Guarda_Registro_Mapa;
    bool (*lee_mapa)(TMapa& mapa, TFicheroKVX& f, DString& error) = Lee_Registro_Mapa;
    // The country names of the map's vector part, its alternative names (empty when it has none)
    // and its two identifiers; false when the map has no vector part.
    bool (*paises)(TMapa& mapa, Vector<DString>& nombres, Vector<DString>& alternativos, int32_t& id1,
                   int32_t& id2) = nullptr;
    void (*libera_vectorial)(TMapa& mapa) = nullptr;
};
const TServiciosIndice& Servicios_Indice();
void Set_Servicios_Indice(const TServiciosIndice& s);

// The catalogue itself: an element of the data tree that answers the map set's catalogue hook.
class TIndiceMapasDispositivo : public TElementoGPS, public TIndiceMapas {
  public:
    explicit TIndiceMapasDispositivo(TElementoGPS* padre);
    ~TIndiceMapasDispositivo() override;
    TIndiceMapasDispositivo(const TIndiceMapasDispositivo&) = delete;
    TIndiceMapasDispositivo& operator=(const TIndiceMapasDispositivo&) = delete;

    // ---- building ------------------------------------------------------------------------------
    // Reads the catalogue file, scans when due (always with forzar), saves. Answers whether this
    // call scanned (false also when another update was running).
    bool Actualiza_Indice(TProgresoEscaneo* p, bool forzar);
    bool Lee_Fichero_Indice(DString& error);
    void Guarda_Fichero_Indice();
    void Escanea_Carpetas(TProgresoEscaneo* p, const Vector<DString>& carpetas, bool& cambiado);
    void Escanea_Carpeta(const TStringNomFitx& carpeta, bool& cambiado, TProgresoEscaneo* p,
                         int profundidad = 0);
    void Anyade_Fichero(const TStringNomFitx& fichero, bool conserva);
    void Anyade_DEM(const TStringNomFitx& fichero);
    // Takes the entry of the file (a map or an elevation model) out of the catalogue.
    void Elimina_Fichero(const TStringNomFitx& fichero);

    // ---- look-ups -------------------------------------------------------------------------------
    bool Busca_Ruta_Fichero(TStringNomFitx& fichero);
    void Mapas_En_Punto(const TPuntoCoord& x, VectorP<TMapa>& lista, bool remotos, const char* filtro,
                        bool todos, int32_t mascara);
    int Mapa_Mas_Detallado(const TPuntoCoord& x1, const TPuntoCoord& x2, bool exclusion);
    int Busca_Mejor_Mapa(const TPuntoCoord& x, bool exclusion, float referencia, int criterio,
                         int32_t mascara);
    int DEM_En_Punto(const TPuntoCoord& x);
    void DEMs_En_Punto(const TPuntoCoord& x, VectorP<Tdem>& lista, const char* filtro, bool todos);
    void Marca_Repetidos(Vector<DString>& nombres);
    void Anyade_Paises(TMapa& vectorial, const TStringNomFitx& fichero);
    bool Pais_Por_Nombre(const DString& nombre, TStringNomFitx& fichero);
    bool Pais_Por_Ids(int32_t i1, int32_t i2, TStringNomFitx& fichero);
    void Lista_Paises(Vector<DString>& out);
    bool Excluye_Mapa(const TStringNomFitx& fichero);
    bool HayMapasRutables() const { return hasRoutableMaps != 0; }
    int64_t Memoria_Usada();

    int Num_Mapas() const { return mapEntries.Num_Elem(); }
    TChartIndex* Mapa(int i) { return mapEntries.Hay_Elem(i) ? mapEntries.Elem(i) : nullptr; }
    int Num_Dems() const { return demEntries.Num_Elem(); }
    TDemIndex* Dem(int i) { return demEntries.Hay_Elem(i) ? demEntries.Elem(i) : nullptr; }
    int Num_Paises() const { return countries.Num_Elem(); }
    const TPaisIndice* Pais(int i) const { return countries.Hay_Elem(i) ? countries.Elem(i) : nullptr; }
    void Anyade_Pais(const TPaisIndice& p);
    // Takes a new entry, in catalogue order.
    void Inserta_Mapa(TChartIndex* e);
    void Inserta_Dem(TDemIndex* e);

    // ---- element operations ----------------------------------------------------------------------
    void Vacia() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Saca_Hijo(TElementoGPS& hijo) override;

    // ---- the map set's questions ------------------------------------------------------------------
    // clave1 is the index of an entry, clave2 its list: 0 the maps, any other the elevation models.
    bool Fichero_Entrada(int clave1, int clave2, TStringNomFitx& fichero) override;
    int Num_Entradas() override { return Num_Mapas(); }
    bool Fichero(int i, TStringNomFitx& fichero) override { return Fichero_Entrada(i, 0, fichero); }
    void Entradas_En_Punto(const TPuntoCoord& p, TCjtoCharts& set, VectorP<TElementoGPS>& out) override;
    // The files of the entries that contain a position, in catalogue order (remote ones only when
    // asked, kinds sharing a bit with the mask).
    void Mapas_En_Punto(const TPuntoCoord& p, bool remotos, int32_t mascara,
                        Vector<TStringNomFitx>& ficheros);

    uint8_t folderListMode = 0;
    DString folderList;
    DString spareText;
    uint8_t readHeaders = 1;
    TPuntoCoord sparePosition;
    TStringNomFitx indexPath;
    uint8_t hasRoutableMaps = 1;
    uint8_t indexSaved = 0;

  private:
    int Busca_Mapa(const TStringNomFitx& ruta) const;
    int Busca_Dem(const TStringNomFitx& ruta) const;
    int Busca_Imagen(const TStringNomFitx& fichero) const;
    bool Candidato(TChartIndex& m, bool exclusion) const;
    void Escanea_Fichero(const TStringNomFitx& f, bool& cambiado, TProgresoEscaneo* p);
    void Anyade_Paises_De(const Vector<DString>& nombres, const Vector<DString>& alternativos, int32_t id1,
                          int32_t id2, const TStringNomFitx& fichero);

    VectorP<TChartIndex> mapEntries{300, 300, true};
    VectorP<TDemIndex> demEntries{100, 100, true};
    VectorP<TPaisIndice> countries{10, 10, true};
};

// The language tag of the catalogue file: the current language's short name.
const char* Idioma_Indice();
// The catalogue's file kinds, by extension (and the types loaded data plug-ins declare).
bool Es_Fichero_Mapa_Indice(const TStringNomFitx& f);
bool Es_Fichero_Dem_Indice(const TStringNomFitx& f);
// The configured map folders ("Maps2"), macros replaced.
void Carpetas_Mapas(Vector<DString>& carpetas);
