// The projection handle: the value the rest of the system holds for a map projection. It owns (or,
// as a stock handle, shares) one projection object and adds creation by type number, name or
// definition text, conversions with the projected-units block applied, rectangles, the affine
// transform between two projection-and-datum pairs, the definition text, the 16-bit stock id, and
// the readers of the projection words of foreign map and elevation headers.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "geodesy/proyeccion.h"
#include "geodesy/punto_coord.h"

class TFicheroKVX;
class TPuntoCoordE;
class TRectCoord;

class TProyeccion {
  public:
    TProyeccion() = default;
    virtual ~TProyeccion();
    // A handle is copied with Copia, never implicitly: two handles never own one object.
    TProyeccion(const TProyeccion&) = delete;
    TProyeccion& operator=(const TProyeccion&) = delete;

    // ---- lifecycle and state --------------------------------------------------------------------
    // Deletes an owned object; the handle is then empty, owning, with stock id 0.
    void Libera();
    bool Es_Vacia() const { return proyeccion_ == nullptr; }
    // A new object of the type number's class with its defaults (UTM: the zone of the setting
    // Default_UTM_Zone, north), or a copy of the projection list's entry; an object of that type
    // number already held is kept. False, and an empty handle, for a number nothing answers.
    bool Set_Tipo(int tipo);
    // A transverse Mercator on that meridian, class defaults for the rest.
    void Set_TM_Meridiano(double lon0);
    // A copy of the other handle's projection with its units block; empty when it has none.
    void Copia(const TProyeccion* otra);
    // The projection a name designates: the projection list's names, then the names of foreign
    // headers. The handle is released first in every case.
    bool Reconoce_Proyeccion(const char* nombre);
    // A definition text "type,name,parameters...|unit,unit2,factor,dx,dy"; the error text is set
    // only on failure.
    bool String_a_Proyeccion(const char* texto, DString& error);
    // Appends the definition text (nothing for an empty handle); s keeps 8 decimals afterwards.
    void Proyeccion_a_String(DString& s) const;

    // ---- queries and forwards -------------------------------------------------------------------
    int Get_Tipo() const { return proyeccion_ ? proyeccion_->tipo : -1; }
    DString Get_Nombre() const;
    void Get_Zona(char par[2]) const;
    void Set_Zona(const char par[2]);
    void Set_Zona_Punto(const TPuntoCoord& p);
    // Lat/lon only: 0 degrees, 1 metres.
    void Set_Modo_LatLon(uint8_t modo);
    bool Es_Metrica() const;
    bool Escalas(const TPuntoCoord& p, double& ex, double& ey) const;
    bool Proy_a_Texto(const TPuntoProyZona& z, DString& s) const;
    bool Texto_a_Proy(const DString& s, TPuntoProyZona& z) const;
    // The id of the projection in the shared stock, asked once per installed projection.
    uint16_t Get_Id();
    bool operator==(const TProyeccion& o) const;
    bool operator!=(const TProyeccion& o) const { return !(*this == o); }
    // The object itself (null when empty), for editors and parameter lists; the handle keeps it.
    TProyeccionVirtual* Get_Proyeccion() const { return proyeccion_; }

    // ---- conversions; datum -1 is the configured working datum ----------------------------------
    bool Coord_a_Proy3D(const TPuntoCoord& c, vector3D& p, int datum = -1) const;
    bool Coord_a_Proy(const TPuntoCoord& c, double& x, double& y, int datum = -1) const;
    bool Coord_a_Proy(const TPuntoCoord& c, vector2D& p, int datum = -1) const {
        return Coord_a_Proy(c, p.x, p.y, datum);
    }
    bool CoordE_a_Proy3D(const TPuntoCoordE& c, vector3D& p, int datum = -1) const;
    bool Proy3D_a_Coord(const vector3D& p, TPuntoCoord& c, int datum = -1) const;
    bool Proy_a_Coord(double x, double y, TPuntoCoord& c, int datum = -1) const;
    bool Proy_a_Coord(const vector2D& p, TPuntoCoord& c, int datum = -1) const {
        return Proy_a_Coord(p.x, p.y, c, datum);
    }
    bool Proy3D_a_CoordE(const vector3D& p, TPuntoCoordE& c, int datum = -1) const;
    // The grid form with its zone text; the units block is not applied.
    bool Coord_a_Rejilla(const TPuntoCoord& c, TPuntoProyZona& z, int datum = -1) const;
    bool Rejilla_a_Coord(const TPuntoProyZona& z, TPuntoCoord& c, int datum = -1) const;
    // The bounding box of the four projected corners.
    bool RectCoord_a_Proy(const TRectCoord& r, TRectIGd& out) const;
    // The rectangle of the four corners and four edge mid-points of a projected rectangle.
    bool Proy_a_RectCoord(const TRectIGd& r, TRectCoord& out) const;
    // The affine map from A's projected units to B's over the rectangle (in A's units).
    static bool Transformacion_Afin(const TRectIGd& r, const TProyeccion& a, int datum_a, const TProyeccion& b,
                                    int datum_b, TMatriz3& m);

    // The units block around a conversion: metres to the block's unit less the shift, and back.
    void Metros_a_Unidades(vector3D& p) const;
    void Unidades_a_Metros(vector3D& p) const;

    // ---- foreign map and elevation headers ------------------------------------------------------
    // An image header's projection name; "MERCATOR" is read as "Elliptical Mercator" (in place).
    bool Lee_Proyeccion_ECW(DString& nombre, DString& error);
    bool Lee_Proyeccion_DEM(const char* nombre, DString& error);
    // The "Map Projection," and "Projection Setup," lines of an OziExplorer map file.
    bool Lee_Proyeccion_MAP(const char* linea_proyeccion, const char* linea_parametros, DString& error);
    // A key-per-line projection file beside a grid; datum receives the index of its Datum line.
    bool Lee_PRJ(const char* fichero, DString& error, int& datum);
    bool Lee_PRJ(TFicheroKVX& f, DString& error, int& datum);
    bool Lee_PRJ_Claves(TFicheroKVX& f, DString& error, int& datum);
    // The same from the text of such a file (an elevation grid's metadata carries it); a failure
    // that names nothing says "Data not found in PRJ file.".
    bool Lee_PRJ_Texto(const char* texto, DString& error, int& datum);

  protected:
    // Installs an object the handle will own (the previous one released first).
    void Instala(TProyeccionVirtual* p);

    bool propia_ = true;
    uint16_t id_stock_ = 0;
    TProyeccionVirtual* proyeccion_ = nullptr;
};

// A handle on an entry of the shared stock, which it refers to without owning.
class TProyeccionStock : public TProyeccion {
  public:
    // An id outside the stock leaves the handle empty.
    explicit TProyeccionStock(uint16_t id);
    ~TProyeccionStock() override = default;
};
