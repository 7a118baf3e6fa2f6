// The waypoint record: defaults, packed texts, compact decimals, colours, copying and the
// plug-in record.
#include <cmath>
#include <cstring>

#include "base/files/fichero_kvx_datos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "elements/tests/prueba_balizas.h"

namespace {

// Checks a single waypoint record with no list behind it: each waypoint here is built with a null
// parent. The settings give its defaults, its texts live in one packed block, the radius and the
// scale limit are 16-bit decimals, and colours lose their low bits when stored. Copying, the text
// lines and the plug-in record all fill these same fields, so the later tests read them back
// through the same getters.
class Baliza : public BalizasPrueba {};

TEST_F(Baliza, ANewWaypointHasTheDefaultsOfTheSettings) {
    TBaliza b(nullptr);
    EXPECT_EQ(b.Tipo_Obj(), TOG_Baliza);
    EXPECT_FLOAT_EQ(b.coord.altura, -9999.0f);
    EXPECT_FALSE(b.coord.Rellenado());
    EXPECT_EQ(b.tiempo, 0);
    EXPECT_EQ(b.num_icono, 18);
    EXPECT_EQ(b.num_icono2, 0);
    // 0x3C18 is -1 as a compact decimal: the low twelve bits are -1000 as a signed number, and the
    // top four ask for three decimal places.
    EXPECT_EQ(static_cast<uint16_t>(b.escala_limite), 0x3C18);
    EXPECT_EQ(b.radio_proximidad, 0);
    EXPECT_EQ(b.Direccion(), 255);
    EXPECT_EQ(b.Velocidad_Pasos(), 0);
    EXPECT_EQ(b.Pos_Texto(), 0);
    EXPECT_EQ(b.Modo_Fondo(), 3);
    EXPECT_TRUE(b.Transparente());
    EXPECT_EQ(b.Presentacion(), 0x27);
    EXPECT_EQ(b.Color(), 0xF8u);  // red 255 kept to its top five bits
    EXPECT_EQ(b.Color_Fondo(), 0xF8FCF8u);

    // The constructor picks up the settings, so these have to be written before c is built.
    Config_EscribeInt("Balizas", "PresentationMode", 0x03);
    Config_EscribeBool("Balizas", "Texto_Transp", false);
    TBaliza c(nullptr);
    EXPECT_EQ(c.Presentacion(), 0x03);
    EXPECT_FALSE(c.Transparente());
}

TEST_F(Baliza, TextsArePackedAfterACountByte) {
    TBaliza b(nullptr);
    EXPECT_EQ(b.Bloque_Textos(), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(b.GetSubString(i).c_str(), "");
    EXPECT_STREQ(b.GetSubString(7).c_str(), "");

    b.SetSubString(TBaliza::TEXTO_LINK, "http://x");
    ASSERT_NE(b.Bloque_Textos(), nullptr);
    // The count runs up to the last text that is not empty. The link has index 4, so five texts
    // are kept, the first four as single zero bytes; the block is one count byte, those four, and
    // nine for the eight letters with their closing zero.
    EXPECT_EQ(b.Num_Textos_Guardados(), 5);
    EXPECT_EQ(b.Tam_Bloque_Textos(), 1 + 4 + 9);
    EXPECT_EQ(std::memcmp(b.Bloque_Textos(), "\x05\0\0\0\0http://x\0", 14), 0);
    EXPECT_STREQ(b.GetSubString(4).c_str(), "http://x");

    b.SetSubString(TBaliza::TEXTO_NOMBRE, "Cima");
    b.SetSubString(TBaliza::TEXTO_LINK, "");
    // Without the link the block shrinks to the name alone. Once the name goes too, no text is
    // left and the block is given up, so the pointer is null again.
    EXPECT_EQ(b.Num_Textos_Guardados(), 1);
    EXPECT_STREQ(b.GetSubString(0).c_str(), "Cima");
    b.SetSubString(TBaliza::TEXTO_NOMBRE, "");
    EXPECT_EQ(b.Bloque_Textos(), nullptr);

    b.SetSubString(TBaliza::TEXTO_NOMBRE, "é ab");
    EXPECT_STREQ(b.GetNombreMayus().c_str(), " AB");
}

TEST_F(Baliza, CompactDecimalsEncodeAndDecodeAsTheTableSays) {
    // The low twelve bits are a signed mantissa and the top four a signed number of decimal
    // places. 50 is 0x11F4: 500 with one place. 2048 no longer fits the mantissa, so it becomes
    // 0xF0CC: 204 with -1 places, which reads as 2040. Digits that do not fit are cut, not
    // rounded, and a value too small for the format becomes 0.
    struct Caso {
        float v;
        uint16_t palabra;
        float leido;
    } casos[] = {
        {-1.0f, 0x3C18, -1.0f}, {0.5f, 0x31F4, 0.5f},     {50, 0x11F4, 50},         {150, 0x15DC, 150},
        {2047, 0x07FF, 2047},   {2048, 0xF0CC, 2040},     {-500, 0x0E0C, -500},     {12345, 0xF4D2, 12340},
        {1e7f, 0xC3E8, 1e7f},   {1e-8f, 0, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(static_cast<uint16_t>(Float_a_Decimal16(c.v)), c.palabra) << c.v;
        EXPECT_NEAR(Decimal16_a_Float(static_cast<Decimal16>(c.palabra)), c.leido, std::fabs(c.leido) * 1e-5f + 1e-6f) << c.v;
    }
    EXPECT_EQ(Decimal16_a_Int(kDecimal16_Menos1), -1);
    EXPECT_EQ(Decimal16_a_Int(static_cast<Decimal16>(0xF4D2)), 12340);
    EXPECT_EQ(Decimal16_a_Int(Float_a_Decimal16(0.5f)), 0);
}

TEST_F(Baliza, ColoursKeepTheirTopBits) {
    TBaliza b(nullptr);
    // Red is the lowest byte. Red and blue keep five bits and green six: 0x56 becomes 0x50, 0x34
    // stays as it is and 0x12 becomes 0x10.
    b.Set_Color(0x123456);
    EXPECT_EQ(b.Color(), 0x103450u);
    EXPECT_EQ(Color_a_RGB565(0xFFFFFF), 0xFFFF);
}

TEST_F(Baliza, MovingKeepsAKnownAltitudeWhenTheNewOneIsUnknown) {
    TBaliza b(nullptr);
    b.coord.altura = 250;
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2.0, 41.0, -9999.0f));
    b.Desplaza_a(p, 0);
    EXPECT_FLOAT_EQ(b.coord.altura, 250);
    // The two are equal although one altitude is 250 and the other unknown, so the comparison
    // looks at the position alone.
    EXPECT_EQ(b.coord, p);
    EXPECT_TRUE(b.Modificado());
    b.coord.altura = -9999;
    b.Desplaza_a(p, 0);
    EXPECT_FLOAT_EQ(b.coord.altura, -9999);
}

TEST_F(Baliza, CopyingReplacesTheAttachments) {
    TBaliza a(nullptr), b(nullptr);
    a.SetSubString(TBaliza::TEXTO_NOMBRE, "A");
    a.SetSubString(TBaliza::TEXTO_SIMBOLO, "Flag");
    a.atributos |= TBaliza::bitIconoFallido;
    a.Set_Flag(bBaliza80, true);
    a.CreateContenedor();
    a.contenedor->Anyade_Fichero("foto.jpg", "", 0);
    b.Copia(a);
    ASSERT_NE(b.contenedor, nullptr);
    EXPECT_NE(b.contenedor, a.contenedor);
    EXPECT_EQ(b.contenedor->adjuntos.Num_Elem(), 1);
    EXPECT_STREQ(b.GetSubString(2).c_str(), "Flag");
    EXPECT_EQ(b.atributos & TBaliza::bitIconoFallido, 0u);
    EXPECT_EQ(b.Dragable(0, 0), 0);

    // Copying from an empty waypoint must clear what b already had; nothing is merged.
    TBaliza sin(nullptr);
    b.Copia(sin);
    EXPECT_EQ(b.contenedor, nullptr);
    EXPECT_EQ(b.Bloque_Textos(), nullptr);
}

TEST_F(Baliza, ValidationAndTheProximityRadius) {
    TBaliza b(nullptr);
    DString e;
    EXPECT_FALSE(b.Valida(e));
    EXPECT_STREQ(e.c_str(), "Error in Coordinates");
    EXPECT_EQ(b.Radio_Proximidad(), 0);
    b.radio_proximidad = Float_a_Decimal16(80);
    EXPECT_FLOAT_EQ(b.Radio_Proximidad(), 80);
    // The circle bit switches the radius off without erasing it: the field still holds 80.
    b.atributos &= ~TBaliza::bitCirculo;
    EXPECT_EQ(b.Radio_Proximidad(), 0);
    // Directions are stored in steps of two degrees, so 45 is 90 degrees. A real direction ends at
    // 179, which leaves the default of 255 outside the range.
    b.Set_Direccion(45);
    EXPECT_NEAR(b.Direccion_Radianes(), 90 * 0.017453292f, 1e-6);
}

TEST_F(Baliza, TheTextStreamReadsLinesUpToAnEmptyOne) {
    const char texto[] = "W  Cima A 41.5N 2.5E 27-MAR-62 00:00:00 700.000000 top\r\nw Summit,1,-1.0,0,0,1,39,,0.0,0,-1,0\r\n"
                         "\r\nW  Otra A 1N 1E 27-MAR-62 00:00:00 0 x\r\n";
    // The length leaves out the closing zero of the literal. The second W line, after the empty
    // one, must not replace the name Cima.
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto, static_cast<int>(sizeof texto - 1));
    TFicheroStreamElementoGPS s(f);
    TBaliza b(nullptr);
    ASSERT_TRUE(b.LeeStream(s));
    EXPECT_STREQ(b.GetSubString(0).c_str(), "Cima");
    EXPECT_STREQ(b.GetSubString(2).c_str(), "Summit");
    EXPECT_FLOAT_EQ(b.coord.altura, 700);
}

