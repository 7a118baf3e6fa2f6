// The fix record, the protocol error and report records, and the window-thread requests.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "comms/gps/datos_gps.h"
#include "comms/gps/error_pr.h"
#include "comms/gps/protocolo.h"

namespace {

// Keeps what is posted; the test plays the window thread.
class TEventoPrueba : public TEventoGPS {
  public:
    // The atomic is set after the message is recorded. A thread that waits on ultimo gets the
    // request from it and need not touch the vector, which has no lock. With acepta false the
    // message is still recorded, but the sender then frees its text, so the pointer kept here must
    // not be used.
    bool Envia(int m, intptr_t p1, intptr_t p2) override {
        mensajes.push_back({m, p1, p2});
        ultimo.store(p1);
        return acepta;
    }
    bool Envia_Unico(int m, intptr_t p1, intptr_t p2) override { return Envia(m, p1, p2); }
    struct Msg {
        int m;
        intptr_t p1, p2;
    };
    std::vector<Msg> mensajes;
    bool acepta = true;
    std::atomic<intptr_t> ultimo{0};
};

TEST(DatosGPS, PresetsCopiesAndTrackPoints) {
    TDatosGPSActual f;
    EXPECT_FALSE(f.punto.Rellenado());
    EXPECT_TRUE(f.hora.Es_Nulo());
    EXPECT_FLOAT_EQ(f.velocidad, -1);
    EXPECT_FLOAT_EQ(f.rumbo, -1);
    EXPECT_FLOAT_EQ(f.rumbo_variacion, -1);
    EXPECT_FLOAT_EQ(f.rumbo_proa, -1);
    EXPECT_FLOAT_EQ(f.punto.altura, -9999);
    EXPECT_EQ(f.satelites, -1);
    EXPECT_EQ(f.estado_datos, 2);
    EXPECT_TRUE(f.hora_receptor);
    EXPECT_TRUE(f.registro_posicion);
    for (bool b : f.Presente) EXPECT_FALSE(b);

    DString* textos[] = {&f.etiqueta, &f.sentencia_posicion, &f.texto_extra1, &f.texto_extra2, &f.texto_satelites,
                         &f.texto_gsa, &f.codigo_fuente, &f.registro_seguimiento, &f.texto_extra3};
    for (auto* t : textos) *t = "fuente";
    TDatosGPSActual c = f;
    DString* copias[] = {&c.etiqueta, &c.sentencia_posicion, &c.texto_extra1, &c.texto_extra2, &c.texto_satelites,
                         &c.texto_gsa, &c.codigo_fuente, &c.registro_seguimiento, &c.texto_extra3};
    // Appending to every text of the copy must leave the source alone; a buffer shared between the
    // two records would show the "x" in both.
    for (auto* t : copias) *t << "x";
    for (auto* t : textos) EXPECT_STREQ(t->c_str(), "fuente");

    TCamposPuntVol p;
    p.rumbo = 7;
    f.satelites = 300;
    f.Copia_a_PuntVol(p);
    // The track point keeps the count in one byte: 300 - 256 = 44.
    EXPECT_EQ(p.satelites, 44);
    EXPECT_EQ(p.rumbo, 7);  // course not available: untouched
    f.rumbo = static_cast<float>(M_PI);
    f.hora = TTempsUTC(2020, 1, 1, 0, 0, 10);
    f.Copia_a_PuntVol(p);
    // Pi radians are 180 degrees, and the track point holds half of that, so that a full circle
    // fits in a byte.
    EXPECT_EQ(p.rumbo, 90);
    EXPECT_DOUBLE_EQ(p.segundos1970, 1577836810.0);

    // A new list already holds one record. Each insertion makes the new record the current one,
    // and Deja_Primero goes back to the original, at the same address.
    TListaDatosGPS l;
    EXPECT_EQ(l.Num_Elem(), 1);
    TDatosGPSActual* primero = &l.Actual();
    for (int i = 0; i < 4; ++i) l.Inserta(new TDatosGPSActual());
    EXPECT_NE(&l.Actual(), primero);
    l.Deja_Primero();
    EXPECT_EQ(l.Num_Elem(), 1);
    EXPECT_EQ(&l.Actual(), primero);
    // The caller owns the returned record, hence the unique_ptr.
    std::unique_ptr<TDatosGPSActual> g(TDatosGPSActual::GetDatosGPSActual());
    EXPECT_EQ(g->estado_datos, 2);
}

TEST(ErrorPr, TextsCodesAndNoAnswer) {
    TErrorPr a(1, "fallo", "detalle", "extra");
    // The extra text is joined to the detail with a space; with an empty detail it is dropped, as
    // the second error shows.
    EXPECT_STREQ(a.Detalle.c_str(), "detalle extra");
    EXPECT_TRUE(a.Reintentable());
    TErrorPr b(0, "aviso", "", "extra");
    EXPECT_TRUE(b.Detalle.IsEmpty());
    EXPECT_FALSE(b.Reintentable());
    TErrorPr n = TErrorPr::No_Responde_Error();
    EXPECT_EQ(n.Codigo, 1);
    EXPECT_EQ(n.No_Responde, 1);
    EXPECT_STREQ(n.Detalle.c_str(), "No contesta - TErrorPrNoResponde");
    TErrorPr c = a;
    EXPECT_STREQ(c.Texto.c_str(), "fallo");
}

TEST(InformeComm, ProgressStatusAndCancel) {
    TEventoPrueba ev;
    TMonitorProc mon;
    TInformeComm inf(&ev, &mon);
    EXPECT_FALSE(inf.Cancelado());
    // With a total of 0 the text can only number the packet; once Pon_Total gives 10, it reads as
    // a part of the whole.
    inf.Inicia_Pasos(0);
    inf.Paso(3);
    EXPECT_STREQ(mon.GetTexto().c_str(), "Paquete 3 ");
    inf.Pon_Total(10);
    // A step of -1 means one more. The earlier Paso(3) does not add to the count, so two such
    // steps give 2.
    inf.Paso(-1);
    inf.Paso(-1);
    EXPECT_EQ(mon.n_hecho.load(), 2);
    EXPECT_STREQ(mon.GetTexto().c_str(), TInformeComm::Texto_Progreso(2, 10).c_str());
    EXPECT_EQ(TInformeComm::Texto_Progreso(2, 10).strstr("%"), -1);

    inf.Mensaje_Estado("Connecting to COM1: at 4800");
    ASSERT_FALSE(ev.mensajes.empty());
    const auto& m = ev.mensajes.back();
    EXPECT_EQ(m.m, kMsgEstado);
    // The text travels as an integer holding a heap pointer, and an accepted post hands its
    // ownership to the receiver.
    char* texto = reinterpret_cast<char*>(m.p1);
    EXPECT_STREQ(texto, "Connecting to COM1: at 4800");
    Libera_Texto_Mensaje(texto);  // the receiver frees it
    EXPECT_STREQ(Texto_Estado_Comm().c_str(), "Connecting to COM1: at 4800");
    ev.acepta = false;  // a refused post frees its own copy (asan watches)
    inf.Mensaje_Estado(std::string(300, 'x').c_str());
    // The stored status is cut: 300 characters go in and 101 remain.
    EXPECT_EQ(Texto_Estado_Comm().strlen(), 101);

    inf.Fin(false, "fallo");
    EXPECT_STREQ(inf.Resultado.c_str(), "fallo");
    // Cancelling through the monitor is enough; the record's own flag, set further down, works
    // without one.
    mon.Cancelar();
    EXPECT_TRUE(inf.Cancelado());
    TInformeComm solo;
    solo.Mensaje_Estado("nada");  // no poster, no monitor
    solo.Cancela = true;
    EXPECT_TRUE(solo.Cancelado());
}

TEST(EjecutaEnVentana, AnsweredLateOrAbandoned) {
    // The wait limit is shared by the whole process. 100 ms keeps the test short, and the last
    // line sets 5000 again.
    TProtocolo::Set_Espera_Ventana(100);
    TInformeComm sin_poster;
    // With nobody to post to, the request fails at once and the function is not run.
    EXPECT_FALSE(TProtocolo::Ejecuta_En_Ventana(sin_poster, [](void*) {}, nullptr));

    // The window thread starts the request before the wait ends and finishes it after: true.
    TEventoPrueba ev;
    TInformeComm ctx(&ev, nullptr);
    std::atomic<int> hecho{0};
    // The request is taken up about 20 ms in, before the 100 ms limit, and its work ends near 220
    // ms. The asker must wait past its limit, because the running function still writes to hecho,
    // which lives on the asker's stack.
    std::thread ventana([&] {
        while (ev.ultimo.load() == 0) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(TProtocolo::Atiende_En_Ventana(ev.ultimo.load()));
    });
    const bool r = TProtocolo::Ejecuta_En_Ventana(
        ctx,
        [](void* d) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            static_cast<std::atomic<int>*>(d)->store(1);
        },
        &hecho);
    ventana.join();
    EXPECT_TRUE(r);
    // The vector is read only here, after the request has ended and the thread has been joined.
    EXPECT_EQ(ev.mensajes[0].m, kMsgEnVentana);
    EXPECT_EQ(hecho.load(), 1);

    // Taken too late: the asker has given up and the window side finds nothing to run.
    TEventoPrueba ev2;
    TInformeComm ctx2(&ev2, nullptr);
    std::atomic<int> corrido{0};
    // No thread serves this request, so the wait runs out.
    EXPECT_FALSE(TProtocolo::Ejecuta_En_Ventana(
        ctx2, [](void* d) { static_cast<std::atomic<int>*>(d)->store(1); }, &corrido));
    ASSERT_EQ(ev2.mensajes.size(), 1u);
    // The posted number outlives the request. Serving it now must run nothing, since the data
    // pointer it came with may no longer be valid.
    EXPECT_FALSE(TProtocolo::Atiende_En_Ventana(ev2.mensajes[0].p1));
    EXPECT_EQ(corrido.load(), 0);
    TProtocolo::Set_Espera_Ventana(5000);
}

}  // namespace
