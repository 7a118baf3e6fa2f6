// TIndiceGeoCodesMPVF: the address and POI index of one fast vector map. Only the header, the
// positions and the street block descriptors stay in memory after the open; the area table, the
// street prefix and suffix lists, the postcode table and one run of street blocks come from the
// map file when a search needs them and go again with Libera_Memoria.
//
// Locks: the index lock for a whole search, then the map file's lock for each read, never the
// other way round. Every count, size and offset from the file is checked against the section
// before anything is reserved; a fault while opening refuses the map with a short text.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/strings/abreviaturas.h"
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "geodesy/punto_coord.h"
#include "maps/vector/indice_vect.h"
#include "routing/address/arbol_nombres.h"

class TElementoGPS;
class TFicheroKVX;
class TGeoCode;
class TRedMapa;

constexpr int32_t kMaxBloqueCalles = 64 * 1024 * 1024;
constexpr int32_t kRunBloques = 1000000;
constexpr int64_t kMaxRunsArea = 48 * 1024 * 1024;
constexpr int kMaxTextoBusqueda = 255;

// The position of a city by its area box (internal units: west, south, east, north) and name;
// false when the map finds none.
using FuncionPosicionCiudad = bool (*)(void* contexto, const int32_t caja[4], const char* nombre,
                                       TPuntoCoord& out);

// An area record as read: its name (in place for old records, in the names block from version 4).
struct TAreaGeo {
    const char* nombre = "";
    int32_t tipo = 0;
    int32_t padre = -1;
    bool es_padre = false;
    double caja[4] = {0, 0, 0, 0};  // degrees
};

class TIndiceGeoCodesMPVF : public IIndiceGeoCodes {
  public:
    // The map is the vector map element whose parents, its map and the map set, lead to the router
    // the crossing search asks; null for an index read alone.
    TIndiceGeoCodesMPVF(TRedMapa* red, int codepage, const char* fichero_mapa, TElementoGPS* mapa);
    ~TIndiceGeoCodesMPVF() override;

    // Reads the section at the file's position; fin bounds every later read. False with a short
    // text. The file and its lock are kept (not owned).
    bool Lee(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, int64_t fin, DString& error);
    void Set_Posicion_POIs(int64_t p) { pos_pois_ = p; }
    void Set_Posicion_Ciudad(FuncionPosicionCiudad f, void* contexto) {
        posicion_ciudad_ = f;
        contexto_ = contexto;
    }

    // ---- IIndiceGeoCodes --------------------------------------------------------------------------
    int Busca(TGeoCode& consulta, VectorP<TGeoCode>& resultados, int flags, int limite, DString& siguientes,
              const TPuntoCoord& referencia) override;
    bool Calle_En_Posicion(const TPuntoCoord& p, int32_t arco, float fraccion, TGeoCode& g) override;
    bool Calle_En_Arco(const TPuntoCoord& p, int32_t arco, int32_t nodo, int32_t otro, float fraccion,
                       TGeoCode& g) override;
    bool Ciudad_En_Posicion(const TPuntoCoord& p, TGeoCode& g) override;
    int Lista_Ciudades(VectorP<TGeoCode>& r) override;
    void Libera_Memoria() override;
    int64_t Memoria_Usada() override;
    const char16_t* Teclado() override;
    bool Hay_POIs() const override { return pos_pois_ > 0; }
    int32_t Num_Codigos_Postales() const override { return num_postales_; }

    // ---- areas (with the index lock held and the table loaded) -------------------------------------
    bool Carga_Areas();
    bool Carga_Prefijos();
    bool Carga_Codigos_Postales();
    int32_t Num_Areas() const { return areas_.empty() ? 0 : num_areas_; }
    const TAreaGeo* Area(int32_t a) const {
        return a >= 0 && a < int32_t(areas_.size()) ? &areas_[size_t(a)] : nullptr;
    }
    DString Nombre_Area(int32_t a) const;
    int32_t Tipo_Area(int32_t a) const;  // a leaf area below 8 counts as a city
    int32_t Tipo_Crudo(int32_t a) const;
    int32_t Padre_Area(int32_t a) const;
    DString Pais_Area(int32_t a) const;
    DString Ruta_Regiones(int32_t a) const;
    DString Area_Superior(int32_t a) const;
    DString Codigo_Postal(int32_t a, bool& varios);
    void Rellena_GeoCode(TGeoCode& g, int32_t a, bool con_posicion);
    int32_t Id_Ciudad(const DString& pais, const DString& ciudad, const DString& postal);
    int32_t Siguiente_Area_En(int32_t despues, const TPuntoCoord& p, int32_t tipo_min,
                              int32_t tipo_max) const;

