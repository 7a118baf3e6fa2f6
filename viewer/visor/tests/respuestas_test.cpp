// The dialog answers' actions and the destination operations: the map rotation and the mobile's
// thresholds from typed texts, the routing map's default country, a waypoint destination whose
// file is opened first, and the off-road demonstration replaying the demo drive.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "elements/ficheros/ficheros_elementos.h"
#include "maps/mapa/mapa_vacio.h"
#include "elements/geocode/geocode.h"
#include "elements/waypoints/balizas.h"
#include "engine/interfaz/engine_interface.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "settings/lang/textos_traducidos.h"
#include "base/strings/dustring.h"
#include "settings/units/unidades.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"

namespace {

// Takes degrees with the longitude first. Expected positions below go through the same conversion
// as the stored ones, so both sides of a comparison are rounded alike.
TPuntoCoord Punto(double lon, double lat) {
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    return p;
}

TConfig& C() {
    return *Config();
}

// A routing map covering two countries, the second also known by a shorter name.
class TVectorialPaises : public IMapaVectorial {
  public:
    // Built with no map behind it: the country lookup needs just the names and the road network
    // flag.
    TVectorialPaises() : IMapaVectorial(50, nullptr) {}
    bool Carga_Estilos(const TStringNomFitx&, DString&) override { return true; }
    bool Abre(const TStringNomFitx&, const TProyeccion&, int, DString&, TMonitorProc*) override {
        return true;
    }
    bool Tiene_Red() const override { return true; }
    int Num_Paises() const override { return 2; }
    // The index is not checked, so 0 and 1 are the valid values, as Num_Paises says. The pointer
    // leads into this object and lives no longer than it does.
    const DString* Pais(int i) const override { return &nombres_[i]; }
    // Null means that the country has no second name, which is the case for index 0; a caller has
    // to test for it.
    const DString* Pais_Alternativo(int i) const override { return i == 1 ? &otro_ : nullptr; }

