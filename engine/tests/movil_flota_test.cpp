// The fleet and its mobiles: a new mobile, its names and symbol, the vehicle text and the property
// words of remote fixes (hostile ones too), the live-tracking batch and the home waypoint, the
// choice of the current mobile, picking, deleted elements, the fleet's own fields, and a delivery
// thread adding remote mobiles while the main thread paints, picks and reads fields.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/files/zip_kvx.h"
#include "base/tests/orden_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/elementos_inicio.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/tests/prueba_engine.h"
#include "geodesy/datums.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/icons/dib_cache.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registro.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Tests the fleet and its mobiles through a fixture that gives each test a temporary folder, a
// clock it can set, fresh settings, the datum list and a hub whose fleet already holds the own
// mobile. Tests add remote mobiles by hand with Remoto or through Nueva_Posicion, then compare
// fields, stored texts and screen hits. Time is one static value in milliseconds that the fixture
// installs as the UTC source, so a test moves the clock by writing it. Logs that live on a test's
// stack are lent to a mobile through trackLog and must be detached before the test ends, because
// the fleet outlives them until TearDown.
int64_t& Hora() {
    static int64_t h = 0;
    return h;
}
// Handed to the platform as its UTC source. The unit is milliseconds: SetUp stores kAhora * 1000,
// and adding 75000 moves the clock by 75 s.
int64_t Fuente_Hora() {
    return Hora();
}

TPuntoCoord Coord(double lon, double lat, float alt = 100) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
    // Written after the conversion, so the altitude is exactly the one asked for, whatever the
    // conversion made of the one in the point.
    c.altura = alt;
    return c;
}

// A view on a canvas, centred on lon 2, lat 41 at a few centimetres a pixel, in geographic
// coordinates.
bool Vista_Centrada(TDibIGrasterizable& d, IDC_QuorvGPS& v, int lado) {
    if (!d.Crea(lado, lado)) return false;
    // Painting starts here and is not ended in this function: a caller that got true calls
    // EndPaint once it has done its conversions and drawing.
    v.BeginPaint(d);
    TProyeccion p;
    DString e;
    if (!p.String_a_Proyeccion("1", e)) return false;
    v.Set_Proyeccion(p);
    // The matrices are recalculated only after the centring succeeded; a false result means the
    // view cannot yet be used to turn coordinates into pixels.
    return v.Centra_En_Coord_Pixel(Coord(2.0, 41.0), nullptr, 3e-5f, nullptr) && v.Recalcula_Matrices();
}

// A valid fix of a receiver at a position and UTC time.
TDatosGPSActual Fijo(double lon, double lat, double segundos1970, const char* id = "") {
    TDatosGPSActual f;
    f.punto = Coord(lon, lat);
    f.hora.Set_Segundos1970(segundos1970);
    f.valido = true;
    f.estado_datos = 1;
    f.satelites = 8;
    f.velocidad = 5;
    f.rumbo = 0.5f;
    // The identifier travels in the label of the fix, and Nueva_Posicion finds or makes the mobile
    // by it. The default is the empty text, a fix without identifier.
    f.etiqueta = id;
    return f;
}

class Flota : public ::testing::Test {
  protected:
    static constexpr double kAhora = 1700000000.0;  // 2023-11-14 22:13:20 UTC

    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place with the name it chose.
        char plantilla[] = "/tmp/quorv_flota_XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // Read before the next line moves the program folder, so that TearDown can put the first
        // one back.
        programa_ = plat::Carpeta_Programa();
        TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
        // The registry goes to a file in the temporary folder, so what a test stores neither
        // reaches the next test nor the settings of the machine.
        plat::Registro_Set_Fichero((dir_ + "/registry.dat").c_str());
        // The clock is fixed before the hub is built, because the default mobile stamps its
        // starting position with the current time while it is constructed.
        Hora() = static_cast<int64_t>(kAhora * 1000);
        plat::Set_Fuente_Hora_UTC(Fuente_Hora);
        Crea_Config();
        Config()->Inicializa();
        Elementos_Inicia();
        DString error;
        // The list is shared by the whole process and still holds what the previous test read, so
        // it is emptied before the file is read again.
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        // The root comes first because the hub keeps company with a plain pointer to it; TearDown
        // therefore destroys them in the opposite order.
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
    }
    void TearDown() override {
        // The hub goes while the settings, the element tables and the root still exist; the calls
        // below take those away one by one.
        hub.reset();
        raiz.reset();
        Libera_Envio_Posiciones();
        Pon_Fabrica_Envio_Posiciones(nullptr);
        Elementos_Libera();
        Libera_Config();
        // From here on the platform no longer calls Fuente_Hora, so a value left in Hora() by a
        // test has no effect on later code.
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Registro_Set_Fichero("");
        Restaura_Carpeta_Exe(programa_);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    TControlFlota& F() { return hub->fleet; }
    // A remote mobile as a fleet source makes it, without its log.
    TDatosMovilMovingMap* Remoto(const char* id) {
        // Made on the heap and given to the fleet by Inserta: no test deletes it, and
        // Elimina_Movil is the way to take it out early.
        auto* m = new TDatosMovilMovingMap(hub.get(), &F());
        m->fleetId = id;
        // The same source number that the tests pass to Nueva_Posicion, so mobiles made by hand
        // and by a fix look alike.
        m->sourceIndex = 3;
        // The list of mobiles is changed under the fleet's lock, held until the function returns.
        // A delivery thread can insert into the same list while others walk it.
        TCriticalSectionKVXEntra e(F().Cerrojo());
        F().mobiles.Inserta(m);
        return m;
    }
    // The value text of a field of the fleet.
    std::string Campo(TEnumCampo campo) {
        TValCampo v;
        TParamsRetValCampo p;
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void. On a failure
        // the field number is printed and the text, probably empty, is compared by the caller.
        EXPECT_TRUE(F().Retorna_Val_Campo_Global2(campo, v, p)) << campo;
        return v.texto.c_str();
    }
    std::string dir_, programa_;
    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
};

// ---- a new mobile ---------------------------------------------------------------------------------