    // ---- searches ------------------------------------------------------------------------------------
    int Busca_Ciudades(TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes, int flags);
    int Busca_Ciudades_Lista(TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes, int flags);
    int Busca_Calles(int32_t area, TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes,
                     int flags);
    int Busca_POIs(TGeoCode& q, VectorP<TGeoCode>& r, int limite, DString& siguientes, int flags,
                   const TPuntoCoord& referencia);
    // The first decoded record of descriptor i's block (i inside a run of area a), its end in
    // fin; null when the blocks cannot be read.
    const uint8_t* Bloques_Area(int32_t i, int32_t area, const uint8_t*& fin);
    void Libera_Bloques();
    // The segment of a street record that carries a number (16 or 12 bytes), with the fraction
    // and side; null for none.
    const uint8_t* Segmento_Por_Numero(const uint8_t* registro, int32_t n, float& fraccion, int& lado) const;
    // The house numbers a street record carries as texts ("12b", "3/1"), after its name.
    struct TNumeroTexto {
        int segmento = 0;
        float fraccion = 0;  // along the segment's arc from its node
        int lado = 1;
        const char* texto = nullptr;  // inside the record
    };
    std::vector<TNumeroTexto> Numeros_Texto(const uint8_t* registro) const;
    // The segment of a street record that carries a house number written as a text ("12b", "3/1"),
    // compared in capitals without blanks, with its fraction and side and the record's own text;
    // null when the record holds no such text.
    const uint8_t* Segmento_Por_Texto(const uint8_t* registro, const char* texto, float& fraccion, int& lado,
                                      std::string& propio) const;
    void Posicion_Numero(const uint8_t* segmento, float fraccion, TPuntoCoord& p, const double caja[4]);
    void Rango_Numeros(const uint8_t* registro, int32_t& minimo, int32_t& maximo) const;
    // The streets that cross a street record, one geocode each at the junction, filtered by the
    // query's crossing-street text; "*" asks the map set's router for them again. Their number.
    int Busca_Cruces(const uint8_t* registro, TGeoCode& q, VectorP<TGeoCode>& r, int limite);
    int Num_Cruces() const { return cruces_ ? cruces_->Num_Elem() : 0; }
    static void Ordena_Por_Longitud(VectorP<TGeoCode>& r, bool por_calle);

    int32_t Version() const { return version_; }
    int32_t Num_Bloques() const { return int32_t(descriptores_.size() / 36); }
    int Lecturas_Bloques() const { return lecturas_bloques_; }  // runs read from the file
    std::mutex& Cerrojo() { return cerrojo_; }

