// The data hub's elevation models (element type 29): its own models, owned, and those that the
// layers of loaded maps give, not owned; the combined list is the own ones followed by the others.
#pragma once
#include "base/containers/vector_templates.h"
#include "elements/model/elemento_gps.h"
#include "maps/conjunto/servicios_conjunto.h"

class TMapa;

class TVecRelieves : public TElementoGPS, public TRelieves {
  public:
    explicit TVecRelieves(TElementoGPS* padre);
    ~TVecRelieves() override;
    TVecRelieves(const TVecRelieves&) = delete;
    TVecRelieves& operator=(const TVecRelieves&) = delete;

    int Num_Propios() const override { return propios.Num_Elem(); }
    TMapa* Propio(int i) override { return propios.Hay_Elem(i) ? propios.Elem(i) : nullptr; }
    void Vacia_De_Mapas() override;
    void Anyade_De_Mapa(TMapa* relieve) override;
    void Combina() override;
    bool Saca(TElementoGPS& e) override;
    void Reinicia_Imagenes() override;

    void Vacia() override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    void Anyade(TMapa* relieve);
    int Num_Combinados() const { return combinados.Num_Elem(); }
    void Set_Conjunto(TElementoGPS* c) { conjunto = c; }

    VectorP<TMapa> propios{4, 4, true};
    VectorP<TMapa> de_mapas{4, 4, false};
    VectorP<TMapa> combinados{4, 4, false};
    TElementoGPS* conjunto = nullptr;  // the map set, not owned
};
