// The demonstration, test and diagnostic commands over the headless map page: each row sets a
// context (the loaded maps, a routing network stand-in, the host's text dialog), then checks the
// state record and what running the command did.
#include <cstdio>

#include "maps/mapa/red_mapa.h"
#include "viewer/visor/tests/prueba_comandas.h"

namespace {

// A network whose blocks take a fixed time to load on the host's clock.
class TSubredPrueba : public IRedMapa {
  public:
    // Keeps a reference to the host, which must outlive the network.
    TSubredPrueba(THostVisor& h, uint32_t ms) : host_(h), ms_(ms) {}
    // Counts every call, also when nothing is loaded, so the tests can tell how often a command
    // released the blocks.
    void Libera_Bloques() override {
        cargada_ = false;
        ++liberadas_;
    }
    // Moves the host's clock instead of waiting, so a measured load takes exactly ms_ and the test
    // stays fast.
    void Recarga_Bloques() override {
        host_.Avanza_Reloj(ms_);
        cargada_ = true;
    }
    // Same cost as a reload, so the time measured does not depend on which of the two calls the
    // command makes.
    void Carga_Bloques() override { Recarga_Bloques(); }
    bool HayRed() const override { return true; }
    int Datum() const override { return 0; }
    int Numero() const override { return 0; }
    int32_t Grupo() const override { return 0; }
    IRedMapa* Red_Gruesa() override { return nullptr; }
    bool Nodo_Cercano(const TPuntoCoord&, float&, int, int32_t&, TPuntoEnRed&) override { return false; }
    bool cargada_ = false;
    int liberadas_ = 0;

  private:
    THostVisor& host_;
    uint32_t ms_;
};

// Serves as both the vector map and its set of networks: Redes returns the object itself. The load
// times differ, 7 and 19 ms, so that swapped results would show in the report.
class TVectorialPrueba : public TVectorialRed, public IRedesMapa {
  public:
    explicit TVectorialPrueba(THostVisor& h) : red0_(h, 7), red1_(h, 19) {}
    IRedMapa* Red_En_Punto(const TPuntoCoord&, float&) override { return nullptr; }
    bool Datos_Producto(int32_t&, DString&, DString&) override { return false; }
    TCapasPolilineas* Capas() override { return nullptr; }
    IRedesMapa* Redes() override { return this; }
    // An index other than 0 or 1 gives null, which ends the list of networks.
    IRedMapa* Subred(int i) override { return i == 0 ? &red0_ : i == 1 ? &red1_ : nullptr; }
    TSubredPrueba red0_, red1_;
};

TVectorialPrueba* g_vectorial = nullptr;
TVectorialRed* Vectorial_Prueba(TMapa&) {
    return g_vectorial;
}

// Records each message box as one string, so that a row can compare text, title and style in a
// single check.
class CmdDemoTest : public ComandasTest {
  protected:
    void SetUp() override {
        ComandasTest::SetUp();
        // The lambda captures nothing, as the callback needs a plain function; the fixture reaches
        // it through the context pointer given as the last argument. The box is answered with 1 at
        // once, so no command waits for a user.
        hub_->SetCallbackMessageBox(
            [](void* c, const char* texto, const char* titulo, int estilo, int, TCallbackQuorv*) {
                static_cast<CmdDemoTest*>(c)->cajas_.push_back(std::string(texto) + "|" + titulo + "|" +
                                                               std::to_string(estilo));
                return 1;
            },
            this);
        titulo_ = Texto_Idioma(SECCION_DUVIDAZI, 1).c_str();
    }
    void TearDown() override {
        Set_Vectorial_Red(nullptr);
        g_vectorial = nullptr;
        ComandasTest::TearDown();
    }
    // Must build the same "text|title|style" form as the callback in SetUp. The title comes from
    // the language texts, so the comparison holds in whatever language is active.
    std::string Caja(const std::string& texto, int estilo) {
        return texto + "|" + titulo_ + "|" + std::to_string(estilo);
    }