  private:
    int Tam_Segmento() const { return version_ >= 4 ? 16 : 12; }
    uint16_t Clave_Descriptor(int32_t i) const;
    // The descriptors that may hold area key a's streets lie in [desde, hasta): those whose key is
    // at most a while the next one's is at least a (Es_Bloque_De). Keys in order narrow the range.
    void Bloques_De(uint16_t a, int32_t& desde, int32_t& hasta) const;
    bool Es_Bloque_De(int32_t i, uint16_t a) const {
        return claves_[size_t(i)] <= a && (size_t(i) + 1 == claves_.size() || claves_[size_t(i) + 1] >= a);
    }
    // The block's records between cuerpo and fin, each checked before use.
    bool Registro_Valido(const uint8_t* r, const uint8_t* fin) const;
    // Each street record of a city (its low 16 bits are the street key) until `f` answers true;
    // true when it did.
    template <class F>
    bool Recorre_Calles(int32_t area, F&& f);
    // The first segment of the cities holding p whose arc is arco (and, with nodo 0 or more, whose
    // node is nodo or otro; desde_otro tells which). A road id names a whole link, so a segment
    // whose arc runs between nodo and otro comes first (exacto); one of the link's other arcs at
    // either node after it. The city looked at last is left in ciudad.
    const uint8_t* Busca_Segmento(const TPuntoCoord& p, int32_t arco, int32_t nodo, int32_t otro,
                                  int32_t& ciudad, const uint8_t*& registro, bool& desde_otro,
                                  bool* exacto = nullptr);
    // The node a segment's arc leads to: the first arc of the segment's road from its node, as the
    // writer placed it; -1 for none.
    int32_t Fin_Segmento(const uint8_t* seg);
    void Rellena_Ciudad(TGeoCode& g, int32_t ciudad);
    // Of the cities whose boxes hold p (boxes of neighbours overlap), the one a street of which
    // passes nearest to p: the writer files each street under the city whose outline holds it. The
    // first in table order without a network or streets to tell; -1 when no box holds p.
    int32_t Ciudad_Por_Calles(const TPuntoCoord& p);
    // The number at fraction t of the arc from nodo to otro: of the numbers the street's segments on
    // that arc read there, the one the number search places nearest t; 0 for none.
    int32_t Numero_En_Arco(const uint8_t* registro, int32_t arco, int32_t nodo, int32_t otro, float t);
    // A number written as a text on the arc whose place lies nearer p than g's number's place
    // takes its place in g (number and text).
    void Numero_Texto_En(const uint8_t* registro, int32_t arco, const TPuntoCoord& p, int32_t ciudad, TGeoCode& g);
    // The number at the street's numbered arc nearest to p (within 100 m); 0 for none.
    int32_t Numero_Cercano(const uint8_t* registro, const TPuntoCoord& p);
    bool Lee_Lista(int64_t pos, int32_t n, std::vector<std::string>& l);
    bool Inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>& out, int64_t tamano);
    TZonaArbol Zona() const;
    DString Texto(const char* t) const;
    DString Normaliza(const DString& t) const;

    TRedMapa* red_ = nullptr;
    int codepage_ = 0;
    // The street-word abbreviations of the language file, as last read.
    const TAbreviaturas& Abreviaturas();
    TAbreviaturas abreviaturas_;
    std::string lista_abreviaturas_;
    bool abreviaturas_leidas_ = false;
    std::string fichero_mapa_;
    TElementoGPS* mapa_ = nullptr;
    FuncionPosicionCiudad posicion_ciudad_ = nullptr;
    void* contexto_ = nullptr;
    int64_t pos_pois_ = -1;

    TFicheroKVX* f_ = nullptr;
    const TCriticalSectionKVX* cerrojo_fichero_ = nullptr;
    int64_t inicio_ = 0, fin_ = 0;

    int32_t version_ = 6, compresion_ = 1, tam_area_ = 0;
    int32_t num_prefijos_ = 0, num_sufijos_ = 0, num_areas_ = 0, num_postales_ = 0, ancho_postal_ = 0;
    int32_t tam_nombres_ = 0, tam_nombres_z_ = 0;
    int64_t datos_calles_tam_ = 0;
    float caja_mapa_[4] = {0, 0, 0, 0};
    int64_t pos_prefijos_ = 0, pos_sufijos_ = 0, pos_areas_ = 0, pos_postales_ = 0, pos_arbol_ = -1,
            pos_calles_ = 0;
    std::vector<uint8_t> descriptores_;
    std::vector<uint16_t> claves_;  // each descriptor's key
    bool claves_en_orden_ = true;

    std::mutex cerrojo_;
    // Loaded on demand.
    std::vector<TAreaGeo> areas_;
    std::vector<uint8_t> tabla_areas_, nombres_;
    bool listas_ = false;
    std::vector<std::string> prefijos_, sufijos_;
    std::vector<uint8_t> postales_;
    std::vector<int32_t> postales_area_;
    bool postales_cargadas_ = false;
    // The street names of one decoded block, normalised once for the street search: the records
    // of one area in order, and their names back to back, each ending in a zero byte.
    struct TNombresBloque {
        int32_t area = -1;  // -1: not built
        std::vector<const uint8_t*> registros;
        std::vector<int16_t> prefijos, sufijos;  // each record's prefix and suffix index
        std::string texto;
        std::vector<uint32_t> inicios;
        // The records whose names hold the text last searched here: a longer text typed after it
        // can only match among them.
        std::string buscado;
        bool con_buscado = false;
        std::vector<std::pair<uint32_t, uint32_t>> hallados;  // record, place of the text in its name
    };
    struct TRunBloques {
        int32_t primero = -1, ultimo = -1;  // descriptors
        std::vector<uint8_t> datos;
        std::vector<int64_t> inicios;
        std::vector<TNombresBloque> nombres;  // by descriptor from primero
    };
    // The decoded runs of one area: a city's street search keys through all of them at each letter,
    // so they stay while that city is searched, up to kMaxRunsArea bytes.
    std::vector<std::unique_ptr<TRunBloques>> runs_;
    uint16_t clave_runs_ = 0;
    TNombresBloque* Nombres_Bloque(int32_t i, int32_t area);
    std::vector<TNombresBloque*> nombres_bloques_;  // by descriptor, into runs_; goes with them
    std::vector<std::pair<uint32_t, uint32_t>> hallados_;  // the street search's matches in a block
    int lecturas_bloques_ = 0;
    std::u16string teclado_;
    uint8_t categorias_pois_ = 0;
    // The streets crossing the chosen one, kept while its letters are typed; it goes with the
    // block run.
    std::unique_ptr<VectorP<TGeoCode>> cruces_;
};

// The candidate order: by distance (unmeasured first), the first 50 kept.
void Ordena_Candidatos_Distancia(VectorP<TGeoCode>& v);
