// The British and Irish national grids with their grid-square letters, and the transverse
// Mercator read from a definition file of the projections folder.
#pragma once
#include "geodesy/proyecciones.h"

// A transverse Mercator whose parameters come from its class or its file, never from a text: it
// writes and reads no parameter text, lists no parameter, and is offered as a coordinate system.
class TProyeccionTM_Fija : public TProyeccionTransversalMercator {
  public:
    DString& Parametros_a_String(DString& s) override { return s; }
    bool String_a_Parametros(const TPalabrasStr&) override { return true; }
    bool String_a_Parametros_Alt(const TPalabrasStr&) override { return true; }
    void Lista_Parametros(VectorP<TParamProy>&, bool) override {}
    bool Es_Sistema_Coordenadas() override { return true; }
};

class TProyeccion_TM_BNG : public TProyeccionTM_Fija {
  public:
    TProyeccion_TM_BNG();
    bool Tiene_Zona() override { return true; }
    // The 500 km and 100 km square letters and the position inside the square, and back.
    bool Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) override;
    bool ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) override;
    TProyeccionVirtual* Clona() override;
};

class TProyeccion_TM_Irish : public TProyeccionTM_Fija {
  public:
    TProyeccion_TM_Irish();
    bool Tiene_Zona() override { return true; }
    // The 100 km square letter and the position inside the square, and back.
    bool Proy_a_ProyZona(const vector3D& p, TPuntoProyZona& z) override;
    bool ProyZona_a_Proy(const TPuntoProyZona& z, vector3D& p) override;
    TProyeccionVirtual* Clona() override;
};

// A transverse Mercator "QuorvTMProy_*.dat": the type number is the one the projection list gives.
class TProyeccion_TM_File : public TProyeccionTM_Fija {
  public:
    explicit TProyeccion_TM_File(int tipo_);
    // Reads the definition file; false when it cannot be opened, has a bad line or key, or sets no
    // key. The values read so far stay in the object either way.
    bool Lee(const char* fichero);
    // The same over a text in memory.
    bool Lee_Texto(const DString& texto);
    TProyeccionVirtual* Clona() override;
};
