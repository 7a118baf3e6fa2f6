// What the command tests share: the state record of a command as one value, the demo map in the
// view, an active own mobile with a track log, and the host dialogs recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/interfaz/engine_interface.h"
#include "maps/mapa/mapa.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

struct TEstadoVisto {
    int estilo, marcada, visible, activa;
    bool operator==(const TEstadoVisto& o) const {
        return estilo == o.estilo && marcada == o.marcada && visible == o.visible && activa == o.activa;
    }
};

inline std::ostream& operator<<(std::ostream& s, const TEstadoVisto& e) {
    return s << "{" << e.estilo << "," << e.marcada << "," << e.visible << "," << e.activa << "}";
}

// Whether a level holds an action for the number, and whether it has a state rule; both are put
// back as they were.
inline bool Tiene_Accion(int id, bool dispositivo) {
    const TAccionComanda a = Pon_Accion_Comanda(id, dispositivo, nullptr);
    Pon_Accion_Comanda(id, dispositivo, a);
    return a != nullptr;
}
inline bool Tiene_Regla(int id) {
    const TReglaEstado r = Pon_Regla_Estado(id, nullptr);
    Pon_Regla_Estado(id, r);
    return r != nullptr;
}

class ComandasTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        TCallbacksHost& c = EngineInterface()->Callbacks();
        c.SetCallbackInputText(Texto_Pedido, this);
        c.SetCallbackProperties(Propiedades_Pedidas, this);
    }

    TEstadoVisto Estado(int id, const char* texto = "") {
        int estilo = -1, marcada = -1;
        uint8_t visible = 9, activa = 9;
        visor_->Estado_Comanda(id, estilo, marcada, visible, activa, texto);
        return {estilo, marcada, visible, activa};
    }
    int Ejecuta(int id, const char* texto = "", int n = -1) {
        return visor_->Ejecuta_Comanda(id, 0, texto, n);
    }

    // One row of a command table: the context it sets, the state record it expects, then the
    // command runs (handled) and the effect is checked.
    struct Caso {
        const char* nombre;
        int id;
        const char* texto;
        int n;
        std::function<void()> contexto;
        TEstadoVisto estado;
        std::function<void()> efecto;
    };
    void Corre(const std::vector<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            c.contexto();
            EXPECT_EQ(Estado(c.id, c.texto), c.estado);
            EXPECT_EQ(Ejecuta(c.id, c.texto, c.n), 1);
            c.efecto();
        }
    }

    // The demo map in the view: the view has a projection and is not empty.
    TMapa* Abre_Mapa() {
        TElementoGPS* e =
            visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1);
        return e && e->Tipo_Obj() == TOG_Mapa ? static_cast<TMapa*>(e) : nullptr;
    }
    // The own mobile holds a position and records into a new log of one segment of three points.
    TDatosMovilMovingMap* Movil_Activo() {
        TDatosMovilMovingMap* m = hub_->fleet.Movil_Propio();
        if (!m) return nullptr;
        m->hasPosition = 1;
        if (!m->trackLog) {
            auto* t = new TVolGPS(&hub_->tracks);
            for (int i = 0; i < 3; ++i) {
                auto* p = new TPuntVol();
                p->coord.Grados_a_Coord(TPuntoGrados(2.2 + i * 0.001, 41.41));
                p->tiempo = 1714996800.0 + i;
                t->Anyade_Punt(p);
            }
            hub_->tracks.Anyade_Vuelo(t, -1);
            m->Asigna_Track(t);
        }
        hub_->fleet.Selecciona_Movil(m);
        return m;
    }

    struct TTextoPedido {
        std::string titulo, pregunta, inicial;
        int modo;
    };
    std::vector<TTextoPedido> textos_;
    std::vector<int> propiedades_;

  private:
    static int Texto_Pedido(void* c, const char* titulo, const char* pregunta, const char* inicial, int modo,
                            bool) {
        static_cast<ComandasTest*>(c)->textos_.push_back({titulo, pregunta, inicial, modo});
        return 1;
    }
    static int Propiedades_Pedidas(void* c, TElementoGPS*, int modo) {
        static_cast<ComandasTest*>(c)->propiedades_.push_back(modo);
        return 1;
    }
};
