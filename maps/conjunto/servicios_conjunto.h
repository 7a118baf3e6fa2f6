// What the map set needs of subsystems that sit beside it: the on-road router, the list of
// elevation models, the device-wide map catalogue and the map mix rules. Each is a small interface
// whose owner installs its form; until then the safe default is none (no router, no elevation
// models, no catalogue, no rules).
#pragma once
#include <cstdint>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TCjtoCharts;
class TElementoGPS;
class TMapa;
class TPuntoCoord;

// The on-road router the set owns; its lock serialises every route search.
class TMotorRouting {
  public:
    virtual ~TMotorRouting() = default;
    virtual int64_t Memoria_Usada() = 0;
    std::recursive_mutex& Lock() { return lock_; }

  private:
    std::recursive_mutex lock_;
};

// Makes the router of a new set; none while no router is installed.
using FuncionCreaRouter = TMotorRouting* (*)();
void Set_Creador_Router(FuncionCreaRouter f);
TMotorRouting* Crea_Router();

// The data hub's list of elevation models: its own models, those that come from the layers of
// maps, and the combination of both.
class TRelieves {
  public:
    virtual ~TRelieves() = default;
    virtual int Num_Propios() const = 0;
    virtual TMapa* Propio(int i) = 0;
    // Forgets the models that came from maps.
    virtual void Vacia_De_Mapas() = 0;
    virtual void Anyade_De_Mapa(TMapa* relieve) = 0;
    // Rebuilds the combined list: the own models followed by those from maps.
    virtual void Combina() = 0;
    // Detaches an element from the list without deleting it; true when it was there.
    virtual bool Saca(TElementoGPS& e) = 0;
};

// The device-wide map catalogue, as far as the set asks it.
class TIndiceMapas {
  public:
    virtual ~TIndiceMapas() = default;
    // The file of the entry the two keys name; false when there is none.
    virtual bool Fichero_Entrada(int clave1, int clave2, TStringNomFitx& fichero) = 0;
    // The entries in catalogue order.
    virtual int Num_Entradas() = 0;
    virtual bool Fichero(int i, TStringNomFitx& fichero) = 0;
    // Appends the entries offered at a position (every entry when it is empty), grouped and sorted
    // as the children list shows them, and the elevation models the list of models lacks.
    virtual void Entradas_En_Punto(const TPuntoCoord& p, TCjtoCharts& set, VectorP<TElementoGPS>& out) = 0;
    // The file of the country's map that serves address searches; false when none.
    virtual bool Pais_Por_Nombre(const DString&, TStringNomFitx&) { return false; }
};

// Applies the map mix rules to a display order; none while the rules are not installed.
using FuncionReglasMezcla = void (*)(TCjtoCharts& set, VectorP<TMapa>& orden);
void Set_Reglas_Mezcla(FuncionReglasMezcla f);
FuncionReglasMezcla Reglas_Mezcla();