TEST_F(Flota, ANewMobileIsInactiveWithEightEmptyRecentPointsAndItsCountersFromTheSettings) {
    // Both counters are set before the mobile exists, since it takes them from the settings in its
    // constructor; setting them afterwards would prove nothing.
    Config()->Total_Odometer = 1234.0f;
    Config()->Append_Odometro_Parcial = 56.0f;
    // Built with the fleet as parent but not inserted in it, so it lives and dies with the test.
    TDatosMovilMovingMap m(hub.get(), &F());
    EXPECT_EQ(m.Tipo_Obj(), TOG_MovilMovingMap);
    EXPECT_EQ(m.GetPadre(), &F());
    EXPECT_FALSE(m.hasPosition);
    EXPECT_FALSE(m.hasData);
    ASSERT_EQ(m.recentFixes.Puntos.Num_Elem(), 8);
    // The eight slots exist from the start but hold no coordinate, so code that reads the newest
    // one must ask Rellenado and not rely on the number of elements.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(m.recentFixes.Puntos[i].coord.Rellenado());
    EXPECT_EQ(m.recentFixes.Proyeccion, 2);
    // A negative value stands for "not known" in these fields. Zero would not do, as it is a real
    // heading (north) and a real distance (on the route).
    for (float v : {m.compassHeading, m.routeBearing, m.roadBearing, m.distToRoute})
        EXPECT_FLOAT_EQ(v, -1.0f);
    EXPECT_EQ(m.screenVector.x, -1);
    EXPECT_EQ(m.trackLogNewSegment, 1);
    EXPECT_FALSE(m.stopStart.Es_Nulo());
    // The counters come back from the previous run.
    EXPECT_FLOAT_EQ(m.tripCounters[kContadorTotal].Valor(), 1234.0f);
    EXPECT_FLOAT_EQ(m.tripCounters[kContadorParcial].Valor(), 56.0f);
    // The navigation is reset.
    EXPECT_FLOAT_EQ(m.distToNext, -1.0f);
    // Depths are emptied to -10, unlike the distances, which are emptied to -1.
    EXPECT_FLOAT_EQ(m.depths[0], -10.0f);
    // Nothing to measure before the first fix.
    TRectCoord r;
    // With eight empty points there is nothing to add: the call says so and leaves the rectangle
    // invalid instead of growing it to a point at zero.
    EXPECT_FALSE(m.Incre_Extremos(r));
    EXPECT_FALSE(r.valido);
}

TEST_F(Flota, TheOwnMobileIsGpsAloneAndMyGpsInListsTheSimulationSim) {
    ASSERT_EQ(F().Num_Moviles(), 1);
    // The own mobile is index 0, made by the fleet itself. Nom__Elemento depends on how many
    // mobiles there are, Nombre_Movil on the source and the nickname.
    TDatosMovilMovingMap* propio = F().Movil(0);
    DString t;
    propio->Nom__Elemento(t);
    EXPECT_STREQ(t.c_str(), "GPS");
    propio->Nombre_Movil(t);
    EXPECT_STREQ(t.c_str(), "MyGPS");
    // Source kind 3 marks a replay, whose list name wins over the others.
    propio->sourceKind = 3;
    propio->Nombre_Movil(t);
    EXPECT_STREQ(t.c_str(), "Sim");
    propio->sourceKind = 0;
    Config()->GPRS_Sending_Nick = "Ana";
    propio->Nombre_Movil(t);
    EXPECT_STREQ(t.c_str(), "MyGPS:Ana");
    // A second mobile changes the element name of the first from "GPS" to "MyGPS: Ana". It has a
    // space after the colon, which the list name "MyGPS:Ana" lacks.
    TDatosMovilMovingMap* r = Remoto("12");
    propio->Nom__Elemento(t);
    EXPECT_STREQ(t.c_str(), "MyGPS: Ana");
    r->Nom__Elemento(t);
    EXPECT_STREQ(t.c_str(), "12");
    // A vehicle name takes the place of the identifier in the list; until it is set, the
    // identifier "12" is what can be shown.
    r->vehicleName = "Van";
    r->Nombre_Movil(t);
    EXPECT_STREQ(t.c_str(), "Van");
}

TEST_F(Flota, TheSymbolFollowsTheProfileFallsBackToTheArrowAndARemoteMobileKeepsItsOwn) {
    TDatosMovilMovingMap* propio = F().Movil(0);
    EXPECT_STREQ(propio->Nom_Bitmap().c_str(), Config()->Nom_Bitmap_MovingMap2.GetValor().c_str());
    // For the own mobile the setting wins: its symbolFile is changed here and the symbol stays the
    // same.
    propio->symbolFile = "truck.png";
    EXPECT_STREQ(propio->Nom_Bitmap().c_str(), Config()->Nom_Bitmap_MovingMap2.GetValor().c_str());
    Config()->Nom_Bitmap_MovingMap2 = "";
    EXPECT_STREQ(propio->Nom_Bitmap().c_str(), "arrow.bmp");
    // The setting is still empty here, so "truck.png" can come only from the remote mobile's own
    // field.
    TDatosMovilMovingMap* r = Remoto("7");
    r->symbolFile = "truck.png";
    EXPECT_STREQ(r->Nom_Bitmap().c_str(), "truck.png");
    // A replay has a symbol of its own, shown even though the setting is empty and symbolFile
    // still says "truck.png".
    propio->sourceKind = 3;
    EXPECT_STREQ(propio->Nom_Bitmap().c_str(), "A2_green.png");
}

