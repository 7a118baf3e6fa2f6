// The Magellan and MLR sentence codecs, with gpsbabel's magellan format as the outside judge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/dates/temps.h"
#include "base/services/servicios.h"
#include "comms/magellan/sentencias_magellan.h"
#include "comms/mlr/comandos_mlr.h"
#include "comms/mlr/sentencias_mlr.h"
#include "comms/tests/prueba_nmea.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "base/tests/orden_prueba.h"

namespace {

// The tests check the Magellan and MLR sentence readers and writers in both directions. A body
// goes through Lee_Cuerpo, which adds the checksum and splits it into m, and a Lee_ function then
// fills a waypoint, track point or route from those words; the Escribe_ functions fill a separate
// message, which Genera turns into text to compare or read again. Splitting must succeed first,
// hence the ASSERT_TRUE before the readers. Routes name their waypoints, so the list they search
// has to be filled earlier. The last sentence test exchanges files with gpsbabel, and the MLR
// commands are compared as whole strings.
class Sentencias : public ::testing::Test {
  protected:
    void SetUp() override { Config_Memoria_Vacia(); }
    void TearDown() override { Config_Memoria_Vacia(); }
    TMensajeNMEA m;
};

TBaliza* Nueva_Baliza(const char* nombre, double lat, double lon) {
    auto* b = new TBaliza();
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
    // TPuntoGrados takes the longitude first, the reverse of this function's own arguments. Both
    // are doubles, so a swap would compile and put the waypoint elsewhere.
    TPuntoGrados g(lon, lat, 0);
    b->coord.Grados_a_Coord(g);
    b->coord.altura = 0;
    return b;
}

// Runs a reader that should fail and returns the text of its TErrorPr. When nothing is thrown the
// result is empty, so comparing it with a message also fails for a reader that accepts bad input.
// The parameter is a plain function pointer, so the lambdas passed here cannot capture and make
// their own target object.
std::string Mensaje_Error(const TMensajeNMEA& m, void (*f)(const TMensajeNMEA&)) {
    try {
        f(m);
    } catch (const TErrorPr& e) {
        return e.Texto.c_str();
    }
    return "";
}

}  // namespace

TEST_F(Sentencias, MagellanWaypointFeetAndIcon) {
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNWPL,4807.038,N,01131.000,E,1000,F,CAMP1,Near the lake,a"));
    TBaliza b;
    Lee_PMGNWPL(m, b);
    // 1000 feet × 0.3048 is 304.8 m. The position is degrees followed by minutes: 4807.038 is 48 +
    // 7.038 / 60 = 48.1173.
    EXPECT_NEAR(b.coord.altura, 304.8, 1e-3);
    EXPECT_NEAR(b.coord.Lat_Grados(), 48.1173, 1e-6);
    EXPECT_NEAR(b.coord.Lon_Grados(), 11.516667, 1e-6);
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "CAMP1");
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "Near the lake");
    EXPECT_FALSE(b.GetSubString(TBaliza::TEXTO_SIMBOLO).IsEmpty());

    // This sentence splits well but ends at the altitude, without unit or name, so the reader has
    // to refuse it. The next one has all its words and a letter inside the latitude, which must
    // give a different message.
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNWPL,4807.038,N,01131.000,E,1000"));
    EXPECT_EQ(Mensaje_Error(m,
                            [](const TMensajeNMEA& x) {
                                TBaliza c;
                                Lee_PMGNWPL(x, c);
                            }),
              "NMEA-Mag: Error en el mensaje WPL");
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNWPL,48x7,N,01131.000,E,10,M,A,B,a"));
    EXPECT_EQ(Mensaje_Error(m,
                            [](const TMensajeNMEA& x) {
                                TBaliza c;
                                Lee_PMGNWPL(x, c);
                            }),
              "NMEA-Mag: Position syntax Error");
}

