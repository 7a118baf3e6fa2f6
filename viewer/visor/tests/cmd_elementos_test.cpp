// The element, list and file commands over the headless map page: each row sets a context (waypoint
// files, the view, settings, folders), then checks the state record and what running the command
// did (questions asked, lists offered, waypoints made, files kept or deleted).
#include <filesystem>
#include <fstream>
#include <functional>

#include "elements/capas/capa_polilineas.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/alarmas/alarms_manager.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/raster/cache_disco_raster.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_comandas.h"

namespace {

namespace fs = std::filesystem;

class CmdElementosTest : public ComandasTest {
  protected:
    void SetUp() override {
        ComandasTest::SetUp();
        EngineInterface()->Callbacks().SetCallbackListas(Lista_Pedida, this);
        EngineInterface()->Callbacks().SetCallbackFileOpen(Fichero_Pedido, this);
        // Every test starts without waypoint files.
        TVecBalizas& w = hub_->waypointFiles;
        while (w.Num_Ficheros() > 0) w.Elimina_Fichero(w.Num_Ficheros() - 1);
    }
    TQuorvGPSEngineInterface& Engine() { return *host_->Engine().Engine(); }
    void TearDown() override {
        if (VectorP<TCapasPolilineasMain>* r = Registro_Capas(); r && capas_) {
            for (int i = r->Num_Elem() - 1; i >= 0; --i)
                if (r->Elem(i) == capas_) r->Elimina_Pos(i);
            delete capas_;
        }
        ComandasTest::TearDown();
    }

    // A modified waypoint file of n waypoints, named but without a file of its own unless propio.
    TBalizas* Fichero_Modificado(const char* nombre, int n, bool propio) {
        auto* f = new TBalizas(&hub_->waypointFiles);
        f->nombre = TStringNomFitx((carpeta_ + "/" + nombre).c_str());
        for (int i = 0; i < n; ++i) {
            auto* b = new TBaliza(f);
            b->coord.Grados_a_Coord(TPuntoGrados(2.2 + i * 0.001, 41.41));
            f->Anyade_Baliza(b, -1, false);
        }
        hub_->waypointFiles.Anyade_Fichero(f);
        // One with a file of its own was read from it.
        f->Set_Flag(bNuevo, !propio);
        f->Set_Flag(bModificado, true);
        f->Set_Flag(0x2, propio);
        return f;
    }
    int Balizas_Totales() {
        int n = 0;
        for (int i = 0; i < hub_->waypointFiles.Num_Ficheros(); ++i)
            n += hub_->waypointFiles.Fichero(i)->Num_Balizas();
        return n;
    }
    // A registered layer set whose "POIs" layer holds the named sub-layers.
    void Registra_Capas_POI(std::initializer_list<const char*> nombres) {
        capas_ = new TCapasPolilineasMain();
        auto* raiz = new TCapaPolilineas();
        raiz->nombre = "POIs";
        capas_->Anyade_Capa(raiz);
        raiz->subcapas = new TCapasPolilineas(raiz, 1);
        for (const char* n : nombres) {
            auto* c = new TCapaPolilineas();
            c->nombre = n;
            raiz->subcapas->Anyade_Capa(c);
        }
        ASSERT_NE(Registro_Capas(), nullptr);
        Registro_Capas()->Inserta(capas_, 0);
    }
    static void Escribe(const std::string& ruta) { std::ofstream(ruta) << "x"; }

    struct TListaPedida {
        TElementoGPS* e;
        int tipo, flags;
        std::string titulo;
    };
    std::vector<TListaPedida> listas_;
    int dialogos_ = 0;
    TCapasPolilineasMain* capas_ = nullptr;