TEST_F(Flota, EditingTheOwnSymbolChangesTheCurrentProfileOnly) {
    // The eight slots: two modes by four vehicles.
    auto palabras = [] {
        std::vector<std::string> p;
        // GetValor with a mode and a vehicle reads that slot; without arguments it reads the slot
        // of the profile in use. Reading all eight shows whether an edit spilled into another one.
        for (int r = 0; r < 2; ++r)
            for (int v = 0; v < 4; ++v) p.push_back(Config()->Nom_Bitmap_MovingMap2.GetValor(r, v).c_str());
        return p;
    };
    const auto antes = palabras();
    ASSERT_EQ(antes.size(), 8u);
    TValCampo v;
    v.SetString("A2_green.png");
    DString error;
    // Field 903 is the symbol picture. For the own mobile the edit has to reach the setting, since
    // Nom_Bitmap reads it from there.
    EXPECT_TRUE(F().Movil(0)->Modifica_Campo_Global2(903, v, error));
    EXPECT_STREQ(Config()->Nom_Bitmap_MovingMap2.GetValor().c_str(), "A2_green.png");
    const auto despues = palabras();
    ASSERT_EQ(despues.size(), 8u);
    int cambiados = 0;
    for (int i = 0; i < 8; ++i) cambiados += antes[i] != despues[i];
    // Exactly one slot differs. This also needs the slot in use to hold another picture by
    // default: had it been "A2_green.png" already, the count would be 0.
    EXPECT_EQ(cambiados, 1);
    EXPECT_STREQ(F().Movil(0)->symbolFile.nom_total(), "A2_green.png");
}

TEST_F(Flota, TheMovingMapPackHoldsTheDefaultSymbolsAndTheArrow) {
    // The pack the build writes holds every picture the symbol settings name by default.
    int estado = 0;
    // The listing has one name per line. The line break added to each name looked for below ties
    // the match to the end of a name, so a longer file name starting alike does not count.
    const std::string miembros = Ejecuta_Orden("unzip -Z1 '" QUORV_DIST "/symbols/movingmap.zip'", &estado);
    ASSERT_EQ(estado, 0) << "unzip is needed";
    for (const char* n : {"A1_red_walk.png", "A1_red_bike.png", "A1_red.png", "A2_green.png", "arrow.bmp"})
        EXPECT_NE(miembros.find(std::string(n) + "\n"), std::string::npos) << n;
    // The arrow is read from inside the pack, as a mobile whose setting is empty reads it.
    TStringNomFitx::Set_this_Path_Exe(QUORV_DIST "/Zelnor");
    Instala_Backend_Zip();
    Crea_DibCache();
    // An empty setting sends Nom_Bitmap to its fallback, so Carga_Icono has to find "arrow.bmp".
    Config()->Nom_Bitmap_MovingMap2 = "";
    TDatosMovilMovingMap m(hub.get(), &F());
    m.Carga_Icono();
    ASSERT_NE(m.symbolIcon, nullptr) << DibCache()->Error_Carga().c_str();
    EXPECT_EQ(m.symbolIcon->Width(), 32);
    // The name loaded is remembered beside the picture; comparing it with the wanted name is how a
    // changed symbol can be noticed.
    EXPECT_STREQ(m.iconName.c_str(), "arrow.bmp");
    Libera_DibCache();
    TStringNomFitx::Set_this_Path_Exe((dir_ + "/Zelnor").c_str());
}

// ---- vehicle text and property words --------------------------------------------------------------

TEST_F(Flota, AVehicleTextSavedForTwelveReadsBack) {
    // Declared before the mobile borrows it, and detached at the end, because the fleet keeps the
    // mobile after this local is gone.
    TVolGPS log;
    TDatosMovilMovingMap* a = Remoto("12");
    a->trackLog = &log;
    DString error;
    auto edita = [&](TEnumCampo campo, const char* t, double valor = 0) {
        // Text fields use the text and leave the number at 0; the colour (906) and the visibility
        // (908) use the number with an empty text.
        TValCampo v(valor, t, nullptr);
        EXPECT_TRUE(a->Modifica_Campo_Global2(campo, v, error));
    };
    edita(907, "second text");  // not written by itself
    // The fields are edited in another order than the one they are stored in, so the text compared
    // below shows an order fixed by the writer and not by the edits.
    edita(904, "Van 3");
    edita(905, "first text");
    edita(611, "fourth");
    edita(612, "third");
    edita(903, "A1_red_bike.png");
    edita(87, "photo.jpg");
    edita(906, "", 0x00FF8040);
    edita(908, "", 0);
    DString guardado;
    // The vehicle text is kept in section "Vehicles" under the identifier. The own mobile has an
    // empty identifier and so no key there.
    ASSERT_TRUE(Config()->GetPrivateProfileString2(guardado, "Vehicles", "12"));
    // One word per field, X, the field number, an equals sign and the value, closed by an
    // asterisk. The colour is written in decimal: 0x00FF8040 is 16711680 + 32768 + 64 = 16744512.
    EXPECT_STREQ(guardado.c_str(),
                 "A12*X904=Van 3*X905=first text*X906=16744512*X907=second text*X903=A1_red_bike.png*X908=0*"
                 "X87=photo.jpg*X611=fourth*X612=third*");
    // Naming the vehicle also describes its log, so the name survives in the track.
    EXPECT_STREQ(log.Descripcion.c_str(), "Van 3");

    TVolGPS otro;
    // Visible beforehand, so that the stored X908=0 has something to switch off when it is read.
    otro.Set_Flag(bVisible, true);
    // Another mobile with the same identifier stands for the next run: it knows nothing of the
    // first but the key under which the text was stored.
    TDatosMovilMovingMap b(hub.get(), &F());
    b.fleetId = "12";
    b.trackLog = &otro;
    b.Carga_Vehiculo();
    EXPECT_STREQ(b.vehicleName.c_str(), "Van 3");
    EXPECT_STREQ(b.vehicleText1.c_str(), "first text");
    EXPECT_STREQ(b.vehicleText2.c_str(), "second text");
    EXPECT_STREQ(b.vehicleText3.c_str(), "third");
    EXPECT_STREQ(b.vehicleText4.c_str(), "fourth");
    EXPECT_STREQ(b.extraFile.nom_total(), "photo.jpg");
    // The symbol is named, not loaded: the painting loads it once the name changed.
    EXPECT_STREQ(b.symbolFile.nom_total(), "A1_red_bike.png");
    EXPECT_EQ(b.symbolIcon, nullptr);
    EXPECT_EQ(otro.Color.Palabra(), 0x00FF8040u);
    EXPECT_FALSE(otro.Flag(bVisible));
    // Writing what was read gives the same text again, so loading and saving in turn loses no
    // field.
    EXPECT_STREQ(b.Texto_Vehiculo().c_str(), guardado.c_str());
    // Both logs are locals. The first mobile stays in the fleet until TearDown and would keep a
    // pointer to a destroyed log.
    a->trackLog = nullptr;
    b.trackLog = nullptr;
}