  private:
    DString nombres_[2] = {"Andorra", "United Kingdom"};
    DString otro_{"UK"};
};

// The results passed to the close-page callback, in order. It lives at file scope because the
// callbacks are lambdas that capture nothing.
std::vector<int> g_cierres;

class RespuestasTest : public VisorTest {
  protected:
    // The list of closings outlives each test, so it is emptied here; otherwise a closing from an
    // earlier test would break the exact comparisons with {1}.
    void SetUp() override {
        VisorTest::SetUp();
        g_cierres.clear();
    }
    // The answer of a typed text to the pending code.
    void Responde_Texto(int codigo, const char* texto) {
        // DlgStat tells EndInputText which question is being answered, so it has to be set just
        // before the call. Its return to 0 shows that the answer was consumed.
        visor_->DlgStat = codigo;
        visor_->EndInputText(1, texto);
        EXPECT_EQ(visor_->DlgStat, 0);
    }
};

TEST_F(RespuestasTest, ARotationTurnsTheMapAndOnlyALargeOneMakesItTrackUp) {
    // Texts are degrees and the expected targets radians: 90 becomes 1.5707964. A text that is no
    // number counts as 0 and still sets a target.
    struct Caso {
        const char* texto;
        float radianes;
        int track_up;
    } casos[] = {{"0.5", 0.5f * 0.0174532924f, 0}, {"90", 1.5707964f, 1}, {"bad", 0.0f, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Cleared for each case: "90" leaves a 1 here, which would make the "bad" case after it
        // fail.
        C().TrackUp_MovingMap = 0;
        // Starts at 0.3 rad, about 17 degrees, so that no target equals the current rotation. Two
        // targets lie below it and one above, hence the speed is compared by magnitude alone.
        visor_->Vista().Set_Rotacion(0.3f);
        Responde_Texto(28, c.texto);
        EXPECT_NEAR(visor_->Rotacion_Destino, c.radianes, 1e-5);
        EXPECT_FLOAT_EQ(std::fabs(visor_->Velocidad_Rotacion), 0.05f);
        EXPECT_EQ(C().TrackUp_MovingMap.GetValor(), c.track_up);
    }
}

TEST_F(RespuestasTest, AThresholdIsTakenInTheUsersUnitFromOneMetreUp) {
    TUnidades* u = Unidades();
    ASSERT_NE(u, nullptr);
    // Codes 23, 24 and 25 address thresholds 0, 1 and 2. The limit applies after conversion to
    // metres: 0.9 miles is 0.9 * 1609.344 = 1448.41 m and is accepted, while 0.9 m and 0.0005 km
    // (0.5 m) are refused although the typed numbers look alike.
    struct Caso {
        TEnumUnidades unidad;
        int codigo;
        const char* texto;
        float esperado;  // metres; 0: unchanged
    } casos[] = {{kUnidadMetro, 23, "0.9", 0},
                 {kUnidadMilla, 24, "0.9", 1448.41f},
                 {kUnidadMetro, 25, "250", 250.0f},
                 {kUnidadKm, 23, "0.0005", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const int n = c.codigo - 23;
        // A known starting value, 7 m and switched off, so that a refused text can be told from an
        // accepted one: acceptance changes the value and also switches the threshold on.
        hub_->fleet.Set_Umbral_Movil(n, 7.0f, false);
        u->Cambia_Default_Unit(kMagDistancia, c.unidad);
        Responde_Texto(c.codigo, c.texto);
        float valor = 0;
        bool activo = false;
        ASSERT_TRUE(hub_->fleet.Get_Umbral_Movil(n, valor, activo));
        if (c.esperado == 0) {
            EXPECT_FLOAT_EQ(valor, 7.0f);
            EXPECT_FALSE(activo);
        } else {
            EXPECT_NEAR(valor, c.esperado, 0.05);
            EXPECT_TRUE(activo);
        }
    }
    // The units object is shared beyond this test, so the distance unit is put back to kilometres.
    u->Cambia_Default_Unit(kMagDistancia, kUnidadKm);
}

TEST_F(RespuestasTest, TheDefaultCountryIsTheRoutingMapsNameForEitherOfItsNames) {
    // Without a routing map and without a catalogue no country can be set.
    EXPECT_FALSE(visor_->SetDefaultCountry("UK"));
    auto* m = new TMapa(nullptr);
    ASSERT_TRUE(Calibra_Mapa_Vacio(*m, Punto(-8.0, 49.0), Punto(2.0, 59.0), 100, 100, nullptr));
    m->virtual_ = false;
    m->nombre = TStringNomFitx("countries.mpv");
    m->Set_Flag(bVisible, true);
    // The map's unique_ptr owns the vector part. It is in place before the map joins the set, so
    // the set never holds this map without its countries.
    m->vectorial = std::make_unique<TVectorialPaises>();
    DString error;
    ASSERT_TRUE(hub_->mapSet.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
    // Emptied first, so that the name read back can come only from the call that follows.
    Config_EscribeString("Mapa", "DefaultCountry", "");
    // "UK" is found as the alternative name of country 1, but what is stored is that country's
    // main name.
    EXPECT_TRUE(visor_->SetDefaultCountry("UK"));
    EXPECT_STREQ(Config_LeeString("Mapa", "DefaultCountry", "").c_str(), "United Kingdom");
    EXPECT_TRUE(visor_->SetDefaultCountry("Andorra"));
    EXPECT_STREQ(Config_LeeString("Mapa", "DefaultCountry", "").c_str(), "Andorra");
    // Names match exactly; an unknown one leaves the setting alone.
    EXPECT_FALSE(visor_->SetDefaultCountry("uk"));
    EXPECT_STREQ(Config_LeeString("Mapa", "DefaultCountry", "").c_str(), "Andorra");
}

TEST_F(RespuestasTest, AWaypointDestinationOpensItsFileFirst) {
    const std::string ruta = carpeta_ + "/targets.wpt";
    {
        // The inner scope ends this object once it is saved; from then on the waypoints exist for
        // the test just as a file on disk.
        TBalizas f(nullptr, 0);
        for (const char* nombre : {"Other", "Target"}) {
            auto* b = new TBaliza(&f);
            b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
            // "Target" lies 0.01 degrees north of "Other", at 41.62, so choosing the wrong
            // waypoint of the file would show in the coordinate.
            b->coord = Punto(1.52, 41.61 + (nombre[0] == 'T' ? 0.01 : 0.0));
            f.Anyade_Baliza(b, -1, false);
        }
        ASSERT_TRUE(FicherosElementos()->Guarda_Como(TStringNomFitx(ruta.c_str()), f, ""));
    }
    // A negative index means not loaded. Without this precondition the test could pass with no
    // file being opened at all.
    ASSERT_LT(hub_->waypointFiles.Busca_Nombre(ruta.c_str()), 0);
    TDatosMovilMovingMap* movil = hub_->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    C().OffRoadOnRoadMode = 0;
    // Kept because the check is relative: a new destination has to raise the journey number by
    // exactly one.
    const int viaje = C().Journey_Identifier.GetValor();
    TGeoCode g;
    g.tipo_geocode = kGeoCodeBaliza;
    g.fichero = ruta.c_str();
    g.nombre_baliza = "Target";
    visor_->Moving_Map_Goto_Geocode(g);
    const int i = hub_->waypointFiles.Busca_Nombre(ruta.c_str());
    ASSERT_GE(i, 0);
    ASSERT_NE(movil->target, nullptr);
    EXPECT_EQ(movil->target->coord, Punto(1.52, 41.62));
    EXPECT_EQ(C().Journey_Identifier.GetValor(), viaje + 1);
    // Loaded now, the file is not opened again.
    visor_->Moving_Map_Goto_Geocode(g);
    // Counted by hand over the whole list, since a lookup by name returns one index and would not
    // reveal a second copy.
    int veces = 0;
    for (int k = 0; k < hub_->waypointFiles.Num_Ficheros(); ++k)
        if (hub_->waypointFiles.Fichero(k)->nombre == TStringNomFitx(ruta.c_str())) ++veces;
    EXPECT_EQ(veces, 1);
}

// The distance in metres from a position to the nearest segment of a track.
double Distancia_A_Track(TVolGPS& t, const TPuntoCoord& p) {
    // Stays at the largest double when the track has fewer than two vertices, so a check for a
    // small distance fails instead of passing on an empty track.
    double mejor = std::numeric_limits<double>::max();
    const double lat0 = p.Lat_Grados() * M_PI / 180;
    // Flat metres east and north with p as the origin. Degrees of longitude shrink with the cosine
    // of p's latitude, so the result holds only for points near p.
    auto xy = [&](const TPuntoCoord& q, double& x, double& y) {
        x = (q.Lon_Grados() - p.Lon_Grados()) * 111320.0 * std::cos(lat0);
        y = (q.Lat_Grados() - p.Lat_Grados()) * 110574.0;
    };
    for (int i = 0; i + 1 < t.Num_Vertices(); ++i) {
        double ax, ay, bx, by;
        xy(*t.CoordPtr(i), ax, ay);
        xy(*t.CoordPtr(i + 1), bx, by);
        const double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
        // The place along the segment nearest to the origin, held within its ends; a zero-length
        // segment uses its first vertex and avoids dividing by zero. From (-30, 40) to (30, 40), l
        // is 3600 and s is 1800 / 3600 = 0.5, giving the point (0, 40) and a distance of 40.
        const double s = l > 0 ? std::clamp(-(ax * dx + ay * dy) / l, 0.0, 1.0) : 0.0;
        mejor = std::min(mejor, std::hypot(ax + s * dx, ay + s * dy));
    }
    return mejor;
}

TEST_F(RespuestasTest, TheOffRoadDemonstrationReplaysTheDemoDriveOnItsTrack) {
    TQuorvGPSEngineInterface* e = EngineInterface();
    ASSERT_NE(e, nullptr);
    // Without the page to close nothing starts.
    e->SetCallbackClosePage(nullptr, nullptr);
    visor_->DlgStat = 33;
    visor_->EndMessageBox(1);
    EXPECT_EQ(hub_->tracks.Num_Vuelos(), 0);
    e->SetCallbackClosePage([](void*, int r) { g_cierres.push_back(r); }, nullptr);
    visor_->DlgStat = 33;
    visor_->EndMessageBox(7);
    EXPECT_EQ(visor_->DlgStat, 0);
    EXPECT_EQ(g_cierres, std::vector<int>{1});
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), 1);
    EXPECT_GE(hub_->mapSet.Num_Mapas(), 1);
    TVolGPS* track = hub_->tracks.Vuelo(0);
    EXPECT_EQ(hub_->animElement, track);
    uint8_t repinta = 0;
    // 100 steps of 100 ms make the ten seconds. The clock moves before each step, so every step
    // sees time that has passed.
    for (int i = 0; i < 100; ++i) {
        host_->Avanza_Reloj(100);
        visor_->Paso_Temporizador(repinta);
    }
    TDatosMovilMovingMap* replay = nullptr;
    for (int i = 0; i < hub_->fleet.Num_Moviles(); ++i)
        if (hub_->fleet.Movil(i)->sourceKind == 3 && hub_->fleet.Movil(i)->hasPosition)
            replay = hub_->fleet.Movil(i);
    ASSERT_NE(replay, nullptr);
    TPuntoCoord p;
    replay->Ultimo(p);
    ASSERT_TRUE(p.Rellenado());
    // Measured to the segments rather than the vertices, because a replayed position may fall
    // between two of them.
    EXPECT_LT(Distancia_A_Track(*track, p), 5.0);
    // Ten seconds in, the replay has left the start.
    EXPECT_GT(TPuntoCoord::Distancia(p, *track->CoordPtr(0), 0), 50.0);
}

TEST_F(RespuestasTest, TheOnRoadDemonstrationHeadsForTheDriveEndAndSaysWhenNoRoadMapCoversIt) {
    TQuorvGPSEngineInterface* e = EngineInterface();
    ASSERT_NE(e, nullptr);
    e->SetCallbackClosePage([](void*, int r) { g_cierres.push_back(r); }, nullptr);
    visor_->DlgStat = 26;
    visor_->EndMessageBox(6);
    EXPECT_EQ(g_cierres, std::vector<int>{1});
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), 1);
    TVolGPS* track = hub_->tracks.Vuelo(0);
    // The last vertex of the loaded track is the destination expected both in the viewer and,
    // within a metre, as the mobile's target.
    const TPuntoCoord fin = *track->CoordPtr(track->Num_Vertices() - 1);
    EXPECT_EQ(visor_->Destino_Demo(), fin);
    bool aviso = false;
    // All boxes are searched, so the notice may come before or after others. The target is still
    // set when it appears.
    for (const std::string& c : host_->Cajas())
        aviso = aviso || c.find("No map with a road network covers this position.") != std::string::npos;
    EXPECT_TRUE(aviso);
    TDatosMovilMovingMap* movil = hub_->fleet.Movil_Actual();
    ASSERT_NE(movil, nullptr);
    ASSERT_NE(movil->target, nullptr);
    EXPECT_LT(TPuntoCoord::Distancia(movil->target->coord, fin, 0), 1.0);
}

