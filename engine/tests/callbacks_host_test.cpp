// The host callbacks: the message box with and without the host's, the copies the element code
// receives, the data-change notice that cannot recurse, the check marks' message, the file views and
// the pending dialog that the answers continue.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "elements/elementos_inicio.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/model/servicios_elementos.h"
#include "engine/interfaz/callbacks_host.h"
#include "engine/tests/prueba_engine.h"
#include "platform/caja_mensaje.h"
#include "platform/window/ventana_ui.h"

namespace {

struct TAnfitrion {
    std::vector<std::string> llamadas;
    int respuesta = 6;
    TCallbacksHost* host = nullptr;
    int datos = 0;
};

int Caja(void* c, const char* texto, const char* titulo, int estilo, int n, TCallbackQuorv* respuesta) {
    auto* a = static_cast<TAnfitrion*>(c);
    a->llamadas.push_back(std::string(titulo) + ": " + texto + " " + std::to_string(estilo) + " " +
                          std::to_string(n) + (respuesta ? " answer" : ""));
    return a->respuesta;
}

TEST(CallbacksHost, TheMessageBoxIsTheHostsOrTheSystemsAndIsLogged) {
    TLogPrueba log;
    plat::Vacia_Cajas_Sistema();
    plat::Pon_Guion_Cajas_Sistema({plat::kIDNO});
    TCallbacksHost h;
    EXPECT_EQ(h.Caja_Mensaje("Delete it?", "Zelnor", plat::kMB_YESNO), plat::kIDNO);
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas(), std::vector<std::string>{"Zelnor: Delete it?"});
    TAnfitrion a;
    h.SetCallbackMessageBox(&Caja, &a);
    EXPECT_EQ(h.Caja_Mensaje("Saved", "Zelnor", 64), 6);
    EXPECT_EQ(a.llamadas, std::vector<std::string>{"Zelnor: Saved 64 0"});
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 1u);
    EXPECT_EQ(log.Lineas(), (std::vector<std::string>{"MessageBox Delete it?", "MessageBox Saved"}));
    // A null function disables it again.
    h.SetCallbackMessageBox(nullptr, &a);
    h.Caja_Mensaje("Again", "Zelnor", 0);
    EXPECT_EQ(a.llamadas.size(), 1u);
    EXPECT_EQ(plat::Cajas_Sistema_Mostradas().size(), 2u);
    plat::Vacia_Cajas_Sistema();
}

TEST(CallbacksHost, TheMessageBoxPairReachesTheElementCodeWhileItIsSet) {
    Elementos_Inicia();
    TAnfitrion a;
    a.respuesta = kIDSi;
    {
        TCallbacksHost h;
        h.SetCallbackMessageBox(&Caja, &a);
        EXPECT_EQ(MessageBox_Engine("Sign it?", "Track", kMB_SiNo), kIDSi);
        ASSERT_NE(FicherosElementos(), nullptr);
        EXPECT_EQ(FicherosElementos()->Mensaje("Saved", "Files", 64), kIDSi);
        EXPECT_EQ(a.llamadas, (std::vector<std::string>{"Track: Sign it? 4 0", "Files: Saved 64 0"}));
        // Unset, the element model is back to its default answer.
        h.SetCallbackMessageBox(nullptr, nullptr);
        EXPECT_EQ(MessageBox_Engine("Sign it?", "Track", kMB_SiNo), kIDNo);
        h.SetCallbackMessageBox(&Caja, &a);
    }
    // The interface's end takes its copies back.
    EXPECT_EQ(MessageBox_Engine("Sign it?", "Track", kMB_SiNo), kIDNo);
    EXPECT_EQ(a.llamadas.size(), 2u);
    Elementos_Libera();
}

void Datos(void* c, TElementoGPS* e) {
    auto* a = static_cast<TAnfitrion*>(c);
    ++a->datos;
    // A notice raised inside the notice is dropped.
    a->host->Datos_Modificados(e);
}

void Checks(void* c) {
    static_cast<TAnfitrion*>(c)->llamadas.push_back("checks");
}

intptr_t Proc(void*, plat::TVentanaUI* v, uint32_t m, intptr_t p1, intptr_t p2) {
    return v->Proc_Defecto(m, p1, p2);
}

TEST(CallbacksHost, NoticesAndTheCheckMarksMessage) {
    TCallbacksHost h;
    TAnfitrion a;
    a.host = &h;
    h.Datos_Modificados(nullptr);
    h.SetCallbackDatosModif(&Datos, &a);
    h.Datos_Modificados(nullptr);
    EXPECT_EQ(a.datos, 1);
    h.Datos_Modificados(nullptr);
    EXPECT_EQ(a.datos, 2);

    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> v(plat::TVentanaUI::Crea(o, "visor", &Proc, nullptr));
    ASSERT_TRUE(v);
    h.Pon_Ventana(v.get());
    // 6102 is posted with the callback and without one.
    h.Actu_Checks();
    h.SetCallbackActuChecks(&Checks, &a);
    h.Actu_Checks();
    EXPECT_EQ(a.llamadas, std::vector<std::string>{"checks"});
    std::vector<uint32_t> mensajes;
    plat::TMensaje m;
    while (v->Peek(m, true)) mensajes.push_back(m.mensaje);
    EXPECT_EQ(mensajes, (std::vector<uint32_t>{kMensajeActuChecks, kMensajeActuChecks}));
    // Unset services answer their safe values.
    EXPECT_EQ(h.Memoria_UI(), 0);
    EXPECT_FALSE(h.Wake_Up());
    EXPECT_EQ(h.Propiedades(nullptr), 0);
    EXPECT_FALSE(h.Text_View("text", "title"));
}