TEST_F(Sentencias, MagellanTrackTimesAndAltitudes) {
    TPuntVol p;
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNTRK,4807.038,N,01131.000,E,0"));
    EXPECT_EQ(Mensaje_Error(m,
                            [](const TMensajeNMEA& x) {
                                TPuntVol q;
                                Lee_PMGNTRK(x, q);
                            }),
              "NMEA-Mag: Error en el mensaje NMEA PMGNTRK");
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNTRK,4807.038,N,01131.000,E,0,M,,A"));
    // With the time word empty the reader does not fail: it returns the fixed value that stands
    // for "no time", which is negative and so lies before 1970. The altitude written as 0 comes
    // back as -9999.
    EXPECT_DOUBLE_EQ(Lee_PMGNTRK(m, p), Tiempo_Sin_Hora_Magellan());
    EXPECT_EQ(p.coord.altura, -9999.0f);
    EXPECT_DOUBLE_EQ(Tiempo_Sin_Hora_Magellan(), -245378917.0);

    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNTRK,4807.038,N,01131.000,E,328,F,101502.25,A,,050109"));
    const double t = Lee_PMGNTRK(m, p);
    EXPECT_NEAR(p.coord.altura, 328 * 0.3048, 1e-3);
    EXPECT_DOUBLE_EQ(t, TTemps(2009, 1, 5, 10, 15, 2).Segundos1970() + 0.25);

    // The written date goes to word 10 and reads back.
    TMensajeNMEA w;
    // A message made without a type gets its name as the first word, and the writer appends the
    // rest after it.
    w.Anyade_Palabra("PMGNTRK");
    Escribe_PMGNTRK(w, p);
    const std::string s = Genera(w);
    // 328 feet are 99.97 m and are written as 99, cut and not rounded, always in metres here. The
    // quarter of a second is not written, so the time read back below is a whole second.
    EXPECT_NE(s.find(",E,99,M,101502.00,A,,050109*"), std::string::npos) << s;
    TErrorPr e;
    ASSERT_TRUE(m.Lee(s.c_str(), e));
    TPuntVol q;
    EXPECT_DOUBLE_EQ(Lee_PMGNTRK(m, q), TTemps(2009, 1, 5, 10, 15, 2).Segundos1970());

    // An altitude beyond an int (read from a damaged file) is written at the int's end.
    TPuntVol alto = q;
    alto.coord.altura = 7.8e12f;
    TMensajeNMEA wa;
    wa.Anyade_Palabra("PMGNTRK");
    Escribe_PMGNTRK(wa, alto);
    EXPECT_NE(Genera(wa).find(",2147483647,M,"), std::string::npos) << Genera(wa);

    // The date is ddmmyy: what follows the year's two digits is not part of it (a run of digits
    // there overflowed the year).
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNTRK,4807.038,N,01131.000,E,328,F,101502.25,A,,0501092147483647"));
    EXPECT_DOUBLE_EQ(Lee_PMGNTRK(m, q), TTemps(2009, 1, 5, 10, 15, 2).Segundos1970() + 0.25);
}

TEST_F(Sentencias, MagellanRoutes) {
    TBalizasBase lista(0, nullptr);
    lista.Anyade_Baliza(Nueva_Baliza("WPT1", 48.0, 11.0), -1, false);
    lista.Anyade_Baliza(Nueva_Baliza("WPT2", 48.5, 11.5), -1, false);
    int n = 0, i = 0;
    TRuta r;
    // Type "m" adds no waypoint to the route, though n already takes the total of 2 from the
    // sentence. Type "c" below fills it, finding "wpt1" and " WPT2 " in the list whatever their
    // case and outer spaces.
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNRTE,2,1,m,1,wpt1,a,WPT2,a"));
    Lee_PMGNRTE(m, r, lista, n, i, 0);
    EXPECT_EQ(r.Num_Balizas(), 0);
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNRTE,2,1,c,3,wpt1,a, WPT2 ,a"));
    Lee_PMGNRTE(m, r, lista, n, i, 0);
    ASSERT_EQ(r.Num_Balizas(), 2);
    EXPECT_STREQ(r.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "WPT1");
    EXPECT_STREQ(r.GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "WPT2");
    EXPECT_EQ(r.valor_extra, 3);

    ASSERT_TRUE(Lee_Cuerpo(m, "PMGNRTE,1,1,c,1,NOPE,a"));
    TRuta r2;
    try {
        Lee_PMGNRTE(m, r2, lista, n, i, 0);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_EQ(e.Codigo, 0);
        EXPECT_STREQ(e.Texto.c_str(), "NMEA-Mag: Baliza de ruta no encontrada");
    }

    TMensajeNMEA w;
    w.Anyade_Palabra("PMGNRTE");
    r.nombre = "/tmp/Ruta1.rte";
    Escribe_PMGNRTE(w, r, 1, 1);
    // The number written is the 3 kept in valor_extra by the reading above; the file name in
    // nombre does not appear. The 31 characters end at the asterisk, which shows that nothing
    // follows the last waypoint and leaves the checksum out.
    EXPECT_EQ(Genera(w).substr(0, 31), "$PMGNRTE,1,1,c,3,WPT1,a,WPT2,a*");
    // It reads back as the same route.
    TErrorPr e;
    ASSERT_TRUE(m.Lee(Genera(w).c_str(), e));
    TRuta r3;
    Lee_PMGNRTE(m, r3, lista, n, i, 0);
    EXPECT_EQ(r3.Num_Balizas(), 2);
}