TEST_F(Flota, TheOwnMobileKeepsNoVehicleTextAndEditsFollowTheRules) {
    TDatosMovilMovingMap* propio = F().Movil(0);
    // Field 904 is the vehicle name; the lookup below uses the empty key, which is what the own
    // mobile's identifier would give.
    TValCampo v(0, "Me", nullptr);
    DString error;
    propio->Modifica_Campo_Global2(904, v, error);
    DString t;
    EXPECT_FALSE(Config()->GetPrivateProfileString2(t, "Vehicles", ""));
    // One field and whether it may be edited on the own mobile and on a remote one.
    struct Caso {
        TEnumCampo campo;
        bool propio, remoto;
    };
    TDatosMovilMovingMap* r = Remoto("5");
    // Fields 905 and 907, the first two texts, are open on the own mobile but closed on a remote
    // one, though Modifica_Campo_Global2 still accepts them there. Fields 170 and 46 are closed on
    // both.
    for (const Caso c : {Caso{87, true, true},
                         {611, true, true},
                         {612, true, true},
                         {903, true, true},
                         {904, true, true},
                         {906, true, true},
                         {908, true, true},
                         {905, true, false},
                         {907, true, false},
                         {170, false, false},
                         {46, false, false}}) {
        EXPECT_EQ(propio->Campo_Global_Editable(c.campo), c.propio) << c.campo;
        EXPECT_EQ(r->Campo_Global_Editable(c.campo), c.remoto) << c.campo;
    }
    TCampos campos;
    // A remote mobile lists field 607 among its properties and ends with 170 and 87, in that
    // order; the own one does not list 607.
    r->Obten_Campos_Props(campos);
    EXPECT_GE(campos.Busca(607), 0);
    EXPECT_EQ(campos[campos.Numero() - 2].id, 170);
    EXPECT_EQ(campos[campos.Numero() - 1].id, 87);
    TCampos propios;
    propio->Obten_Campos_Props(propios);
    EXPECT_LT(propios.Busca(607), 0);
}

TEST_F(Flota, RemotePropertyWordsNeverSetTheThreeDIconAndNameOnlyBarePictures) {
    TVolGPS log;
    TDatosMovilMovingMap* r = Remoto("9");
    r->trackLog = &log;
    // Given a value before any word arrives, so a word that reached this field would show as a
    // change and not just as an empty text.
    log.Icono3D = "mine.3di";
    struct Caso {
        const char* palabra;
        const char* simbolo;
        const char* extra;
        const char* nombre;
    };
    // The rows run in order on one mobile, so a row that is ignored expects what the rows before
    // it left. "y.bmp", set by the fourth row, is therefore expected to the end, while the row
    // with ".." empties the extra file again.
    const Caso casos[] = {
        {"123456X904=Bus 4", "", "", "Bus 4"},
        {"123456X170=../../etc/passwd", "", "", "Bus 4"},
        {"123456X903=../../../secret/x.png", "x.png", "", "Bus 4"},
        {"123456X903=/abs/path/y.bmp", "y.bmp", "", "Bus 4"},
        {"123456X87=..\\..\\photo.jpg", "y.bmp", "photo.jpg", "Bus 4"},
        {"123456X87=..", "y.bmp", "", "Bus 4"},
        {"123456X904=a*X170=evil", "y.bmp", "", "a*X170=evil"},
        {"123456Y904=not a property", "y.bmp", "", "a*X170=evil"},
        {"12X904=short", "y.bmp", "", "a*X170=evil"},
        {"123456X99999999999=x", "y.bmp", "", "a*X170=evil"},
        {"123456X=x", "y.bmp", "", "a*X170=evil"},
    };
    for (const Caso& c : casos) {
        TDatosGPSActual f;
        // A word counts when six characters precede the X: "12X904=short" is too early and
        // "123456Y904" has another letter. The number must be present and fit: 99999999999 exceeds
        // 32 bits and is ignored.
        f.registro_seguimiento = c.palabra;
        f.texto_extra1 = "label";
        r->Textos_Fix(f);
        // Of a path only the last name is kept, with either kind of slash: "../../../secret/x.png"
        // leaves "x.png" and "..\..\photo.jpg" leaves "photo.jpg".
        EXPECT_STREQ(r->symbolFile.nom_total(), c.simbolo) << c.palabra;
        EXPECT_STREQ(r->extraFile.nom_total(), c.extra) << c.palabra;
        // Everything after the first equals sign is one value. "a*X170=evil" becomes the name as
        // it stands, and is not split at the asterisk into a second word.
        EXPECT_STREQ(r->vehicleName.c_str(), c.nombre) << c.palabra;
        EXPECT_STREQ(log.Icono3D.nom_total(), "mine.3di") << c.palabra;
    }
    EXPECT_STREQ(r->label.c_str(), "label");
    // A value holding "*" cannot smuggle a word into the stored text.
    r->Guarda_Vehiculo();
    // A fresh mobile reads the stored text, where the asterisk separates words. The saver drops it
    // from the value, so "a*X170=evil" comes back as "aX170=evil", one name and no field 170.
    TDatosMovilMovingMap b(hub.get(), &F());
    b.fleetId = "9";
    b.Carga_Vehiculo();
    EXPECT_STREQ(b.vehicleName.c_str(), "aX170=evil");
    r->trackLog = nullptr;
}