    std::vector<std::string> cajas_;
    std::string titulo_;
};

TEST_F(CmdDemoTest, AnnouncementsDebugLineAndThePolygonTest) {
    const TEstadoVisto plano{0, 0, 1, 1};
    const std::string off_road =
        Caja("Now a Off-Road demo will start, using the demo map demo_detail.rmap", 4096);
    const std::string on_road =
        Caja("Now a On-Road demo will start, using the demo map demo_detail.rmap", 4096);
    Corre({
        {"off-road", 1511, "", -1, [] {}, plano,
         [&] {
             // The first row compares the whole list, which proves that a single box was shown;
             // the later rows look at the last entry, as the list keeps growing.
             EXPECT_EQ(cajas_, (std::vector<std::string>{off_road}));
             EXPECT_EQ(visor_->DlgStat, 33);
         }},
        {"on-road", 1513, "", -1, [] {}, plano,
         [&] {
             EXPECT_EQ(cajas_.back(), on_road);
             EXPECT_EQ(visor_->DlgStat, 26);
         }},
        {"off-road again", 1515, "", -1, [] {}, plano,
         [&] {
             EXPECT_EQ(cajas_.back(), off_road);
             EXPECT_EQ(visor_->DlgStat, 33);
         }},
        {"debug line", 2603, "", -1, [] {}, plano,
         [&] {
             ASSERT_EQ(textos_.size(), 1u);
             EXPECT_EQ(textos_[0].titulo, titulo_);
             EXPECT_EQ(textos_[0].pregunta, "Debug Command");
             EXPECT_EQ(textos_[0].inicial, "");
             EXPECT_EQ(textos_[0].modo, 0);
             EXPECT_EQ(visor_->DlgStat, 44);
         }},
        // Without the host's text dialog the code is set all the same.
        {"debug line, no dialog", 2603, "", -1,
         [&] {
             // DlgStat is set back to 0 because the row before left it at 44, and the check below
             // would otherwise pass without the command doing anything.
             EngineInterface()->Callbacks().SetCallbackInputText(nullptr, nullptr);
             visor_->DlgStat = 0;
         },
         plano,
         [&] {
             // Still the one dialog of the row before: nothing was asked this time.
             EXPECT_EQ(textos_.size(), 1u);
             EXPECT_EQ(visor_->DlgStat, 44);
         }},
        {"polygon test", 176, "", -1, [] {}, plano, [&] { EXPECT_TRUE(visor_->Prueba_Pintado); }},
        {"polygon test again", 176, "", -1, [] {}, plano, [&] { EXPECT_FALSE(visor_->Prueba_Pintado); }},
    });
}

// The rows build on each other and their order matters: the map opened in the second stays open
// for the third, and the fourth adds another.
TEST_F(CmdDemoTest, TheRoutingTestNeedsExactlyOneMapWithANetwork) {
    TVectorialPrueba vectorial(*host_);
    const TEstadoVisto plano{0, 0, 1, 1};
    Corre({
        {"no map", 2461, "", -1, [] {}, plano,
         [&] { EXPECT_EQ(cajas_, (std::vector<std::string>{Caja("NO HAY NINGUN MAPA!!", 0)})); }},
        {"one map without a vector map", 2461, "", -1,
         [&] {
             ASSERT_NE(Abre_Mapa(), nullptr);
             // Emptied after the map is opened, so that only boxes shown by the command are
             // compared.
             cajas_.clear();
         },
         plano,
         [&] {
             EXPECT_EQ(cajas_, (std::vector<std::string>{Caja("EL MAPA NO TIENE RED DE ROUTING!!", 0)}));
         }},
        // Sub-network 1 is timed first, then 0; each is left with its blocks released.
        {"one map", 2461, "", -1,
         [&] {
             g_vectorial = &vectorial;
             Set_Vectorial_Red(&Vectorial_Prueba);
             cajas_.clear();
         },
         plano,
         [&] {
             // The times can be compared exactly because the loads themselves move the host's
             // clock, by 7 and 19 ms.
             EXPECT_EQ(cajas_, (std::vector<std::string>{Caja(
                                   "TEST FINALIZADO, RESULTADOS EN QUORVLOG!! RED0 7 ms RED1 19 ms", 0)}));
             EXPECT_FALSE(vectorial.red0_.cargada_);
             EXPECT_FALSE(vectorial.red1_.cargada_);
             // The last of the two releases comes after the timed load, as cargada_ is false
             // again.
             EXPECT_EQ(vectorial.red0_.liberadas_, 2);
         }},
        {"two maps", 2461, "", -1,
         [&] {
             ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", false, -1),
                       nullptr);
             ASSERT_EQ(hub_->mapSet.Num_Mapas(), 2);
             cajas_.clear();
         },
         plano,
         [&] {
             EXPECT_EQ(cajas_, (std::vector<std::string>{Caja("HAY MAS DE 1 MAPA!!", 0)}));
             // The count has not moved since the row before, so the command stopped at the number
             // of maps without touching a network.
             EXPECT_EQ(vectorial.red0_.liberadas_, 2);
         }},
    });
}

// On the demo vector map, whose section holds a detail and a coarse network, both are timed.
TEST_F(CmdDemoTest, TheRoutingTestTimesBothNetworksOfTheDemoVectorMap) {
    ASSERT_NE(visor_->Abre_Fichero(TStringNomFitx(Demo("monaco.mpvf").c_str()), 0, "", false, -1), nullptr);
    ASSERT_EQ(hub_->mapSet.Num_Mapas(), 1);
    Corre({{"monaco", 2461, "", -1, [&] { cajas_.clear(); }, TEstadoVisto{0, 0, 1, 1},
            [&] {
                ASSERT_EQ(cajas_.size(), 1u);
                // Start at -1 so that a number that was not read fails the checks below instead of
                // passing as 0.
                int red0 = -1, red1 = -1;
                // The result counts the numbers read, so it must be 2. The title and style that
                // follow the text in the recorded box are left unread.
                EXPECT_EQ(std::sscanf(cajas_[0].c_str(),
                                      "TEST FINALIZADO, RESULTADOS EN QUORVLOG!! RED0 %d ms RED1 %d ms",
                                      &red0, &red1),
                          2)
                    << cajas_[0];
                // A load may take less than a millisecond on the clock, so 0 is accepted.
                EXPECT_GE(red0, 0);
                EXPECT_GE(red1, 0);
            }}});
}

}  // namespace