int g_idiomas_cambiados = 0;

// A UTF-8 text written as the UTF-16 file the language reader takes.
void Escribe_UTF16(const std::string& ruta, const std::string& utf8) {
    // 65001 is the UTF-8 code page; -1 takes the text up to its terminator.
    DUString u(utf8.c_str(), -1, 65001);
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    // The byte order mark for little-endian, which the loop matches by writing the low byte first:
    // U+00FC goes out as FC 00. Binary mode keeps line-end bytes as they are.
    f << '\xFF' << '\xFE';
    for (const char16_t* p = u.c_str(); *p; ++p)
        f.put(static_cast<char>(*p & 0xFF)).put(static_cast<char>(*p >> 8));
}

// A vector part that counts the language changes it is told of.
class TVectorialIdiomas : public IMapaVectorial {
  public:
    explicit TVectorialIdiomas(TMapa& m) : IMapaVectorial(50, &m) {}
    bool Carga_Estilos(const TStringNomFitx&, DString&) override { return true; }
    bool Abre(const TStringNomFitx&, const TProyeccion&, int, DString&, TMonitorProc*) override {
        return true;
    }
    bool Cambia_Idioma() override {
        ++cambios;
        return true;
    }
    int cambios = 0;
};

TEST_F(RespuestasTest, ALanguageChangeRereadsTheTextsAndRemakesTheDefaultWaypointFile) {
    // Two languages in the program folder; the second has a default waypoint file of its own.
    std::stringstream fixture;
    fixture << std::ifstream(QUORV_TEST_DATA "/dos_idiomas.txt").rdbuf();
    // A fixture that could not be opened ends up as an empty text, not as an error, so it is
    // caught here.
    ASSERT_FALSE(fixture.str().empty());
    Escribe_UTF16(carpeta_ + "/idioma.def", fixture.str());
    DString error;
    ASSERT_TRUE(Inicia_Idioma_GPS(error, (carpeta_ + "/idioma.def").c_str())) << error.c_str();
    ASSERT_STREQ(Linea_Idioma('B', 0).c_str(), "&OK");
    TBalizas* antes = hub_->Get_Balizas_Actual();
    ASSERT_NE(antes, nullptr);
    // A copy, not a reference: the language change closes this file, and antes must not be used
    // after it.
    const TStringNomFitx viejo = antes->nombre;
    TStringNomFitx aleman = viejo;
    // The second language's file is named after the default one plus "_" and the language's short
    // name: "points" with a short name "XX" would give "points_XX".
    DString base(viejo.nom_fitx_sinext());
    base << "_" << IdiomaGPS()->NomCurtIdioma2(1);
    aleman.Set_nom_fitx_sinext(base.c_str());
    {
        TBalizas f(nullptr, 0);
        auto* b = new TBaliza(&f);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, "Heim");
        b->coord = Punto(1.52, 41.61);
        f.Anyade_Baliza(b, -1, false);
        ASSERT_TRUE(FicherosElementos()->Guarda_Como(aleman, f, ""));
    }
    DString titulo;
    // The registration keeps hold of titulo itself, since the language change rewrites it in
    // place. It therefore has to be withdrawn before titulo goes out of scope, as the last line
    // does.
    Registra_Texto_Traducido(titulo, "{E5}");
    TQuorvGPSEngineInterface* e = EngineInterface();
    ASSERT_NE(e, nullptr);
    g_idiomas_cambiados = 0;
    e->SetCallbackLanguageChanged([](void*) { ++g_idiomas_cambiados; }, nullptr);
    Config_EscribeString("General", "ActivatedLanguages", "11");
    // A loaded map with a vector part: its names are taken again.
    TElementoGPS* mapa =
        visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1);
    ASSERT_TRUE(mapa && mapa->Tipo_Obj() == TOG_Mapa);
    auto* vectorial = new TVectorialIdiomas(*static_cast<TMapa*>(mapa));
    // The map takes ownership and drops the vector part it had; the raw pointer serves to read the
    // counter while the map stays loaded.
    static_cast<TMapa*>(mapa)->vectorial.reset(vectorial);
    // Index 1 is the second language, the same index that gave the short name for the waypoint
    // file above.
    visor_->Aplica_Cambio_Idioma(1);
    EXPECT_EQ(vectorial->cambios, 1);
    EXPECT_STREQ(Linea_Idioma('B', 0).c_str(), "&Ja gut");
    EXPECT_STREQ(titulo.c_str(), "f\xC3\xBCnf");
    EXPECT_EQ(g_idiomas_cambiados, 1);
    // The unmodified default file is closed and the language's own opened in its place.
    EXPECT_LT(hub_->waypointFiles.Busca_Nombre(viejo.nom_total()), 0);
    const int i = hub_->waypointFiles.Busca_Nombre(aleman.nom_total());
    ASSERT_GE(i, 0);
    // The single waypoint saved above shows that the file opened is the prepared one.
    EXPECT_EQ(hub_->waypointFiles.Fichero(i)->Num_Balizas(), 1);
    Quita_Texto_Traducido(titulo);
}

}  // namespace
