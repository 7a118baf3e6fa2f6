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
class TMonitorProc;
class TPuntoCoord;
class IRedMapa;
class TRuta;
struct TParamsBuscaTramo;

// One route search of the router: the leg of the request into its route, with a guide route or
// none; on failure a language text of section "MovingMap" is left in the request.
class IBuscaRuta {
  public:
    virtual ~IBuscaRuta() = default;
    virtual bool Busca(TParamsBuscaTramo& q, float tolerancia, TRuta* guia, int flag1, int flag2) = 0;
};

// A routing context, for a virtual route that follows the road ahead of its on-road point.
class IContextoRouting {
  public:
    virtual ~IContextoRouting() = default;
    virtual bool Sigue_Carretera(TRuta& ruta, int pasos, float rumbo, TMonitorProc* monitor) = 0;
};

// The on-road router the set owns; its lock serialises every route search against the
// re-collection of the networks.
class IMotorRouting {
  public:
    virtual ~IMotorRouting() = default;
    virtual int64_t Memoria_Usada() = 0;
    // Sets the two end networks (mode 0 the networks, 1 their coarse ones) and registers every
    // loaded network numbered 2 to 63 for the search.
    virtual void Set_Redes(int modo, IRedMapa* a, IRedMapa* b) = 0;
    // Re-collects the networks of the loaded maps.
    virtual void Recoge_Redes() = 0;
    virtual void Libera_Cache_Redes() = 0;
    // Start and read (milliseconds) the networks' search clocks.
    virtual void Inicia_Cronometros() = 0;
    virtual uint32_t Ms_Cronometros() = 0;
    virtual IBuscaRuta* Crea_Busqueda() = 0;
    virtual IContextoRouting* Crea_Contexto() = 0;
    // A route that follows the road ahead (rebuilt from its start by road-following).
    virtual bool Es_Ruta_Virtual(const TRuta& ruta) = 0;
    std::recursive_mutex& Lock() { return lock_; }

  private:
    std::recursive_mutex lock_;
};

// Makes the router of a new set, which walks the set's maps; none while no router is installed.
using FuncionCreaRouter = IMotorRouting* (*)(TCjtoCharts& set);
void Set_Creador_Router(FuncionCreaRouter f);
IMotorRouting* Crea_Router(TCjtoCharts& set);

// Reloads the engine-wide hypsometric colours from the file "Colores"/"Hypsometric_Colors" names
// (the built-in gradient when it cannot be read); the elevation library installs it. False while
// none is installed.
using FuncionCargaHipsometricos = bool (*)();
void Set_Carga_Hipsometricos(FuncionCargaHipsometricos f);
bool Carga_Hipsometricos();

// The data hub's list of elevation models: its own models, those that come from the layers of
// maps, and the combination of both.
class IRelieves {
  public:
    virtual ~IRelieves() = default;
    virtual int Num_Propios() const = 0;
    virtual TMapa* Propio(int i) = 0;
    // Forgets the models that came from maps.
    virtual void Vacia_De_Mapas() = 0;
    virtual void Anyade_De_Mapa(TMapa* relieve) = 0;
    // Rebuilds the combined list: the own models followed by those from maps.
    virtual void Combina() = 0;
    // Detaches an element from the list without deleting it; true when it was there.
    virtual bool Saca(TElementoGPS& e) = 0;
    // Drops the relief pictures made from the models (the terrain of the raster cells), so that the
    // next paint reads and shades them with the current settings.
    virtual void Reinicia_Imagenes() = 0;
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
    // The files of the entries that contain a position, in catalogue order: remote ones only when
    // asked, and only those whose kind flags share a bit with the mask.
    virtual void Mapas_En_Punto(const TPuntoCoord& /*p*/, bool /*remotos*/, int32_t /*mascara*/,
                                Vector<TStringNomFitx>& /*ficheros*/) {}
    // The file of the country's map that serves address searches; false when none.
    virtual bool Pais_Por_Nombre(const DString&, TStringNomFitx&) { return false; }
};

// Applies the map mix rules to a display order; none while the rules are not installed.
using FuncionReglasMezcla = void (*)(TCjtoCharts& set, VectorP<TMapa>& orden);
void Set_Reglas_Mezcla(FuncionReglasMezcla f);
FuncionReglasMezcla Reglas_Mezcla();
