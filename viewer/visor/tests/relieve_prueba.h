// A synthetic elevation model for the viewer's tests: an elevation element of the data hub whose
// samples are a tilted plane over the view's own projection, with a band east of a line where the
// samples are missing and one where they are still loading. It records the levels it was read at.
#pragma once
#include <vector>

#include "engine/datos/datos_quorvgps.h"
#include "geodesy/proyeccion_handle.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/modelo_relieve.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/idc_quorvgps.h"

class TRelieveSintetico : public TMapa, public TModeloRelieve {
  public:
    // The plane passes through origen (projected metres) at altura, rising by pendiente_x metres
    // per metre east and pendiente_y north.
    TRelieveSintetico(const TProyeccion& p, const vector3D& o, float altura)
        : TMapa(nullptr), origen(o), altura_base(altura) {
        tipo = static_cast<TTipoObjetoGPS>(kTipoElementoRelieve);
        proyeccion.Copia(&p);
    }
    TMapa* Get_Relieve() override { return this; }
    TModeloRelieve* Modelo_Relieve() override { return this; }

    bool Hay_Datos() override { return con_datos; }
    const TProyeccion& Proyeccion_Modelo() override { return proyeccion; }
    double Resolucion() override { return 1.0 / celda; }
    int16_t Lee_Altura(const vector2D& p, int nivel, int, bool& incompleta) override {
        niveles.push_back(nivel);
        const double dx = p.x - origen.x, dy = p.y - origen.y;
        if (dx > falta_desde) return ALTURA_SIN_DATOS;
        if (dx > cargando_desde) incompleta = true;
        return static_cast<int16_t>(Plano(dx, dy));
    }
    // The plane's height at an offset from the origin, rounded as the samples are.
    double Plano(double dx, double dy) const {
        const double h = altura_base + pendiente_x * dx + pendiente_y * dy;
        return h < 0 ? -static_cast<int>(-h + 0.5) : static_cast<int>(h + 0.5);
    }

    TProyeccion proyeccion;
    vector3D origen;
    float altura_base;
    double pendiente_x = 0, pendiente_y = 0;
    double celda = 0.5;
    double falta_desde = 1e12, cargando_desde = 1e12;
    bool con_datos = true;
    std::vector<int> niveles;
};

// Installs a model over the view's projection, centred on the view's target; the hub owns it.
inline TRelieveSintetico* Instala_Relieve(TDatos_QuorvGPS& hub, IDC_QuorvGPS& dc, float altura) {
    auto* r = new TRelieveSintetico(*dc.Get_Proyeccion(), dc.Objetivo, altura);
    hub.elevationModels.Anyade(r);
    return r;
}