TEST_F(Sentencias, MlrWaypointsPointsAndRoutes) {
    // The last word packs three things by position: six characters of name filled with spaces, one
    // symbol character, and the comment. Here they are "CASA", "5" and "Door", once the filling
    // spaces and the closing dashes are removed. "CASA5" further down is too short to reach the
    // symbol.
    ASSERT_TRUE(Lee_Cuerpo(m, "GPWPL,4807.038,N,01131.000,E,CASA  5Door---"));
    TBaliza b;
    Lee_WPL_MLR(m, b);
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "CASA");
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str(), "Door");
    EXPECT_EQ(b.num_icono, '5');
    ASSERT_TRUE(Lee_Cuerpo(m, "GPWPL,4807.038,N,01131.000,E,CASA  ~abc"));
    Lee_WPL_MLR(m, b);
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "~");
    ASSERT_TRUE(Lee_Cuerpo(m, "GPWPL,4807.038,N,01131.000,E,CASA5"));
    EXPECT_EQ(Mensaje_Error(m,
                            [](const TMensajeNMEA& x) {
                                TBaliza c;
                                Lee_WPL_MLR(x, c);
                            }),
              "NMEA-MLR: Error en el mensaje WPL: ultima palabra corta");

    ASSERT_TRUE(Lee_Cuerpo(m, "WPWPL,4807.038,N,01131.000,E,TR0012 A 001234 101502 050109"));
    TPuntVol p;
    int numero = 0;
    Lee_Punto_MLR(m, p, numero);
    EXPECT_EQ(numero, 12);
    EXPECT_TRUE(p.Continua());
    EXPECT_EQ(p.coord.altura, 1234.0f);
    EXPECT_DOUBLE_EQ(p.tiempo, TTemps(2009, 1, 5, 10, 15, 2).Segundos1970());

    TBalizasBase lista(0, nullptr);
    lista.Anyade_Baliza(Nueva_Baliza("A1", 1, 1), -1, false);
    TRuta r;
    int n = 0, i = 0;
    // Both names find the same waypoint and both are kept, since a route may pass a place twice;
    // the empty words at the end add nothing. "07" turns into the name RTE7 and is written as 07
    // again.
    ASSERT_TRUE(Lee_Cuerpo(m, "GPRTE,1,1,C,07,A1,a1,,,"));
    Lee_RTE_MLR(m, r, lista, n, i);
    EXPECT_EQ(r.Num_Balizas(), 2);
    EXPECT_STREQ(r.nombre.d_str().c_str(), "RTE7");

    TMensajeNMEA w("RTE");
    // The arguments 1 and 0 come out as "1,1" in the sentence, while the Magellan writer needs 1
    // and 1 for the same two words.
    Escribe_RTE_MLR(w, r, 1, 0);
    EXPECT_EQ(Genera(w).substr(0, 22), "$GPRTE,1,1,C,07,A1,A1*");
    TMensajeNMEA wb("WPL");
    TBaliza larga;
    larga.SetSubString(TBaliza::TEXTO_NOMBRE, "Refugio alto");
    larga.SetSubString(TBaliza::TEXTO_DESCRIPCION, "x");
    Escribe_Baliza_MLR(wb, larga);
    // The name is cut to six letters in capitals, and 5 stands as the symbol of a waypoint that
    // was given none.
    EXPECT_NE(Genera(wb).find(",REFUGI5x*"), std::string::npos) << Genera(wb);
}