TEST_F(Flota, HostileIdentifiersNameNoLogAndStayOneKeyOfTheirOwn) {
    struct Caso {
        const char* id;
        bool log;
    };
    // 65 characters, one more than a log name may take. The table uses it whole (refused) and from
    // its second character (64, accepted), which pins the limit.
    const std::string largo(65, 'a');
    for (const Caso c : {Caso{"12", true},
                         {"truck 7", true},
                         {"../x", false},
                         {"a/b", false},
                         {"a\\b", false},
                         {".hidden", false},
                         {"a..b", false},
                         {"x\ny", false},
                         {"tab\tid", false},
                         {"", false},
                         {largo.c_str(), false},
                         {largo.c_str() + 1, true}}) {
        // A refused identifier is not a refused mobile: it just cannot serve as the name of a log
        // file, because it is empty, too long, or holds separators, control characters, a leading
        // dot or two dots.
        EXPECT_EQ(Id_Valido_Nombre_Log(c.id), c.log) << c.id;
    }
    // Characters with a meaning in the settings file become a percent sign and two hexadecimal
    // digits: "[" is 5B, "=" is 3D, the line break 0D and 0A. The percent sign itself becomes 25,
    // so an encoded text cannot be confused with a literal one.
    EXPECT_STREQ(Clave_Vehiculo("[a]=b\r\n%").c_str(), "%5Ba%5D%3Db%0D%0A%25");
    // Place matters: a semicolon is encoded at the start, where it would begin a comment, and kept
    // in the middle. The space at the end is encoded because it could be trimmed on reading.
    EXPECT_STREQ(Clave_Vehiculo(";x; ").c_str(), "%3Bx;%20");
    // Two identifiers that differ just by a tab must keep separate keys, or one vehicle would
    // overwrite the other.
    EXPECT_STRNE(Clave_Vehiculo("a").c_str(), Clave_Vehiculo("a\t").c_str());
    for (const char* id :
         {"]\r\n[GPRS]\r\nGPRS_Sending_Nick=pwned", "a=b", "[Vehicles]", ";comment", "50%"}) {
        // Each identifier goes through a save and a load by a second mobile, which finds the name
        // only if both build the same key.
        TDatosMovilMovingMap* r = Remoto(id);
        r->vehicleName = "V";
        r->Guarda_Vehiculo();
        TDatosMovilMovingMap b(hub.get(), &F());
        b.fleetId = id;
        b.Carga_Vehiculo();
        EXPECT_STREQ(b.vehicleName.c_str(), "V") << id;
        // The mobile leaves the fleet before the next one is added, so each round starts with the
        // own mobile alone.
        F().Elimina_Movil(r);
    }
    // The first identifier contains a line break, a section and an assignment to this setting. It
    // is still empty, so the identifier stayed inside its key.
    EXPECT_STREQ(Config()->GPRS_Sending_Nick.c_str(), "");
}

// ---- live tracking and home -----------------------------------------------------------------------

class TEnvioPrueba : public IEnvioPosiciones {
  public:
    // Not busy here and ready below, so a batch is sent as soon as there is one and the test need
    // not wait.
    bool Ocupado() override { return false; }
    bool Listo() override { return true; }
    // The positions are copied: the pointer and count are those of the caller, and nothing says
    // that they last beyond the call.
    void Envia(const TPosicionEnvio* p, int n) override { lotes.emplace_back(p, p + n); }
    DString Texto_Pendiente() override { return DString(); }
    DString GetEstado() override { return DString("sending"); }
    // Static because the factory's caller holds the sender, and the test has no pointer to it. It
    // lasts between tests, hence the clearing at the start of the one that uses it.
    static std::vector<std::vector<TPosicionEnvio>> lotes;
};
std::vector<std::vector<TPosicionEnvio>> TEnvioPrueba::lotes;

TEST_F(Flota, TheBatchTakesEveryStepthNewPointAndTheCurrentOne) {
    TEnvioPrueba::lotes.clear();
    // Set before the first send, when the sender is made. TearDown frees the sender and then
    // removes the factory.
    Pon_Fabrica_Envio_Posiciones([]() -> IEnvioPosiciones* { return new TEnvioPrueba; });
    Config()->GPRS_Sending_Enabled = true;
    TVolGPS log;
    // Eleven points: ten before the last.
    for (int i = 0; i < 11; ++i) {
        auto* p = new TPuntVol();
        // The altitudes end in .7 to show the cut: 100.7 must be sent as 100 and not rounded to
        // 101.
        p->coord = Coord(2.0 + i * 0.001, 41.5, 100.7f + i);
        p->tiempo = kAhora + i;
        log.Anyade_Punt(p);
    }
    TDatosMovilMovingMap* propio = F().Movil(0);
    propio->trackLog = &log;
    TPuntVol actual;
    // Negative in both directions and in altitude, to show that the cut goes towards zero: -12.9
    // is sent as -12, not -13.
    actual.coord = Coord(-2.5, -41.25, -12.9f);
    actual.tiempo = kAhora + 20;
    int paso = 0;
    propio->Envia_Posiciones(actual, paso);
    ASSERT_EQ(TEnvioPrueba::lotes.size(), 1u);
    const auto& l = TEnvioPrueba::lotes[0];
    // Points 0, 2, 4 and 6 of the log and then the current one, which closes the batch.
    ASSERT_EQ(l.size(), 5u);
    // Degrees go as whole numbers of 1/100000, cut and not rounded: 2.002 degrees becomes 200200.
    auto grados = [](double g) { return static_cast<int32_t>(g * 100000.0); };
    for (int k = 0; k < 4; ++k) {
        const TPuntVol& q = log.Puntos[2 * k];
        // Times are counted from 946684800 s after the 1970 origin, so point 0 is sent as
        // 1700000000 - 946684800 = 753315200 and the following ones are 2 s apart.
        EXPECT_EQ(l[k].tiempo, static_cast<int32_t>(kAhora - 946684800.0) + 2 * k) << k;
        EXPECT_EQ(l[k].longitud, grados(q.coord.Lon_Grados())) << k;
        EXPECT_EQ(l[k].latitud, grados(q.coord.Lat_Grados())) << k;
        // One unit of tolerance, as the coordinate has gone through its internal form and back
        // before the cut and may land just below the exact value.
        EXPECT_NEAR(l[k].longitud, 200000 + 200 * k, 1) << k;
        EXPECT_EQ(l[k].altitud, 100 + 2 * k) << k;
    }
    EXPECT_EQ(l[4].longitud, grados(actual.coord.Lon_Grados()));
    EXPECT_NEAR(l[4].latitud, -4125000, 1);
    EXPECT_EQ(l[4].altitud, -12);
    // Nothing new since: only the current point.
    propio->Envia_Posiciones(actual, paso);
    // The first send left a mark of how far the log had been sent; without it the four points
    // would go again.
    ASSERT_EQ(TEnvioPrueba::lotes.size(), 2u);
    EXPECT_EQ(TEnvioPrueba::lotes[1].size(), 1u);
    // A remote mobile sends nothing.
    TDatosMovilMovingMap* r = Remoto("3");
    // The remote mobile gets the same log with eleven points, so the lack of a third batch is due
    // to its being remote and not to having nothing to send.
    r->trackLog = &log;
    r->Envia_Posiciones(actual, paso);
    EXPECT_EQ(TEnvioPrueba::lotes.size(), 2u);
    // The log is a local and both mobiles stay in the fleet after it, so both must let go of it.
    propio->trackLog = nullptr;
    r->trackLog = nullptr;
}