TEST_F(Baliza, ThePlugInRecordBothWays) {
    TBaliza b(nullptr);
    TRegistroBalizaExterno r{};
    r.lon = 2.5;
    r.lat = 41.25;
    r.alt = 120;
    r.nombre = "  Font  ";
    r.comentario = " agua ";
    r.simbolo = "Drinking Water";
    r.radio = 30;
    ASSERT_TRUE(b.Asigna_Registro_Externo(r, 65001));
    EXPECT_STREQ(b.GetSubString(0).c_str(), "Font");
    EXPECT_STREQ(b.GetSubString(1).c_str(), "agua");
    EXPECT_STREQ(b.GetSubString(2).c_str(), "Drinking Water");
    EXPECT_NEAR(b.coord.Lat_Grados(), 41.25, 1e-6);
    EXPECT_FLOAT_EQ(b.Radio_Proximidad(), 30);

    TRegistroBalizaExterno s;
    // The record is filled with a pattern first, so that a reserved byte the call does not write
    // shows up as 0x55.
    std::memset(&s, 0x55, sizeof s);
    DString n, c, y;
    ASSERT_TRUE(b.Rellena_Registro_Externo(s, n, c, y));
    EXPECT_NEAR(s.lon, 2.5, 1e-6);
    EXPECT_NEAR(s.lat, 41.25, 1e-6);
    EXPECT_DOUBLE_EQ(s.alt, 120);
    for (uint8_t x : s.reservado) EXPECT_EQ(x, 0);
    EXPECT_STREQ(s.nombre, "Font");
    EXPECT_STREQ(s.comentario, "agua");
    EXPECT_STREQ(s.simbolo, "Drinking Water");
    EXPECT_EQ(s.radio, 30);

    // Out of range degrees do not convert, and leave the waypoint as it was.
    TRegistroBalizaExterno malo = r;
    malo.lat = 1e9;
    // The new name must not arrive either: the position has to be converted before a text is
    // stored.
    malo.nombre = "otro";
    EXPECT_FALSE(b.Asigna_Registro_Externo(malo, 65001));
    EXPECT_STREQ(b.GetSubString(0).c_str(), "Font");

    // A Navionics point is read-only, its comment parsed into the container and dropped.
    TBaliza nav(nullptr);
    TRegistroBalizaExterno rn = r;
    rn.simbolo = "WPTNavionics12";
    rn.comentario = "<poi><name>Puerto</name></poi>";
    ASSERT_TRUE(nav.Asigna_Registro_Externo(rn, 65001));
    EXPECT_TRUE(nav.Flag(bSoloLectura));
    EXPECT_STREQ(nav.GetSubString(1).c_str(), "");
    ASSERT_NE(nav.contenedor, nullptr);
    EXPECT_NE(nav.contenedor->Busca_Extension_Nombre("navionics"), nullptr);
}

}  // namespace