  private:
    static int Fichero_Pedido(void* c, TOpenFileNameQuorv&) {
        ++static_cast<CmdElementosTest*>(c)->dialogos_;
        return 1;
    }
    static int Lista_Pedida(void* c, TElementoGPS* e, int tipo, const TTipoObjetoGPS*,
                            EFlagsContextMenuElemGPS f, const char* titulo) {
        static_cast<CmdElementosTest*>(c)->listas_.push_back(
            {e, tipo, static_cast<int>(f), titulo ? titulo : ""});
        return 1;
    }
};

TEST_F(CmdElementosTest, WaypointFilesListsAndMaps) {
    TConfig& cfg = *Config();
    TBalizas* a = nullptr;
    TBalizas* b = nullptr;
    size_t cajas = 0;
    const TEstadoVisto activo{0, 0, 1, 1}, inactivo{0, 0, 1, 0};
    Corre({
        // The empty view: no best map, no waypoint under the keyboard cursor.
        {"best map on an empty view", 330, "", -1, [] {}, inactivo,
         [&] { EXPECT_EQ(hub_->mapSet.Num_Mapas(), 0); }},
        {"waypoint without a coordinate", 450, "", -1,
         [&] {
             visor_->Punto_Cursor = TPointIG(400, 240);
             visor_->DlgStat = 0;
         },
         activo,
         [&] {
             EXPECT_EQ(Balizas_Totales(), 0);
             EXPECT_EQ(visor_->DlgStat, 0);
             EXPECT_TRUE(propiedades_.empty());
         }},
        // 510 with an empty parameter opens nothing; its entry is shown while the recent list
        // holds one.
        {"recent file, empty", 510, "", -1,
         [&] { cfg.Recent.Recent.Nuevo_Archivo(Demo("demo_detail.rmap").c_str()); }, activo,
         [&] { EXPECT_EQ(hub_->mapSet.Num_Mapas(), 0); }},
        {"recent file, named", 510, Demo("demo_detail.rmap").c_str(), -1, [] {}, activo,
         [&] { EXPECT_EQ(hub_->mapSet.Num_Mapas(), 1); }},
        {"hidden second recent entry", 511, "", -1, [] {}, TEstadoVisto{0, 0, 0, 1}, [] {}},
        // 414 on three modified files without a file of their own: one question, then the
        // next after each answer.
        {"close three modified files", 414, "", -1,
         [&] {
             Fichero_Modificado("uno.wpt", 2, false);
             Fichero_Modificado("dos.wpt", 1, false);
             Fichero_Modificado("tres.wpt", 1, false);
             cajas = host_->Cajas().size();
         },
         activo,
         [&] {
             ASSERT_EQ(host_->Cajas().size(), cajas + 1);
             EXPECT_EQ(visor_->DlgStat, 52);
             EXPECT_EQ(visor_->PilaDlgStats.Num_Elem(), 2);
             for (int k = 2; k <= 3; ++k) {
                 Engine().EndMessageBox(7);
                 EXPECT_EQ(host_->Cajas().size(), cajas + k);
             }
             Engine().EndMessageBox(7);
             EXPECT_EQ(host_->Cajas().size(), cajas + 3);
             EXPECT_EQ(hub_->waypointFiles.Num_Ficheros(), 0);
             EXPECT_EQ(visor_->DlgStat, 0);
         }},
        {"close with no files", 414, "", -1, [] {}, inactivo, [&] { EXPECT_EQ(visor_->DlgStat, 0); }},
        // 403 on a modified file that has no file of its own asks instead of saving.
        {"close the active file asks", 403, "", -1,
         [&] {
             a = Fichero_Modificado("activo.wpt", 1, false);
             cajas = host_->Cajas().size();
         },
         activo,
         [&] {
             EXPECT_EQ(visor_->DlgStat, 52);
             EXPECT_EQ(visor_->DlgElem, a);
             ASSERT_EQ(host_->Cajas().size(), cajas + 1);
             EXPECT_NE(host_->Cajas().back().find("activo.wpt"), std::string::npos) << host_->Cajas().back();
             EXPECT_FALSE(fs::exists(carpeta_ + "/activo.wpt"));
             Engine().EndMessageBox(2);
             EXPECT_EQ(hub_->waypointFiles.Num_Ficheros(), 1);
         }},
        // 406 with two files: the one with a file of its own is written in place, the other is
        // left to a save-as step.
        {"save two files", 406, "", -1,
         [&] {
             b = Fichero_Modificado("propio.wpt", 1, true);
             visor_->DlgStat = 0;
         },
         activo,
         [&] {
             EXPECT_TRUE(fs::exists(carpeta_ + "/propio.wpt"));
             EXPECT_FALSE(b->Modificado());
             EXPECT_TRUE(a->Modificado());
             EXPECT_FALSE(fs::exists(carpeta_ + "/activo.wpt"));
             EXPECT_EQ(visor_->DlgElem, a);
             EXPECT_EQ(visor_->DlgStat, 17);
             EXPECT_EQ(dialogos_, 1);
         }},
        // 312: the routing map's POI layers open only when there is a single one.
        {"routing POI layers, two", 312, "", -1,
         [&] {
             Registra_Capas_POI({"Fuel", "Food"});
             visor_->DlgStat = 0;
             listas_.clear();
         },
         activo,
         [&] {
             EXPECT_TRUE(listas_.empty());
             EXPECT_EQ(visor_->DlgStat, 0);
         }},
        {"waypoint list", 177, "", -1, [&] { listas_.clear(); }, activo,
         [&] {
             ASSERT_EQ(listas_.size(), 1u);
             EXPECT_EQ(listas_[0].e, &hub_->waypointFiles);
             EXPECT_EQ(listas_[0].tipo, 131);
             EXPECT_EQ(listas_[0].flags, 16);
             EXPECT_EQ(visor_->DlgStat, 37);
         }},
        // With the map in the view a waypoint goes under the cursor, with its properties page.
        {"waypoint at the cursor", 450, "", -1, [] {}, activo,
         [&] {
             EXPECT_EQ(Balizas_Totales(), 3);
             EXPECT_EQ(visor_->DlgStat, 4);
             ASSERT_EQ(propiedades_.size(), 1u);
             EXPECT_EQ(propiedades_[0], 1);
             ASSERT_NE(visor_->DlgElem, nullptr);
             EXPECT_TRUE(visor_->DlgElem->Flag(0x40));
         }},
        {"locked file", 450, "", -1, [&] { hub_->waypointFiles.GetBalizasActivas()->Set_Flag(0x10, true); },
         inactivo, [] {}},
        {"best map on a view", 330, "", -1, [] {}, activo, [] {}},
        {"show all maps", 343, "", -1, [&] { Config_EscribeInt("Mapa", "Show_All_Maps", 0); },
         TEstadoVisto{1, 0, 1, 1}, [&] { EXPECT_TRUE(Config_LeeBool("Mapa", "Show_All_Maps", false)); }},
        {"new route", 809, "", -1, [] {}, activo,
         [&] {
             ASSERT_GT(hub_->routes.rutas.Num_Elem(), 0);
             EXPECT_EQ(hub_->currentElement, hub_->routes.rutas.Elem(hub_->routes.rutas.Num_Elem() - 1));
             EXPECT_EQ(visor_->Estado, ESTADO_EDITA_PUNTOS);
         }},
        {"open dialog", 701, "", -1,
         [&] {
             dialogos_ = 0;
             visor_->DlgStat = 0;
         },
         activo,
         [&] {
             EXPECT_EQ(dialogos_, 1);
             EXPECT_EQ(visor_->DlgStat, 9);
         }},
        // 503 clears everything without questions.
        {"clear everything", 503, "", -1, [&] { visor_->Estado = ESTADO_EDITA_PUNTOS; }, activo,
         [&] {
             EXPECT_EQ(hub_->mapSet.Num_Mapas(), 0);
             EXPECT_EQ(hub_->routes.rutas.Num_Elem(), 0);
             EXPECT_EQ(visor_->Estado, ESTADO_NORMAL);
             EXPECT_EQ(visor_->DlgStat, 0);
         }},
    });
}

// 356 is enabled while the maps in display order hold more than one vector layer between them.
TEST_F(CmdElementosTest, VectorLayersOfTheShownMapsEnableTheirItem) {
    const TEstadoVisto activo{0, 0, 1, 1}, inactivo{0, 0, 1, 0};
    EXPECT_EQ(Estado(356), inactivo);
    TMapa* m = Abre_Mapa();
    ASSERT_NE(m, nullptr);
    ASSERT_GT(hub_->mapSet.Orden().Indice(m), -1);
    auto capa = [&](int32_t tipo) {
        auto c = std::make_unique<TMapa>(m);
        c->tipo_mapa = tipo;
        m->Crea_Capas().mapas.push_back(std::move(c));
    };
    capa(kMapaVectorial);
    capa(kMapaRaster);
    EXPECT_EQ(Estado(356), inactivo);
    capa(kMapaVectorial | kMapaCalculado);
    EXPECT_EQ(Estado(356), activo);
    EXPECT_EQ(Ejecuta(356), 0);
}

// 323 opens the catalogue's map that covers the whole view, nothing when that map is the active
// one, and nothing at all on an empty view.
TEST_F(CmdElementosTest, TheMapCoveringTheView) {
    EXPECT_EQ(Estado(323), (TEstadoVisto{0, 0, 1, 0}));
    EXPECT_EQ(Ejecuta(323), 1);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 0);
    visor_->Indexa_Mapas(nullptr, true, true);
    ASSERT_GT(hub_->catalogue->Num_Mapas(), 1);
    // The overview map, zoomed in until the detailed demo map covers the whole view.
    TElementoGPS* e = visor_->Abre_Fichero(TStringNomFitx(Demo("demo_topo.map").c_str()), 0, "", true, -1);
    ASSERT_NE(e, nullptr);
    visor_->Zoom_A_Elemento(e, -1.0f, 100.0f, false);
    for (int k = 0; k < 4; ++k) {
        Ejecuta(101);
        visor_->Dc_Pocket.Actualiza_Matrices();
    }
    EXPECT_EQ(Estado(323), (TEstadoVisto{0, 0, 1, 1}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Ejecuta(323), 1);
        EXPECT_EQ(hub_->mapSet.Num_Mapas(), 2);
        EXPECT_STREQ(hub_->mapSet.GetMapaActivo()->nombre.nom_fitx_ext(), "demo_detail.rmap");
    }
}