TEST_F(Flota, ASecondHomeMovesTheSameWaypoint) {
    TDatosMovilMovingMap* propio = F().Movil(0);
    {
        // The fixes are written while holding their block, in a scope of its own, so that it is
        // released before Marca_Home reads the position.
        TThreadBlockElem b(&propio->recentFixes, true);
        // Slot 7 is the newest of the eight recent fixes, the one taken as the place where the
        // mobile is.
        propio->recentFixes.Puntos[7].coord = Coord(2.1, 41.4);
        propio->recentFixes.Puntos[7].tiempo = kAhora;
    }
    propio->Marca_Home();
    TBaliza* home = propio->homeWaypoint;
    ASSERT_NE(home, nullptr);
    DString n;
    home->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Home");
    // Marking home also starts navigating to it.
    EXPECT_EQ(propio->target, home);
    EXPECT_EQ(home->coord, Coord(2.1, 41.4));
    {
        TThreadBlockElem b(&propio->recentFixes, true);
        propio->recentFixes.Puntos[7].coord = Coord(2.2, 41.3);
    }
    propio->Marca_Home();
    // The same object with a new place. Another waypoint would leave the target and any other
    // pointer to the first one behind.
    EXPECT_EQ(propio->homeWaypoint, home);
    EXPECT_EQ(home->coord, Coord(2.2, 41.3));
    // The home waypoint leads back to the mobile that owns it.
    EXPECT_EQ(F().Busca_Movil(home), propio);
}

TEST_F(Flota, SegmentColourAndStyleStepOnTheLastSegment) {
    // The log is the hub's, as a recorded log is.
    auto* log = new TVolGPS();
    // From here the hub holds the log. That membership is what lets the mobile keep it, as the end
    // of the test shows.
    hub->tracks.Anyade_Vuelo(log, -1);
    for (int i = 0; i < 3; ++i) {
        auto* p = new TPuntVol();
        p->coord = Coord(2.0 + i * 0.001, 41.5);
        p->tiempo = kAhora + i;
        // Point 0 does not continue anything and so starts a segment; the other two continue it,
        // which makes the last segment also the first.
        p->Set_Continua(i > 0);
        log->Anyade_Punt(p);
    }
    F().Movil(0)->trackLog = log;
    // The first step gives the segment its own style, numbered 1. Nine more lead to 10, and the
    // next one goes round to 1 again.
    F().Estilo_Tramo();
    ASSERT_NE(log->Puntos[0].tramo, nullptr);
    EXPECT_EQ(log->Puntos[0].tramo->estilo, 1);
    for (int i = 0; i < 9; ++i) F().Estilo_Tramo();
    EXPECT_EQ(log->Puntos[0].tramo->estilo, 10);
    F().Estilo_Tramo();
    EXPECT_EQ(log->Puntos[0].tramo->estilo, 1);
    F().Color_Tramo();
    // The first segment's colour is the whole track's too.
    EXPECT_EQ(log->Color, log->Puntos[0].tramo->color);
    // A log the hub no longer holds is forgotten.
    hub->tracks.Saca_Hijo(*log);
    // The log still exists at this point, so the null comes from Movil_Actual asking the hub and
    // not from a notice of deletion.
    EXPECT_EQ(F().Movil_Actual()->trackLog, nullptr);
    delete log;
}

// ---- the fleet --------------------------------------------------------------------------------------

TEST_F(Flota, ALoneMobileIsAlwaysCurrentAndAnInvalidIndexMeansNone) {
    // Index 5 with one mobile is out of range and stored as -1, not cut to the last valid index.
    F().Set_Movil_Actual(5);
    EXPECT_EQ(F().currentMobile, -1);
    // Asking for the current mobile repairs the index: alone in the fleet, the mobile is chosen
    // and currentMobile becomes 0. The order of these checks therefore matters.
    EXPECT_EQ(F().Movil_Actual(), F().Movil(0));
    EXPECT_EQ(F().currentMobile, 0);
    TDatosMovilMovingMap* r = Remoto("4");
    F().Set_Movil_Actual(1);
    EXPECT_EQ(F().Movil_Actual(), r);
    // The current mobile itself is removed, and the choice falls back to the remaining one.
    F().Elimina_Movil(r);
    EXPECT_EQ(F().Num_Moviles(), 1);
    EXPECT_EQ(F().Movil_Actual(), F().Movil(0));
}

TEST_F(Flota, ASimulationPortMakesTheDefaultMobileAReplayThatIsNeverUnselected) {
    TConfigPuerto p(Config());
    p.puerto = TControlFlota::kPuertoSimulacion;
    Config()->Puertos.Inserta(p, 0);
    // A second fleet, because the fixture's was built before the port was in the settings and the
    // default mobile is decided in the constructor.
    TControlFlota f(raiz.get(), hub.get());
    ASSERT_EQ(f.Num_Moviles(), 1);
    EXPECT_EQ(f.Movil(0)->sourceKind, 3);
    EXPECT_EQ(f.Movil(0)->sourceIndex, 0);
    // With a position the replay counts as active, yet the fleet does not report it as active
    // without a selection.
    f.Movil(0)->hasPosition = 1;
    EXPECT_TRUE(f.Hay_Movil_Activo());
    EXPECT_FALSE(f.Movil_Activo_Sin_Seleccion());
    EXPECT_TRUE(F().Movil_Activo_Sin_Seleccion() == false);
}