class TIdiomaPrueba : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        return DString(seccion) == "DuvidAZI" && linea == 50 ? DString("Error: %s File not found")
                                                             : DString("_???_");
    }
};

bool Foto(void* c, TStringNomFitx& f, const char* texto, int flag) {
    static_cast<TAnfitrion*>(c)->llamadas.push_back(std::string(f.nom_total()) + " " + texto + " " +
                                                    std::to_string(flag));
    return true;
}

TEST(CallbacksHost, APictureIsShownOnlyWhenItsFileExists) {
    TIdiomaPrueba idioma;
    SetServiciosIdioma(&idioma);
    TCallbacksHost h;
    TAnfitrion a;
    h.SetCallbackFotoViews(&Foto, &a);
    const std::string ruta = std::string(QUORV_TEST_OUT) + "/foto_host.jpg";
    std::remove(ruta.c_str());
    TStringNomFitx f(ruta.c_str());
    DString error;
    EXPECT_FALSE(h.Foto_View(f, "a picture", error));
    EXPECT_STREQ(error.c_str(), ("Error: " + ruta + " File not found").c_str());
    EXPECT_TRUE(a.llamadas.empty());
    std::system("mkdir -p '" QUORV_TEST_OUT "'");
    std::ofstream(ruta) << "jpeg";
    EXPECT_TRUE(h.Foto_View(f, "a picture", error));
    EXPECT_EQ(a.llamadas, std::vector<std::string>{ruta + " a picture 1"});
    std::remove(ruta.c_str());
    SetServiciosIdioma(nullptr);
}

struct TContinuado {
    std::vector<std::string> vistos;
    TCallbacksHost* host = nullptr;
};

void Continua(void* c, const TDialogoPendiente& p, const TRespuestaDialogo& r) {
    auto* k = static_cast<TContinuado*>(c);
    k->vistos.push_back(std::to_string(p.codigo) + " " + p.texto.c_str() + " " + std::to_string(r.tipo) +
                        " " + std::to_string(r.resultado) + " " + std::to_string(r.indice) +
                        (r.texto ? r.texto : ""));
    // The state is already clear: the continuation may ask its next question.
    EXPECT_EQ(k->host->Pendiente().codigo, 0);
    if (p.codigo == 7) k->host->Espera_Dialogo(8, nullptr, "second");
}

TEST(CallbacksHost, AnswersContinueThePendingOperationAndClearItsCode) {
    TCallbacksHost h;
    TContinuado k;
    k.host = &h;
    h.Pon_Continuacion(7, &Continua, &k);
    h.Pon_Continuacion(8, &Continua, &k);

    // A choice turned down clears the code and continues nothing.
    h.Espera_Dialogo(7, nullptr, "first");
    h.EndAskRadio(0, 2);
    EXPECT_EQ(h.Pendiente().codigo, 0);
    EXPECT_TRUE(k.vistos.empty());
    // Accepted, it continues; the continuation asks again, and the next answer continues that.
    h.Espera_Dialogo(7, nullptr, "first");
    h.EndAskRadio(1, 2);
    EXPECT_EQ(h.Pendiente().codigo, 8);
    h.EndInputText(1, "name");
    EXPECT_EQ(k.vistos, (std::vector<std::string>{"7 first 2 1 2", "8 second 1 1 0name"}));
    EXPECT_EQ(h.Pendiente().codigo, 0);
    // With nothing pending an answer does nothing; nor does a code without a continuation.
    h.EndMessageBox(6);
    h.Espera_Dialogo(9);
    h.EndFileOpen(1, "/tmp/a.gpx", 3);
    EXPECT_EQ(h.Pendiente().codigo, 0);
    EXPECT_EQ(k.vistos.size(), 2u);
    // Message boxes continue whatever button was chosen.
    h.Espera_Dialogo(8, nullptr, "box");
    h.EndMessageBox(7);
    EXPECT_EQ(k.vistos.back(), "8 box 0 7 0");
    h.Pon_Continuacion(8, nullptr, nullptr);
    h.Espera_Dialogo(8);
    h.EndMessageBox(7);
    EXPECT_EQ(k.vistos.size(), 3u);
}

TEST(CallbacksHost, AnswersTheEngineDoesNotWaitForGoUnchangedToTheReceiver) {
    TCallbacksHost h;
    TContinuado k;
    k.host = &h;
    h.Pon_Continuacion(7, &Continua, &k);
    std::vector<std::string> recibidos;
    h.Pon_Receptor_Respuestas(
        [](void* c, const TRespuestaDialogo& r) {
            static_cast<std::vector<std::string>*>(c)->push_back(std::to_string(r.tipo) + " " +
                                                                 std::to_string(r.resultado));
        },
        &recibidos);
    // A turned-down choice reaches the receiver too: it keeps its own pending code.
    h.EndAskRadio(0, 1);
    h.EndMessageBox(6);
    EXPECT_EQ(recibidos, (std::vector<std::string>{"2 0", "0 6"}));
    // The engine's own question is answered by its continuation, not the receiver.
    h.Espera_Dialogo(7, nullptr, "own");
    h.EndInputText(1, "x");
    EXPECT_EQ(recibidos.size(), 2u);
    EXPECT_EQ(k.vistos.size(), 1u);
    h.Pon_Receptor_Respuestas(nullptr, nullptr);
    h.EndMessageBox(7);
    EXPECT_EQ(recibidos.size(), 2u);
}

}  // namespace