TEST_F(CmdElementosTest, WebMapCacheIsEmptiedOnlyInAFolderOfItsOwn) {
    const std::string cache = carpeta_ + "/webcache";
    fs::create_directories(cache);
    const std::string tesela = cache + "/web-3-4-5.exti", tipo = cache + "/web-3-4-5.extt";
    const std::string ajena = cache + "/notes.txt", enlazada = carpeta_ + "/ajena-1-2-3.exti";
    const std::string en_programa = carpeta_ + "/prog-1-2-3.exti";
    for (const std::string& f : {tesela, tipo, ajena, enlazada, en_programa}) Escribe(f);
    fs::create_symlink(enlazada, cache + "/link-1-2-3.exti");
    ASSERT_NE(Cache_Disco_Raster(), nullptr);
    size_t cajas = 0;
    auto refusa = [&](const char* carpeta) {
        SCOPED_TRACE(carpeta);
        Config_EscribeString("Directorios", "CacheWebMaps", carpeta);
        cajas = host_->Cajas().size();
        EXPECT_EQ(Ejecuta(397), 1);
        EXPECT_EQ(host_->Cajas().size(), cajas + 1);
        EXPECT_TRUE(fs::exists(en_programa));
    };
    refusa(".");
    refusa("");
    refusa("/");
    refusa(carpeta_.c_str());
    refusa((carpeta_ + "/").c_str());
    Config()->Data.Vacia();
    Config()->Data.Anyade(cache.c_str());
    refusa(cache.c_str());
    EXPECT_TRUE(fs::exists(tesela));
    Config()->Data.Vacia();
    Config()->Data.Anyade(".");

    Config_EscribeString("Directorios", "CacheWebMaps", cache.c_str());
    EXPECT_EQ(Estado(397), (TEstadoVisto{0, 0, 1, 1}));
    cajas = host_->Cajas().size();
    EXPECT_EQ(Ejecuta(397), 1);
    EXPECT_EQ(host_->Cajas().size(), cajas);
    EXPECT_FALSE(fs::exists(tesela));
    EXPECT_FALSE(fs::exists(tipo));
    EXPECT_TRUE(fs::exists(ajena));
    EXPECT_TRUE(fs::exists(enlazada));
}

