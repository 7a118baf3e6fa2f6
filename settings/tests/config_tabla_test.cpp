// The settings table of the engine configuration: every row against its member, the counts per
// section and kind, the values held for the whole run, the profile slots, the memory-only and
// registry settings and the enciphered passwords.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "settings/ajustes_inicio.h"
#include "settings/config/config.h"
#include "settings/tests/ajustes_prueba.h"

namespace {

// The tests write gps.ini first, start with Arranca and look at both the members and the file.
// Libera_Config followed by Arranca stands for a second run of the program. The pointer from
// Config() belongs to one run, so it has to be taken again after each restart.
class TablaConfig : public AjustesPrueba {
  protected:
    void TearDown() override {
        // The configuration goes first, while its folder and registry file still exist; the base
        // class then removes them.
        Libera_Config();
        AjustesPrueba::TearDown();
    }
    TConfig* Arranca() {
        Ajustes_Inicia();
        return Config();
    }
    std::string Ini() const { return Contenido(Ruta("gps.ini")); }
};

// The settings of each section by kind; the groups count by their parts.
struct Cuenta {
    // The table of expected counts fills these by position, so their order must not change: {17,
    // 7, 5, 4, ...} is 17 in all, 7 int, 5 bool, 4 text.
    int todos = 0, entero = 0, logico = 0, texto = 0, real = 0, color = 0, entero_p = 0, real_p = 0,
        texto_p = 0, otros = 0;
    bool operator==(const Cuenta& o) const {
        return todos == o.todos && entero == o.entero && logico == o.logico && texto == o.texto &&
               real == o.real && color == o.color && entero_p == o.entero_p && real_p == o.real_p &&
               texto_p == o.texto_p && otros == o.otros;
    }
};

// Comparing texts instead of structs lets a failed check print all ten counts.
std::string Texto(const Cuenta& c) {
    char b[160];
    std::snprintf(
        b, sizeof b, "%d: int %d bool %d text %d float %d colour %d int/p %d float/p %d text/p %d other %d",
        c.todos, c.entero, c.logico, c.texto, c.real, c.color, c.entero_p, c.real_p, c.texto_p, c.otros);
    return b;
}

// Takes off one pair of quotes; the size test keeps a lone quote from counting as both ends.
std::string Sin_Comillas(const char* t) {
    std::string s(t);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The eight slot texts of a per-profile default: fewer values give the first to every slot.
std::vector<std::string> Slots(const std::string& defecto, char sep) {
    std::vector<std::string> v;
    std::string w;
    // The added separator closes the last value, which would otherwise stay in w.
    for (char ch : defecto + sep) {
        if (ch != sep) {
            w += ch;
            continue;
        }
        // Empty parts are skipped, so a closing "|" gives no extra slot, and values after the
        // eighth are dropped.
        if (!w.empty() && v.size() < 8) v.push_back(w);
        w.clear();
    }
    // Missing slots get the first value: "3" becomes eight times "3". Without any value all eight
    // are empty.
    if (v.size() < 8) v.resize(8, v.empty() ? std::string() : v[0]);
    return v;
}

TEST_F(TablaConfig, EveryRowMatchesItsMemberAndThePartsCounts) {
    // This object was not started and has read no file, so its members hold the defaults of
    // construction that the loop compares with the rows.
    auto c = std::make_unique<TConfig>();
    const TFilaAjuste* f = Filas_Ajustes();
    const int n = Num_Filas_Ajustes();

    // Positions 2 to 534 each hold one row; the configuration's own key follows them.
    std::set<int> posiciones;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(posiciones.insert(f[i].posicion).second) << "position " << f[i].posicion;
        if (i > 0) {
            EXPECT_LT(f[i - 1].posicion, f[i].posicion) << f[i].miembro;
        }
    }
    for (int p = 2; p <= 534; ++p) EXPECT_EQ(posiciones.count(p), 1u) << "position " << p;
    // Rows added later (the plug-ins' settings) follow it.
    int propia = 0;
    while (propia < n && f[propia].posicion != 535) ++propia;
    // Without this stop the next line could read past the last row.
    ASSERT_LT(propia, n);
    EXPECT_STREQ(f[propia].clave, "Clave_Cifrado");

    std::map<std::string, Cuenta> cuentas;
    Cuenta total;
    // Adds to one count, chosen by a pointer to member, and to the sum, both for the section and
    // for the total. A section seen for the first time starts at zero.
    auto Cuenta_Kind = [&](const std::string& s, int Cuenta::*campo, int k = 1) {
        cuentas[s].*campo += k;
        cuentas[s].todos += k;
        total.*campo += k;
        total.todos += k;
    };
    for (int i = 0; i < n; ++i) {
        const TFilaAjuste& r = f[i];
        const std::string tipo(r.tipo), sec(r.seccion), clave(r.clave), def = Sin_Comillas(r.defecto);
        SCOPED_TRACE(std::string(r.miembro) + " " + sec + "/" + clave);
        // Rows of plain members are not settings: they have no section or key, and no setting
        // object answers for them.
        if (tipo.rfind("plain_", 0) == 0) {
            EXPECT_TRUE(sec.empty() && clave.empty());
            EXPECT_EQ(Ajuste_De_Fila(*c, i), nullptr);
            continue;
        }
        // Later rows have had their position checked and are left out of the counts.
        if (r.posicion > 534) continue;
        // One row can stand for several settings: this kind adds one other and two texts, "ports"
        // an int and a bool. The totals are thus not the number of rows.
        if (tipo == "recentfiles") {
            Cuenta_Kind(sec, &Cuenta::otros);
            Cuenta_Kind(sec, &Cuenta::texto, 2);
            continue;
        }
        if (tipo == "ports") {
            Cuenta_Kind(sec, &Cuenta::entero);
            Cuenta_Kind(sec, &Cuenta::logico);
            continue;
        }
        static const std::map<std::string, int Cuenta::*> kCampo = {
            {"int", &Cuenta::entero},    {"bool", &Cuenta::logico},   {"text", &Cuenta::texto},
            {"float", &Cuenta::real},    {"colour", &Cuenta::color},  {"intp", &Cuenta::entero_p},
            {"floatp", &Cuenta::real_p}, {"textp", &Cuenta::texto_p},
        };
        auto k = kCampo.find(tipo);
        // Kinds without a count of their own, such as "font", "list" or "date", go under other.
        Cuenta_Kind(sec, k == kCampo.end() ? &Cuenta::otros : k->second);
        if (tipo == "recent" || tipo == "folders") continue;  // checked by member below

        TvarConfig* v = Ajuste_De_Fila(*c, i);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(sec, v->GetSeccion());
        EXPECT_EQ(clave, v->GetClau());
        // Its store: none for memory-only settings (still found by name), else the registry or
        // the settings file; one setting per section and key.
        if (r.marcas & kMarcaMemoria)
            EXPECT_EQ(v->Config(), nullptr);
        else
            EXPECT_EQ(v->Config(), (r.marcas & kMarcaRegistro) ? &c->Registro : c.get());
        TConfiguracion& almacen = (r.marcas & kMarcaRegistro) ? c->Registro : *c;
        EXPECT_EQ(almacen.Busca(r.seccion, r.clave), v);
        // A setting is of the enciphering class exactly when its row is marked secret or its kind
        // is "crypt"; a wrong class would store the value in clear.
        EXPECT_EQ(dynamic_cast<TCryptStringConfig*>(v) != nullptr,
                  (r.marcas & kMarcaSecreto) != 0 || tipo == "crypt");

        // The value at construction is the row's default.
        const bool solo_modo = (r.marcas & kMarcaSoloModo) != 0;
        // Base 0 lets a default be written in decimal or as 0x hexadecimal.
        if (tipo == "int" || tipo == "colour") {
            EXPECT_EQ(static_cast<TintConfig*>(v)->GetValor(),
                      static_cast<int>(std::strtol(def.c_str(), nullptr, 0)));
        } else if (tipo == "bool") {
            EXPECT_EQ(static_cast<TboolConfig*>(v)->GetValor(), def == "true");
        } else if (tipo == "float") {
            EXPECT_EQ(static_cast<TfloatConfig*>(v)->GetValor(), std::strtof(def.c_str(), nullptr));
        } else if (tipo == "text" || tipo == "font" || tipo == "crypt" || tipo == "list") {
            DString t;
            v->GetValorStr(t);
            EXPECT_EQ(def, t.c_str());
        } else if (tipo == "intp" || tipo == "floatp" || tipo == "textp") {
            // Texts are separated by "|" because the panel lists contain commas themselves.
            const std::vector<std::string> s = Slots(def, tipo == "textp" ? '|' : ',');
            for (int m = 0; m < 2; ++m) {
                for (int veh = 0; veh < 4; ++veh) {
                    // The slot is 4 × mode + vehicle: mode 1 with vehicle 2 is slot 6. A mode-only
                    // setting reads the first slot of its mode, 0 or 4, for all four vehicles.
                    const std::string& e = s[4 * m + (solo_modo ? 0 : veh)];
                    if (tipo == "intp")
                        EXPECT_EQ(static_cast<TintConfigRtng*>(v)->GetValor(m, veh), std::atoi(e.c_str()));
                    else if (tipo == "floatp")
                        EXPECT_EQ(static_cast<TfloatConfigRtng*>(v)->GetValor(m, veh),
                                  std::strtof(e.c_str(), nullptr));
                    else
                        EXPECT_EQ(e, static_cast<TstringConfigRtng*>(v)->GetValor(m, veh).c_str());
                }
            }
        } else {
            // Any kind not handled above must be one of these three, so a new kind in the table
            // fails here until it gets its own check.
            EXPECT_TRUE(tipo == "date" || tipo == "span" || tipo == "mode") << tipo;
            EXPECT_EQ(r.marcas, 0);
        }
        if (solo_modo) {
            EXPECT_TRUE(tipo == "intp" || tipo == "floatp" || tipo == "textp");
        }
    }

    // The counts per section and kind.
    const std::map<std::string, Cuenta> kParte = {
        {"General", {17, 7, 5, 4, 0, 0, 0, 0, 0, 1}},
        {"Files", {5, 0, 0, 2, 0, 0, 0, 0, 0, 3}},
        {"Com", {20, 8, 9, 2, 1, 0, 0, 0, 0, 0}},
        {"Balizas", {18, 5, 5, 3, 1, 3, 0, 0, 0, 1}},
        {"Graficas", {11, 5, 4, 1, 0, 0, 0, 0, 0, 1}},
        {"Campos", {13, 2, 0, 11, 0, 0, 0, 0, 0, 0}},
        {"Mapa", {26, 5, 15, 3, 1, 0, 0, 0, 0, 2}},
        {"Colores", {7, 0, 0, 2, 0, 5, 0, 0, 0, 0}},
        {"Windows", {71, 23, 32, 5, 2, 0, 8, 0, 1, 0}},
        {"Play", {4, 3, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"Video", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"Coordenadas", {8, 7, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"TiempoReal", {158, 41, 45, 11, 31, 2, 15, 4, 4, 5}},
        {"Directorios", {21, 3, 4, 11, 0, 0, 0, 0, 0, 3}},
        {"Fotos", {7, 2, 5, 0, 0, 0, 0, 0, 0, 0}},
        {"3D", {23, 10, 4, 1, 2, 3, 2, 1, 0, 0}},
        {"Tracks", {29, 12, 7, 2, 6, 2, 0, 0, 0, 0}},
        {"Units", {12, 11, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"_Default", {7, 0, 0, 6, 1, 0, 0, 0, 0, 0}},
        {"Rutas", {9, 1, 0, 3, 1, 0, 3, 1, 0, 0}},
        {"Vistas", {33, 11, 17, 0, 3, 0, 2, 0, 0, 0}},
        {"Bitmaps", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"DEM", {5, 1, 3, 0, 1, 0, 0, 0, 0, 0}},
        {"Marcas", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"Internet", {3, 2, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"AutoOpen", {3, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
        {"Navigation", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"GPRS", {14, 6, 2, 6, 0, 0, 0, 0, 0, 0}},
    };
    // Compared before the loop, which visits only the expected sections: a section too many would
    // go unnoticed there, and its cuentas[s] adds a missing one as zeros.
    EXPECT_EQ(cuentas.size(), kParte.size());
    for (const auto& [s, esperada] : kParte) EXPECT_EQ(Texto(cuentas[s]), Texto(esperada)) << s;
    // The nine kinds add up to the first number: 167 + 160 + 77 + 52 + 15 + 30 + 6 + 5 + 16 = 528.
    EXPECT_EQ(Texto(total), Texto(Cuenta{528, 167, 160, 77, 52, 15, 30, 6, 5, 16}));

    // The kinds that the loop does not read.
    EXPECT_DOUBLE_EQ(static_cast<TDifTemps>(c->Scan_forMaps_Interval).segundos, 86400);
    EXPECT_DOUBLE_EQ(static_cast<TDifTemps>(c->Append_Cronometro).segundos, 0);
    EXPECT_TRUE(static_cast<TTemps>(c->LastTime_Scan_forMaps) == TTemps(2000, 1, 1, 0, 0, 0));
    EXPECT_TRUE(c->Recent_Datums.ItemVisible(0));
    EXPECT_FALSE(c->Recent_Datums.ItemVisible(1));
    EXPECT_STREQ(c->Recent_Datums[0].c_str(), "WGS 84");
    EXPECT_FALSE(c->Recent_Cities.ItemVisible(0));
    EXPECT_STREQ(c->Fuente_Balizas.cc_str(), "@");
    EXPECT_STREQ(c->Fuente_Graficas.cc_str(), "@");
    EXPECT_EQ(c->Fuente_Graficas.GetFontSize(), 20);
    EXPECT_EQ(c->Color.AsTColorIG().Red(), 255);
    EXPECT_EQ(c->Color.AsTColorIG().Green(), 0);
    EXPECT_EQ(c->Default_Codepage, 65001);
    EXPECT_FALSE(c->Initialised);
    // The function is compiled with the library, sizeof with this test; a difference would mean
    // that the two see different layouts of the class.
    EXPECT_EQ(Tamanyo_Config(), sizeof(TConfig));
}

TEST_F(TablaConfig, ThreeSettingsHoldTheirValueForTheRun) {
    // Each value differs from the one expected below, so a value taken from the file would show.
    Escribe(Ruta("gps.ini"),
            "[Coordenadas]\r\nDatum=5\r\nDefault_UTM_Zone=12\r\nPrecision_Display=2\r\n[Mapa]\r\n"
            "Pintar_en_BitmapBase=0\r\n[GPRS]\r\nGPRS_Sending_Enabled=1\r\n[General]\r\n"
            "ActivatedLanguages=101\r\n");
    // Read before the start-up: the default, for the whole run.
    Crea_Config();
    TConfig* c = Config();
    // Reading is what fixes the value: this asks before Ajustes_Inicia, gets 30 and not the 12 of
    // the file, and the same 30 must come back after the start.
    EXPECT_EQ(c->Default_UTM_Zone.GetValor(), 30);
    EXPECT_STREQ(c->ActivatedLanguages.cc_str(), "111111111111111111111");
    c = Arranca();
    EXPECT_EQ(c->Default_UTM_Zone.GetValor(), 30);
    EXPECT_STREQ(c->ActivatedLanguages.cc_str(), "111111111111111111111");
    EXPECT_EQ(c->Datum.GetValor(), 0);
    EXPECT_TRUE(c->Pintar_en_BitmapBase.GetValor());
    EXPECT_FALSE(c->GPRS_Sending_Enabled.GetValor());
    EXPECT_EQ(c->Precision_Display.GetValor(), 0);
    EXPECT_TRUE(c->Initialised);
    // A later assignment writes; the next run holds 0 again.
    c->Datum = 5;
    // The assignment reaches the file only for certain after this, so the text is looked at
    // afterwards.
    c->Flush();
    EXPECT_NE(Ini().find("Datum=5"), std::string::npos);
    Libera_Config();
    c = Arranca();
    EXPECT_EQ(c->Datum.GetValor(), 0);
    // Holding 0 in memory must not write it back: the 5 in the file survives the second start.
    EXPECT_NE(Ini().find("Datum=5"), std::string::npos);
    EXPECT_NE(Ini().find("Pintar_en_BitmapBase=0"), std::string::npos);
}

TEST_F(TablaConfig, ProfileSlots) {
    // Only the mode is set, so the values below come from the defaults and the slot rule.
    Escribe(Ruta("gps.ini"), "[TiempoReal]\r\nOffRoadOnRoadMode=1\r\n");
    TConfig* c = Arranca();
    // Mode 1, the default vehicle types: vehicle 2, slot 6; mode-only settings slot 4.
    EXPECT_EQ(c->Vehicle_Type.GetValor(), 2);
    EXPECT_FLOAT_EQ(c->CruiseSpeed.GetValor(), 22.22f);
    EXPECT_EQ(c->Time_To_Recenter.GetValor(), 10);
    EXPECT_EQ(c->Show_Route_Overview.GetValor(), 1);
    EXPECT_EQ(c->ModeBearing.GetValor(), 1);
    EXPECT_STREQ(c->UITheme.GetValor().c_str(), "gray");
    EXPECT_EQ(c->Params_Shortest_Route.GetValor(), 7);
    EXPECT_FLOAT_EQ(c->Fov_Perspective_Angle.GetValor(), 60);
    // Mode-only: slot 4 whatever the vehicle type; ordinary: 4 × mode + vehicle.
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(c->Show_Route_Overview.GetValor(1, v), 1);
        EXPECT_EQ(c->Show_Route_Overview.GetValor(0, v), 0);
        EXPECT_EQ(c->Pixels_Linea_Proa.GetValor(0, v), 2000);
        EXPECT_EQ(c->Pixels_Linea_Proa.GetValor(1, v), 2000);
        // Just slot 3 holds a 1, which tells the vehicle part of the index from the mode part.
        EXPECT_EQ(c->Hint_Mode_Coordinates.GetValor(0, v), v == 3 ? 1 : 0);
        EXPECT_EQ(c->Hint_Mode_Coordinates.GetValor(1, v), 0);
    }
    EXPECT_STREQ(c->UITheme.GetValor(0, 3).c_str(), "highcontrast");
    EXPECT_STREQ(c->UITheme.GetValor(1, 3).c_str(), "gray");
    // The panel lists end with "|": eight profiles, none empty.
    EXPECT_STREQ(
        c->Campos_Status_MovingMap_OnOffRoad7.GetValor(1, 3).c_str(),
        "{R137}_0:385,301,21,86;{H166}_1:86,19,340,341,311,323,65,317;{H220}_2:300,301,307,22,386,47,387");
    EXPECT_STREQ(c->Campos_Status_MovingMap_OnOffRoadANTPlus7.GetValor(1, 3).c_str(),
                 "{R137}_0:303,301,21,86;{H166}_1:376,377,381,322,303,301,305,323;{E316}_4:19,383,47,66");
    // The change works at once, without a restart: mode 0 brings vehicle type 0, so slot 0 answers
    // with 0.83 where slot 6 gave 22.22.
    c->OffRoadOnRoadMode = 0;
    EXPECT_EQ(c->Vehicle_Type.GetValor(), 0);
    EXPECT_FLOAT_EQ(c->CruiseSpeed.GetValor(), 0.83f);
    EXPECT_STREQ(c->Nom_Bitmap_MovingMap2.GetValor().c_str(), "A1_red_walk.png");

    // Without profiles every per-profile setting and the vehicle type use slot 6.
    c->UseProfiles = 0;
    EXPECT_EQ(c->Vehicle_Type.GetValor(), 2);
    // The mode is still 0 here; slot 0 would give 0.83.
    EXPECT_FLOAT_EQ(c->CruiseSpeed.GetValor(), 22.22f);
    EXPECT_FLOAT_EQ(c->MinSpeed_Moving.GetValor(), 1.4f);
    EXPECT_EQ(c->Show_Route_Overview.GetValor(), 1);
    EXPECT_EQ(c->Hint_Mode_Altitude.GetValor(), 0);
    EXPECT_EQ(c->Params_Shortest_Route.GetValor(), 7);
    EXPECT_STREQ(c->UITheme.GetValor().c_str(), "gray");
    EXPECT_STREQ(c->Nom_Bitmap_MovingMap2.GetValor().c_str(), "A1_red.png");
}

TEST_F(TablaConfig, MemoryOnlySettingsNeverReachTheFile) {
    Escribe(Ruta("gps.ini"),
            "[Directorios]\r\nIconosBalizas_Combo_2=other.zip\r\ndir_icons_movingmap_3=x.zip\r\n");
    TConfig* c = Arranca();
    // The start may write to the file itself, so that is flushed before the copy is taken; later
    // differences can then come only from the assignments below.
    c->Flush();
    const std::string antes = Ini();
    // By name they answer from their members, never from the file.
    EXPECT_STREQ(Config_LeeString("Directorios", "IconosBalizas_Combo_2", "").c_str(), "quorvgps.zip");
    EXPECT_STREQ(Config_LeeString("Directorios", "dir_icons_movingmap_3", "").c_str(), "movingmap.zip");
    EXPECT_STREQ(Config_LeeString("Directorios", "CouseTrackIcons_3", "").c_str(), "garmin_edge.zip");
    // Values are set through the member and by name, then read the other way round: both ways must
    // reach the same object.
    c->IconosBalizas_Combo_2 = "mine.zip";
    c->GPRS_Sending_Enabled = true;
    Config_EscribeString("Directorios", "CouseTrackIcons_3", "edge2.zip");
    EXPECT_STREQ(c->CouseTrackIcons_3.cc_str(), "edge2.zip");
    EXPECT_STREQ(Config_LeeString("Directorios", "IconosBalizas_Combo_2", "").c_str(), "mine.zip");
    EXPECT_TRUE(c->GPRS_Sending_Enabled.GetValor());
    c->Flush();
    Libera_Config();
    // Compared after the configuration is released, so that a write at that moment would be
    // noticed too.
    EXPECT_EQ(Ini(), antes);
    c = Arranca();
    // A new run starts from the defaults again, as neither value was stored.
    EXPECT_FALSE(c->GPRS_Sending_Enabled.GetValor());
    EXPECT_STREQ(c->IconosBalizas_Combo_2.cc_str(), "quorvgps.zip");
}

TEST_F(TablaConfig, PathExeGoesOnlyToTheRegistry) {
    TConfig* c = Arranca();
    c->Path_EXE = "/opt/zelnor";
    c->Flush();
    EXPECT_EQ(Ini().find("Path_EXE"), std::string::npos);
    std::u16string u;
    // The registry path ends with the section, and the setting's key is the value name. The text
    // is kept there as UTF-16.
    ASSERT_TRUE(plat::Registro_Lee("HKEY_LOCAL_MACHINE\\SOFTWARE\\QuorvGPS\\General", "Path_EXE", u));
    EXPECT_EQ(u, u"/opt/zelnor");
    Libera_Config();
    c = Arranca();
    EXPECT_STREQ(c->Path_EXE.Valor().c_str(), "/opt/zelnor");
}

TEST_F(TablaConfig, PasswordsAreNeverStoredInClear) {
    // gps.default supplies the key for the passwords, so it must exist before the start.
    Escribe(Ruta("gps.default"), "[General]\r\nClave_Cifrado=the key of these settings, test only\r\n");
    // An older file kept one password in clear, the other enciphered with another key.
    Escribe(Ruta("gps.ini"),
            "[GPRS]\r\nGPRS_User_Password=old plain pw\r\n"
            "Password_Private_Channel=25D3E87196C81A0AAEAACD9493A7078F2CA90069B8E6594157142804B89FC966\r\n");
    TConfig* c = Arranca();
    // No Flush was called: the start itself replaces the plain password by its enciphered form,
    // and the member still gives the plain value.
    EXPECT_EQ(Ini().find("old plain pw"), std::string::npos);
    EXPECT_NE(Ini().find("GPRS_User_Password="), std::string::npos);
    EXPECT_STREQ(c->GPRS_User_Password.Valor().c_str(), "old plain pw");
    // Another key's form reads as empty and stays as it was.
    EXPECT_STREQ(c->Password_Private_Channel.Valor().c_str(), "");
    // Text that this key cannot read is left alone, so it is not lost for whoever has the right
    // key.
    EXPECT_NE(Ini().find("25D3E87196C81A0AAEAACD9493A7078F2CA90069B8E6594157142804B89FC966"),
              std::string::npos);
    // One password goes through the member and one by name, because both ways must encipher.
    c->Password_Private_Channel = "channel 7";
    Config_EscribeString("GPRS", "GPRS_User_Password", "new pw");
    c->Flush();
    Libera_Config();
    // Read after the release, when all writes are done. The copy also serves the last comparison.
    const std::string f = Ini();
    EXPECT_EQ(f.find("new pw"), std::string::npos);
    EXPECT_EQ(f.find("channel 7"), std::string::npos);
    // The values must not get out through the log either.
    EXPECT_EQ(Todo_El_Log().find("new pw"), std::string::npos);
    EXPECT_EQ(Todo_El_Log().find("old plain pw"), std::string::npos);
    c = Arranca();
    EXPECT_STREQ(c->GPRS_User_Password.Valor().c_str(), "new pw");
    EXPECT_STREQ(c->Password_Private_Channel.Valor().c_str(), "channel 7");
    EXPECT_STREQ(Config_LeeString("GPRS", "Password_Private_Channel", "").c_str(), "channel 7");
    // The plain value is taken once: the enciphered one is not taken for a plain text again.
    Libera_Config();
    // Enciphering the stored form a second time would change the file; it has to be the same, byte
    // for byte, after another whole run.
    EXPECT_EQ(Ini(), f);
}

// No gps.default is written here, so there is nothing to encipher with. The old value works as it
// is and its line in the file is not touched.
TEST_F(TablaConfig, WithoutAKeyAnOlderPlainPasswordServesTheRunUntouched) {
    const std::string ini = "[GPRS]\r\nGPRS_User_Password=old plain pw\r\n";
    Escribe(Ruta("gps.ini"), ini);
    TConfig* c = Arranca();
    EXPECT_STREQ(c->GPRS_User_Password.Valor().c_str(), "old plain pw");
    // A new value is kept for the run only: nothing is stored in clear.
    c->GPRS_User_Password = "new pw";
    EXPECT_STREQ(c->GPRS_User_Password.Valor().c_str(), "new pw");
    c->Flush();
    Libera_Config();
    // The new value lived in memory only, and the file keeps the old line for the next run.
    EXPECT_EQ(Ini().find("new pw"), std::string::npos);
    EXPECT_NE(Ini().find("GPRS_User_Password=old plain pw"), std::string::npos);
    EXPECT_EQ(Todo_El_Log().find("old plain pw"), std::string::npos);
}

}  // namespace