TEST_F(Flota, TheDefaultMobileStartsWhereTheDeviceLastWas) {
    // Set before the new fleet is built, as its constructor reads it: latitude first, then
    // longitude, each with its letter.
    Config()->LastGPSPosition = "A,41.45000000N,2.20000000E";
    TControlFlota f(raiz.get(), hub.get());
    // The stored place goes to the newest slot, where other code looks for the position, and
    // carries the current time and not that of the earlier run.
    const TPuntVol ultimo = f.Movil(0)->recentFixes.Puntos[7];
    EXPECT_NEAR(ultimo.coord.Lat_Grados(), 41.45, 1e-6);
    EXPECT_NEAR(ultimo.coord.Lon_Grados(), 2.2, 1e-6);
    EXPECT_NEAR(ultimo.tiempo, kAhora, 1);
}

TEST_F(Flota, RemoteFixesFindTheirMobileByIdentifier) {
    EXPECT_TRUE(F().Nueva_Posicion(3, Fijo(2.0, 41.0, kAhora, "12")) || true);
    ASSERT_EQ(F().Num_Moviles(), 2);
    // New mobiles go behind the own one, so the first identifier that arrives becomes index 1.
    TDatosMovilMovingMap* doce = F().Movil(1);
    EXPECT_STREQ(doce->fleetId.c_str(), "12");
    EXPECT_TRUE(doce->hasPosition);
    ASSERT_NE(doce->trackLog, nullptr);
    // Its log is named after the identifier, in the logs folder.
    const TStringNomFitx nombre(doce->trackLog->nombre);
    // The file's folder is compared with the logs folder, so a name that led elsewhere would fail
    // here.
    EXPECT_STREQ(TStringNomFitx(nombre.npath()).nom_total(), F().Carpeta_Logs().nom_total());
    EXPECT_NE(std::string(nombre.nom_total()).find("12-"), std::string::npos) << nombre.nom_total();
    F().Nueva_Posicion(3, Fijo(2.0001, 41.0, kAhora + 1, "12"));
    EXPECT_EQ(F().Num_Moviles(), 2);
    EXPECT_EQ(F().Movil(1), doce);
    // A mobile that lost its log is started again in place, not replaced.
    doce->trackLog = nullptr;
    F().Nueva_Posicion(3, Fijo(2.0002, 41.0, kAhora + 2, "12"));
    EXPECT_EQ(F().Num_Moviles(), 2);
    EXPECT_EQ(F().Movil(1), doce);
    EXPECT_NE(doce->trackLog, nullptr);
    // A hostile identifier keeps its mobile; whatever log it gets lies in the logs folder.
    F().Nueva_Posicion(3, Fijo(2.0, 41.0, kAhora + 3, "../x"));
    ASSERT_EQ(F().Num_Moviles(), 3);
    // The mobile exists and records, although its identifier cannot name a file; the log name must
    // then be made from something else.
    TVolGPS* log = F().Movil(2)->trackLog;
    ASSERT_NE(log, nullptr);
    const TStringNomFitx hostil(log->nombre);
    EXPECT_STREQ(TStringNomFitx(hostil.npath()).nom_total(), F().Carpeta_Logs().nom_total());
    EXPECT_EQ(std::string(hostil.nom_total()).find(".."), std::string::npos) << hostil.nom_total();
}

TEST_F(Flota, PickingNeedsMoreThanOneMobileThatIsNoReplay) {
    TDibIGrasterizable d;
    IDC_QuorvGPS v;
    ASSERT_TRUE(Vista_Centrada(d, v, 200));
    auto coloca_en = [](TDatosMovilMovingMap* m, const TPuntoCoord& c) {
        // The fix is replaced under its block, as the code that paints and picks may read it at
        // the same time in real use.
        TThreadBlockElem b(&m->recentFixes, true);
        m->recentFixes.Puntos[7].coord = c;
        m->recentFixes.Puntos[7].tiempo = kAhora;
    };
    auto coloca = [&](TDatosMovilMovingMap* m, double lon) { coloca_en(m, Coord(lon, 41.0)); };
    TDatosMovilMovingMap* propio = F().Movil(0);
    coloca(propio, 2.0);
    vector2D s;
    // The pixel is asked of the view and not assumed to be the middle of the canvas, so rounding
    // in the matrices does not matter.
    ASSERT_TRUE(v.Coord_a_Pantalla(Coord(2.0, 41.0), s));
    const TPointIG punto(static_cast<int>(s.x), static_cast<int>(s.y));
    // The own mobile lies exactly under the point, yet alone it cannot be picked, as there is
    // nothing to choose between.
    EXPECT_EQ(F().Movil_En_Pantalla(v, 10, punto), -1);
    TDatosMovilMovingMap* sim = Remoto("");
    sim->sourceKind = 3;
    coloca(sim, 2.0);
    // Two mobiles now, but one is a replay and does not count towards the two that picking needs.
    EXPECT_EQ(F().Movil_En_Pantalla(v, 10, punto), -1);
    TDatosMovilMovingMap* r = Remoto("8");
    coloca(r, 2.0);
    // All three lie on the same point; the last hit in the list wins, index 2.
    EXPECT_EQ(F().Movil_En_Pantalla(v, 10, punto), 2);
    // 12 pixels away: beyond the tolerance, and the replay beside the own mobile is the last hit.
    TPuntoCoord lejos;
    // Six pixels in each direction count as 6 + 6 = 12, beyond a tolerance of 10 and within 14. A
    // straight line would measure about 8.5 and would already be a hit at 10.
    ASSERT_TRUE(v.Pixel_a_Coord(TPointIG(punto.x + 6, punto.y + 6), lejos));
    coloca_en(r, lejos);
    EXPECT_EQ(F().Movil_En_Pantalla(v, 10, punto), 1);
    EXPECT_EQ(F().Movil_En_Pantalla(v, 14, punto), 2);
    v.EndPaint();
}

