// TRelieves: the data hub's one list of relief maps (element type 29, "elevationModels"): its own
// relief maps, owned and kept sorted by cell size, the elevation layers that loaded maps bring
// along (not owned), and the combination of both. It answers the system-wide altitude questions:
// the altitude at a coordinate, the altitude range over a rectangle, the finest cell size, and
// where a 3D view ray meets the terrain. The three lists share one reader/writer lock, so that
// altitudes may be asked from any thread while the map set refills them.
#pragma once
#include <pthread.h>

#include "base/containers/vector_templates.h"
#include "base/numeric/vectores.h"
#include "elements/model/elemento_gps.h"
#include "maps/conjunto/servicios_conjunto.h"

class TMapa;
class TProyeccion;
class TRelieve;

constexpr int kTipoElementoRelieves = 29;

class TRelieves : public TElementoGPS, public IRelieves {
  public:
    explicit TRelieves(TElementoGPS* padre);
    ~TRelieves() override;
    TRelieves(const TRelieves&) = delete;
    TRelieves& operator=(const TRelieves&) = delete;

    // ---- the map set's side ----------------------------------------------------------------------
    int Num_Propios() const override;
    TMapa* Propio(int i) override;
    void Vacia_De_Mapas() override;
    void Anyade_De_Mapa(TMapa* relieve) override;
    void Combina() override;
    bool Saca(TElementoGPS& e) override;
    // The relief maps colour their cells again (after the hypsometric colours were reloaded) and
    // the raster cells' terrain is read and shaded again.
    void Reinicia_Imagenes() override { Reinicia_Filtros(); }

    // ---- element operations ----------------------------------------------------------------------
    void Vacia() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return Num_Propios(); }
    bool Saca_Hijo(TElementoGPS& hijo) override;
    int PuedeCopiarCortarPegarBorrar() override { return 4; }
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;

    // ---- the list ----------------------------------------------------------------------------------
    // At a position (-1: the end); the list stays sorted by cell size.
    bool Anyade_Relieve(TMapa* relieve, int posicion = -1);
    // The hub's older name of the same.
    void Anyade(TMapa* relieve) { Anyade_Relieve(relieve, -1); }
    int Num_Relieves() const;
    bool Existe_Relieve(int i) const;
    TMapa* GetRelieve(int i) const;
    bool Hay_Relieves() const { return Num_Relieves() > 0; }
    int Num_Combinados() const { return Num_Relieves(); }
    TMapa* Busca_Relieve(const TStringNomFitx& fichero) const;
    void Set_Conjunto(TCjtoCharts* c) { conjunto = c; }

    // ---- altitudes ---------------------------------------------------------------------------------
    // The relief map to use at a coordinate, or -1.
    int Busca_Relieve_En_Punto(const TPuntoCoord& c, bool todos) const;
    float Altura(const TPuntoCoord& c, bool con_estado, float defecto) const;
    bool Rango_Alturas(const TRectCoord& r, float& minimo, float& maximo) const;
    float Tamanyo_Celda_Minimo() const;
    // Where the line of sight from a through b (projected, heights in metres) meets the terrain.
    bool Corta_Terreno(const vector3D& a, const vector3D& b, const TProyeccion& proyeccion, TPuntoCoord& out) const;
    void Reinicia_Filtros();

    // The lists, read under the lock by everything outside the main thread.
    VectorP<TMapa> propios{10, 10, true};
    VectorP<TMapa> de_mapas{10, 10, false};
    VectorP<TMapa> combinados{10, 10, false};
    TCjtoCharts* conjunto = nullptr;  // the map set, not owned

    // Writers first: glibc's default reader/writer lock lets a steady stream of altitude readers
    // (from the loader threads) keep the map set's refill waiting for ever. No reader takes it twice.
    class TCerrojo {
      public:
        TCerrojo();
        ~TCerrojo();
        TCerrojo(const TCerrojo&) = delete;
        TCerrojo& operator=(const TCerrojo&) = delete;
        void lock();
        void unlock();
        void lock_shared();
        void unlock_shared();

      private:
        pthread_rwlock_t rw_;
    };

  private:
    void Ordena_Por_Celda();
    void Combina_Sin_Cerrojo();
    int Busca_Sin_Cerrojo(const TPuntoCoord& c, bool todos) const;
    mutable TCerrojo cerrojo_;
};
