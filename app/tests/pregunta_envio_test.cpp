// The question before a Garmin track upload: asked from a communications thread, its pages run on
// the window thread, and its answers are 0 (no, or a cancelled name), 1 with the typed name, and 3
// when the protocol offers it and the name is kept.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_message_box.h"
#include "app/dialogs/pregunta_envio.h"
#include "app/tests/dialogos_prueba.h"
#include "comms/gps/protocolo.h"
#include "tracks/vol_gps.h"

namespace {

// The window poster of the test: message 5702 reaches the application's window.
class TEventoPrueba : public TEventoGPS {
  public:
    explicit TEventoPrueba(plat::TVentanaUI& v) : v_(v) {}
    bool Envia(int m, intptr_t p1, intptr_t p2) override {
        v_.Post(static_cast<uint32_t>(m), p1, p2);
        return true;
    }
    bool Envia_Unico(int m, intptr_t p1, intptr_t p2) override { return Envia(m, p1, p2); }

  private:
    plat::TVentanaUI& v_;
};

// A page that answers by itself once shown, and notes whether it ran on the window thread.
template <class Base>
class TRespondida : public Base {
  public:
    template <class... A>
    TRespondida(std::vector<std::string> ordenes, std::atomic<int>& en_ventana, A&&... a)
        : Base(std::forward<A>(a)...), ordenes_(std::move(ordenes)), en_ventana_(en_ventana) {}
    void OnCommand(TPDAUIEngineCommand& c) override {
        Base::OnCommand(c);
        if (c.command != "load") return;
        if (this->engine && static_cast<TPDAUIEngineWinCE*>(this->engine)->Window()->En_Hilo_Ventana()) ++en_ventana_;
        for (const std::string& o : ordenes_) {
            TPDAUIEngineCommand r(nullptr, o.c_str());
            Base::OnCommand(r);
        }
    }

  private:
    std::vector<std::string> ordenes_;
    std::atomic<int>& en_ventana_;
};

TEST_F(Dialogos, TheUploadQuestionAnswersFromACommThreadWithItsPagesOnTheWindowThread) {
    struct Caso {
        const char* caja;
        std::vector<std::string> entrada;
        int opciones;
        int respuesta;
        const char* nombre;
    } casos[] = {{"no", {}, 0, 0, ""},
                 {"yes", {"cancel"}, 0, 0, ""},
                 {"yes", {"right", "key50", "ok"}, 0, 1, "Morning2"},
                 {"yes", {"ok"}, 3, 3, "Morning"},
                 {"yes", {"ok"}, 0, 1, "Morning"}};
    TEventoPrueba evento(Ventana());
    for (const Caso& c : casos) {
        std::atomic<int> en_ventana{0};
        fabrica_.caja = [&](TZelnorApp& app, const TPedidoMessageBox& p) -> TPDAUIEngineElementPage* {
            auto* b = new TRespondida<TPageMessageBox>({c.caja}, en_ventana, app, p.cuenta_atras);
            b->kind = p.codigo_botones;
            b->text = p.texto;
            return b;
        };
        fabrica_.entrada = [&](TZelnorApp& app, const DString& t, const DString& m, const DString& i) {
            return new TRespondida<TPageInputBox>(c.entrada, en_ventana, app, t, m, i, nullptr, 0, true, false);
        };
        TVolGPS pista(nullptr);
        pista.nombre = TStringNomFitx("/data/Morning.gpx");
        TInformeComm ctx;
        ctx.Evento = &evento;
        std::atomic<int> respuesta{-1};
        DString nombre;
        std::thread comm([&] { respuesta = Pregunta_Envio_Track_App(ctx, pista, nombre, c.opciones); });
        for (int i = 0; i < 5000 && respuesta.load() < 0; ++i) {
            plat::TMensaje m;
            if (Ventana().Peek(m, true)) Ventana().Dispatch(m);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        comm.join();
        const std::string donde =
            std::string(c.caja) + " " + std::to_string(c.entrada.size()) + " " + std::to_string(c.opciones);
        EXPECT_EQ(respuesta.load(), c.respuesta) << donde;
        if (c.respuesta) {
            EXPECT_STREQ(nombre.c_str(), c.nombre) << donde;
        }
        EXPECT_EQ(en_ventana.load(), std::string(c.caja) == "yes" ? 2 : 1) << donde;
        EXPECT_EQ(UI().TopPage(), base_) << donde;
        // The name answers the question, never a text request of the engine's.
        for (const std::string& l : motor_->llamadas) EXPECT_EQ(l.rfind("EndInputText", 0), std::string::npos) << l;
    }
}

}  // namespace