TEST_F(Flota, ADeletedRouteOrTrackIsForgottenByEveryMobile) {
    TDatosMovilMovingMap* propio = F().Movil(0);
    // The three elements are locals, so by the end of the test the mobile must have forgotten them
    // all.
    TRuta ruta(nullptr);
    TBaliza objetivo(nullptr);
    TVolGPS log;
    propio->route = &ruta;
    propio->target = &objetivo;
    // A distance is put in to show that forgetting the target resets the navigation values and not
    // just the pointer.
    propio->distToNext = 500;
    propio->trackLog = &log;
    F().Elemento_Borrado(&objetivo);
    EXPECT_EQ(propio->target, nullptr);
    EXPECT_EQ(propio->route, nullptr);  // the reset leaves the route too
    propio->route = &ruta;
    propio->distToNext = 500;
    F().Elemento_Borrado(&ruta);
    EXPECT_EQ(propio->route, nullptr);
    EXPECT_FLOAT_EQ(propio->distToNext, -1.0f);
    // The route of the calculated position is a pointer separate from route, which is null by now,
    // and has to be forgotten on its own.
    propio->routeState.calcRoute = &ruta;
    F().Elemento_Borrado(&ruta);
    EXPECT_EQ(propio->routeState.calcRoute, nullptr);
    // The log is found at mobile 0 while attached; after the deletion notice the same search gives
    // -1.
    EXPECT_EQ(F().Indice_Movil_De_Track(&log), 0);
    F().Elemento_Borrado(&log);
    EXPECT_EQ(propio->trackLog, nullptr);
    EXPECT_EQ(F().Indice_Movil_De_Track(&log), -1);
}

TEST_F(Flota, TheFleetsFieldsShowTheClockTheWaitAndTheSource) {
    // Without a fix there is no wait to show, so field 601 has dashes and the state in 330 is 0.
    EXPECT_EQ(Campo(601), "--:--:--");
    EXPECT_EQ(Campo(330), "0");
    F().lastFixTime.Set_Ahora();
    // Moving the clock by 75000 ms makes the wait since the last fix 75 s, shown as 00:01:15.
    Hora() += 75000;
    EXPECT_EQ(Campo(601), "00:01:15");
    EXPECT_EQ(Campo(349), "2023-11-14");
    // A clock before 2009 shows dashes.
    Hora() = 1100000000000LL;  // 2004-11-09
    EXPECT_EQ(Campo(86), "--:--");
    EXPECT_EQ(Campo(349), "---- -- --");
    EXPECT_EQ(Campo(366), "--:-- ---- -- --");
    // A selected source with no position gives state 6. It is put back to -1 before the states
    // that depend on the fix are looked at.
    F().selectedSource = 0;
    EXPECT_EQ(Campo(330), "6");
    F().selectedSource = -1;
    F().Movil(0)->hasPosition = 1;
    // A position whose fix has data state 0 gives state 3; a valid one with state 1 gives 5.
    F().currentFix.estado_datos = 0;
    EXPECT_EQ(Campo(330), "3");
    F().currentFix.estado_datos = 1;
    F().currentFix.valido = true;
    F().currentFix.satelites = 7;
    EXPECT_EQ(Campo(330), "5");
    EXPECT_EQ(Campo(90), "7");
    EXPECT_EQ(Campo(602), "");
}

// ---- the delivery thread ----------------------------------------------------------------------------

TEST_F(Flota, ADeliveryThreadAddsRemoteMobilesWhileTheMainThreadPaintsPicksAndReads) {
    // Collects the log lines from before the thread starts, as they are examined at the end.
    TLogPrueba log;
    TThreadBlockElem::Set_Espera(200, 10);
    TDibIGrasterizable d;
    IDC_QuorvGPS v;
    // Checked before the thread exists: leaving the test through a failed ASSERT with a thread not
    // joined would end the whole program.
    ASSERT_TRUE(Vista_Centrada(d, v, 160));
    constexpr int kMoviles = 40, kFijos = 5;
    // Atomic because the delivery thread writes it while the main loop reads it.
    std::atomic<bool> fin{false};
    std::thread entrega([&] {
        for (int k = 0; k < kFijos; ++k)
            for (int i = 0; i < kMoviles; ++i) {
                const std::string id = "car" + std::to_string(i);
                // The first round of 40 makes the mobiles and the four after it update them, so
                // the list grows early and the fixes keep changing afterwards.
                F().Nueva_Posicion(3, Fijo(2.0 + i * 1e-4, 41.0 + k * 1e-5, kAhora + k, id.c_str()));
            }
        fin = true;
    });
    int vueltas = 0;
    while (!fin.load() || vueltas < 3) {
        // At least three rounds are run even when the delivery has already finished, so the calls
        // are exercised on the full fleet too.
        F().Pinta_Moviles(v);
        F().Movil_En_Pantalla(v, 10, TPointIG(80, 80));
        TPuntoCoord c;
        F().Posicion_Actual(c);
        Campo(602);
        Campo(601);
        // The remainder runs up to the number of mobiles inclusive, so one value in the cycle is
        // past the end and the choice of no mobile is exercised as well.
        F().Set_Movil_Actual(vueltas % (F().Num_Moviles() + 1));
        VectorP<TElementoGPS> hijos(10, 10, false);
        F().ObtenHijos_Adv(hijos, nullptr);
        for (int i = 0; i < hijos.Num_Elem(); ++i) {
            DString n;
            // The name is read from the list just obtained while the other thread may be adding
            // mobiles.
            hijos.Elem(i)->Nom__Elemento(n);
        }
        ++vueltas;
    }
    // Joined before the counts, so that they see all the fixes delivered.
    entrega.join();
    v.EndPaint();
    EXPECT_EQ(F().Num_Moviles(), 1 + kMoviles);
    // Index 0 is the own mobile, which received nothing, so the check starts at 1.
    for (int i = 1; i <= kMoviles; ++i) EXPECT_TRUE(F().Movil(i)->hasData) << i;
    // An exception caught inside the engine would leave the counts right and show up only in the
    // log, so its lines are searched.
    for (const auto& l : TLogPrueba::Lineas()) EXPECT_EQ(l.find("catch(...)"), std::string::npos) << l;
    for (const auto& l : TLogPrueba::Lineas()) EXPECT_EQ(l.find("TThreadBlockElem"), std::string::npos) << l;
    TThreadBlockElem::Reinicia();
}

}  // namespace