// The alarm command (234, the data panel's "Alarm" on a field): a field with an alarm opens that
// alarm; a field without one opens a new one, which a cancelled sheet leaves out of the alarms in
// use; a text that is no field opens nothing.
TEST_F(CmdElementosTest, TheAlarmCommandOpensTheFieldsAlarmMadeWhenMissing) {
    Config_EscribeString("Alarms", "21", "1,1,120,0,0");
    Config()->Activated_Alarms = DString("21,");
    hub_->fleet.Carga_Alarmas();
    struct Caso {
        const char* texto;
        int campo;  // the alarm the sheet shows; 0 none
    };
    for (const Caso& c : {Caso{"21", 21}, Caso{"41", 41}, Caso{"", 0}, Caso{"0", 0}, Caso{"x", 0}}) {
        SCOPED_TRACE(c.texto);
        propiedades_.clear();
        visor_->DlgStat = 0;
        EXPECT_EQ(Ejecuta(234, c.texto), 1);
        if (c.campo == 0) {
            EXPECT_TRUE(propiedades_.empty());
            EXPECT_EQ(visor_->DlgStat, 0);
            continue;
        }
        ASSERT_EQ(propiedades_, std::vector<int>{1});
        EXPECT_EQ(visor_->DlgStat, 47);
        ASSERT_TRUE(visor_->Alarmas);
        ASSERT_NE(visor_->Alarmas->alarma, nullptr);
        EXPECT_EQ(visor_->Alarmas->alarma->fieldId, c.campo);
        EXPECT_EQ(visor_->Alarmas->alarma, hub_->fleet.Busca_Alarma(c.campo));
        if (c.campo == 41) {
            // Turned on and the sheet accepted: the new alarm is in use.
            visor_->Alarmas->alarma->belowOn = 1;
            Engine().EndProperties(visor_->Alarmas.get(), 1);
            EXPECT_STREQ(static_cast<DString>(Config()->Activated_Alarms).c_str(), "21,41,");
        } else {
            Engine().EndProperties(visor_->Alarmas.get(), 0);
        }
    }
    // A new alarm left with both directions off is not kept.
    EXPECT_EQ(Ejecuta(234, "37"), 1);
    Engine().EndProperties(visor_->Alarmas.get(), 0);
    EXPECT_EQ(hub_->fleet.Busca_Alarma(37), nullptr);
    EXPECT_STREQ(static_cast<DString>(Config()->Activated_Alarms).c_str(), "21,41,");
}

}  // namespace