TEST_F(Sentencias, MlrBinaryAltitudes) {
    struct Caso {
        uint8_t b[3];
        double esperado;
    } casos[] = {{{0xFF, 0xFF, 0xF6}, -1.0}, {{0x08, 0x00, 0x00}, -1625292.8}, {{0x00, 0x01, 0x00}, 25.6}};
    for (const Caso& c : casos) {
        TPuntoCoord p;
        // The angles are fractions of a half turn, 2^31 being 180 degrees, with the longitude
        // first: 2^30 is 90 and -2^29 is -45.
        Lee_Posicion_MLR(p, 1 << 30, -(1 << 29), c.b);
        EXPECT_NEAR(p.altura, c.esperado, 0.5);
        EXPECT_NEAR(p.Lon_Grados(), 90.0, 1e-6);
        EXPECT_NEAR(p.Lat_Grados(), -45.0, 1e-6);
    }
}

// ---- gpsbabel ----------------------------------------------------------------------------------

TEST_F(Sentencias, GpsbabelReadsOurSentencesAndWeReadIts) {
    ASSERT_EQ(system("gpsbabel -V >/dev/null 2>&1"), 0) << "gpsbabel is needed";
    const std::string dir = QUORV_TEST_OUT;
    system(("mkdir -p " + dir).c_str());
    const std::string ent = dir + "/magellan_nuestro.txt";
    std::ofstream f(ent, std::ios::binary);
    TBaliza b;
    b.SetSubString(TBaliza::TEXTO_NOMBRE, "Cima");
    b.SetSubString(TBaliza::TEXTO_DESCRIPCION, "Summit");
    TPuntoGrados g(-3.703790, 40.416775, 0);
    b.coord.Grados_a_Coord(g);
    b.coord.altura = 650;
    TMensajeNMEA w;
    w.Anyade_Palabra("PMGNWPL");
    Escribe_PMGNWPL(w, b);
    f << Genera(w);
    TPuntVol p;
    p.coord = b.coord;
    p.tiempo = TTemps(2009, 1, 5, 10, 15, 2).Segundos1970();
    TMensajeNMEA t;
    t.Anyade_Palabra("PMGNTRK");
    Escribe_PMGNTRK(t, p);
    f << Genera(t);
    TRuta r;
    r.nombre = "Paseo";
    r.Anyade_Baliza(Nueva_Baliza("CIMA", 40.416775, -3.703790), -1, false);
    TMensajeNMEA rt;
    rt.Anyade_Palabra("PMGNRTE");
    Escribe_PMGNRTE(rt, r, 1, 1);
    f << Genera(rt);
    // The file must be closed here, or gpsbabel could read it before the buffered sentences reach
    // the disk.
    f.close();

    const std::string gpx = Ejecuta_Orden("gpsbabel -i magellan -f " + ent + " -o gpx -F - 2>&1");
    // Our 3 decimals of minutes: the degrees agree to 1e-5.
    EXPECT_NE(gpx.find("40.41678"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("-3.70378"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("CIMA"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("Summit"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("2009-01-05T10:15:02Z"), std::string::npos) << gpx;
    const std::string rte = Ejecuta_Orden("gpsbabel -r -i magellan -f " + ent + " -o gpx -F - 2>&1");
    // 40.416775 has 25.0065 minutes, written as 25.007, which is 40.416783333 in degrees. That is
    // 8.3e-6 away from the start, inside the 2e-5 allowed when reading back.
    EXPECT_NE(rte.find("<rtept lat=\"40.416783333\" lon=\"-3.703783333\">"), std::string::npos) << rte;

    // What gpsbabel writes reads back alike.
    const std::string suyo = dir + "/magellan_suyo.txt";
    Ejecuta_Orden("gpsbabel -i magellan -f " + ent + " -o magellan -F " + suyo);
    Ejecuta_Orden("gpsbabel -r -i magellan -f " + ent + " -o magellan -F " + suyo + ".rte");
    Ejecuta_Orden("gpsbabel -t -i magellan -f " + ent + " -o magellan -F " + suyo + ".trk");
    std::ifstream s(suyo, std::ios::binary);
    std::ifstream sr(suyo + ".rte", std::ios::binary);
    std::stringstream todo;
    std::ifstream st(suyo + ".trk", std::ios::binary);
    // The waypoint file goes first because the route sentence, read later in the same loop, looks
    // its waypoint up in leidas.
    todo << s.rdbuf() << sr.rdbuf() << st.rdbuf();
    std::string linea;
    int balizas = 0, puntos = 0;
    TBalizasBase leidas(0, nullptr);
    TRuta ruta;
    while (std::getline(todo, linea)) {
        TErrorPr e;
        if (!m.Lee(linea.c_str(), e)) continue;
        if (m.Palabra(0) == "PMGNWPL") {
            TBaliza c;
            Lee_PMGNWPL(m, c);
            EXPECT_STREQ(c.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "CIMA");
            EXPECT_NEAR(c.coord.Lat_Grados(), 40.416775, 2e-5);
            EXPECT_NEAR(c.coord.altura, 650, 1);
            ++balizas;
            // The same waypoint may come more than once, so only the first is stored. It is stored
            // as a copy because c ends with this turn of the loop.
            if (leidas.Busca_Baliza_Nombre("CIMA") < 0) {
                auto* copia = new TBaliza();
                copia->Copia(c);
                leidas.Anyade_Baliza(copia, -1, false);
            }
        } else if (m.Palabra(0) == "PMGNTRK") {
            TPuntVol q;
            Lee_PMGNTRK(m, q);
            EXPECT_NEAR(q.coord.Lon_Grados(), -3.703790, 2e-5);
            EXPECT_DOUBLE_EQ(q.tiempo, p.tiempo);
            ++puntos;
        } else if (m.Palabra(0) == "PMGNRTE") {
            int n = 0, i = 0;
            try {
                Lee_PMGNRTE(m, ruta, leidas, n, i, 0);
            } catch (const TErrorPr& e) {
                ADD_FAILURE() << e.Texto.c_str() << " " << e.Detalle.c_str();
            }
        }
    }
    // Lines that do not split are passed over in the loop, so these counts are what proves that
    // gpsbabel's waypoint, route and track were really read.
    EXPECT_GE(balizas, 1);
    EXPECT_EQ(ruta.Num_Balizas(), 1);
    EXPECT_EQ(puntos, 1);
}

TEST(ComandosMlr, ChecksumsAndRates) {
    // The last word is the sum of all characters from "$" to the comma before it, in four hex
    // digits: here 681, which is 02A9. It is not the XOR that NMEA sentences carry after an
    // asterisk.
    EXPECT_EQ(Comando_Termina_MLR(), "$PMLR,06,00,02A9\r\n");
    EXPECT_EQ(Comando_Identidad_MLR(), "$PMLR,26,01,01,0339\r\n");
    // The final digit of the third word follows the rate, 0 for 19200 and 1 for 38400, so the sum
    // also grows by one.
    EXPECT_EQ(Comando_Envia_Track_MLR(19200), "$PMLR,24,02,0100,0398\r\n");
    EXPECT_EQ(Comando_Envia_Track_MLR(38400), "$PMLR,24,02,0101,0399\r\n");
    EXPECT_EQ(Comando_Envia_Balizas_MLR(19200), "$PMLR,24,02,0300,039A\r\n");
    EXPECT_EQ(Comando_Envia_Balizas_MLR(38400), "$PMLR,24,02,0301,039B\r\n");
    EXPECT_EQ(Comando_Selecciona_Track_MLR(2), "$PMLR,58,03,2,0311\r\n");
    struct Caso {
        int pedido, usado;
    } casos[] = {{19200, 19200}, {38400, 38400}, {57600, 38400}, {4800, 38400}};
    for (const Caso& c : casos) {
        int b = c.pedido;
        // The rate is changed in place. 19200 and 38400 stay, and the others tried become 38400,
        // even 4800, which is raised and not moved to the nearer 19200.
        Ajusta_Baudios_MLR(b);
        EXPECT_EQ(b, c.usado) << c.pedido;
    }
}
