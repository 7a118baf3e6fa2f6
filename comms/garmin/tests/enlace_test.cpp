// The link layer over the byte-buffer port, and the identification over the simulator.
#include "comms/garmin/tests/prueba_garmin.h"

namespace {

// Builds the bytes as they travel on the line: Monta_Trama makes the plain frame and Duplica_DLE
// then doubles its inner DLE bytes. The tests use it both for canned answers and for the bytes
// they expect to be sent.
std::string Frame(int id, const std::string& d) {
    return TProtocoloGarmin::Duplica_DLE(TProtocoloGarmin::Monta_Trama(TPaqueteTx(id, d)));
}

// One row for Recibe. Rows with ok set are checked on id and datos and carry a null error; the
// other rows are checked on error alone, so their id and datos are mere fillers.
struct TCasoEnlace {
    const char* nombre;
    std::string bytes;
    bool ok;
    int id;
    std::string datos;
    const char* error;  // a text the error's message or detail holds
};

TEST_F(PruebaGarmin, EnlaceTabla) {
    const std::string dle_datos("\x10\x41\x10", 3);
    // These data contain the frame's own end mark, 0x10 0x03. Doubling turns them into 10 10 03
    // 05, so the inner pair cannot be taken for the end.
    const std::string fin_en_datos("\x10\x03\x05", 3);
    std::string mal_suma = TProtocoloGarmin::Monta_Trama(TPaqueteTx(51, std::string("abc")));
    // Index 6 is the checksum, after DLE, id, length 3 and the three letters. The sum
    // 51+3+97+98+99 is 348, or 0x5C in its low byte, so the checksum is 0xA4 and becomes 0xA5.
    // Neither is a DLE, so the frame needs no doubling.
    mal_suma[6] = static_cast<char>(mal_suma[6] + 1);
    // The NAK row is a well-formed frame, yet Recibe must report it as a failure. In the tail row
    // it must drop the leftover 33 10 03 and still deliver packet 38.
    const TCasoEnlace casos[] = {
        {"DLE in data and checksum", Frame(0x10, dle_datos), true, 0x10, dle_datos, nullptr},
        {"DLE ETX in data", Frame(51, fin_en_datos), true, 51, fin_en_datos, nullptr},
        {"tail of an earlier frame", std::string("\x33\x10\x03", 3) + Frame(38, "wxyz"), true, 38, "wxyz",
         nullptr},
        {"noise of 168 bytes", std::string(168, 'x'), false, 0, "", "Wrong data received from the GPS"},
        {"NAK", Frame(21, std::string("\x22\x00", 2)), false, 0, "", "Pid=21 datos.len=2"},
        {"wrong checksum", mal_suma, false, 0, "", "Error de Checksum"},
        {"bytes after DLE ETX", Frame(6, std::string("\x0a", 1)) + "zz", false, 0, "",
         "Mensaje continua tras 0x10 0x03"},
        {"silence", "", false, 0, "", "No response TProtocoloGarmin::Recibe 1"},
    };
    for (const TCasoEnlace& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPuertoBuffer b(c.bytes, 8);
        TErrorPr e;
        ASSERT_TRUE(b.Conecta(9600, kPuertoBuffer, 9600, e, ajustes));
        TPaqueteRx p;
        // Recibe reports failure through its result and the error object, not by throwing. The 10
        // ms limit keeps the silent row short.
        const bool ok = TProtocoloGarmin::Recibe(b, p, e, 10);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(p.id, c.id);
            EXPECT_EQ(p.datos, c.datos);
        } else {
            // The expected text may be in either field, so both are searched as one string.
            const std::string todo = std::string(e.Texto.c_str()) + " " + e.Detalle.c_str();
            EXPECT_NE(todo.find(c.error), std::string::npos) << todo;
        }
    }
    // Stuffing: the DLE of the data and of the checksum (0x10 0x10 ... sum) go twice.
    const std::string t = TProtocoloGarmin::Monta_Trama(TPaqueteTx(0x10, dle_datos));
    EXPECT_EQ(TProtocoloGarmin::Quita_DLE(TProtocoloGarmin::Duplica_DLE(t)), t);
    // The data hold two DLE bytes, so growth by more than two proves that one outside the data is
    // doubled as well.
    EXPECT_GT(TProtocoloGarmin::Duplica_DLE(t).size(), t.size() + 2);
}

TEST_F(PruebaGarmin, OrdenSinAckValido) {
    // An ACK with one byte, or for another id, is not the ACK of the command.
    for (const std::string& resp : {Frame(6, std::string("\x0a", 1)), Frame(6, std::string("\x0b\x00", 2))}) {
        TPuertoBuffer b(resp, 8);
        TErrorPr e;
        ASSERT_TRUE(b.Conecta(9600, kPuertoBuffer, 9600, e, ajustes));
        try {
            // Orden(7) is packet 10 with data 07 00, so a valid ACK carries 0a 00. The answers
            // here are a lone 0a and 0b 00, and a single attempt must end in an exception.
            TProtocoloGarmin::Envia_Orden(b, TPaqueteTx::Orden(7), false, 1);
            ADD_FAILURE() << "accepted";
        } catch (TErrorPr& x) {
            EXPECT_NE(std::string(x.Detalle.c_str()).find("No hay respuesta ACK al enviar Orden"),
                      std::string::npos);
        }
    }
    // The length is passed explicitly because a plain literal would stop at the zero byte and give
    // the one-byte ACK refused above.
    TPuertoBuffer b(Frame(6, std::string("\x0a\x00", 2)), 8);
    TErrorPr e;
    ASSERT_TRUE(b.Conecta(9600, kPuertoBuffer, 9600, e, ajustes));
    EXPECT_NO_THROW(TProtocoloGarmin::Envia_Orden(b, TPaqueteTx::Orden(7), false, 1));
    EXPECT_EQ(b.Escrito(), Frame(10, std::string("\x07\x00", 2)));
}

// Order matters in this list: D entries belong to the A entry before them. D108 appears twice,
// under A100 and again under A201.
const std::vector<std::pair<char, int>> k21 = {
    {'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 108}, {'A', 201}, {'D', 202},
    {'D', 108}, {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501},
    {'A', 600}, {'D', 600}, {'A', 700}, {'D', 700}, {'A', 800}, {'D', 800}, {'A', 906}};

TEST_F(PruebaGarmin, IdentificaArray21) {
    sim.protocolos = k21;
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(gar.Identifica(ctx, id, port, false, 0, e)) << e.Texto.c_str() << e.Detalle.c_str();
    const TProtCaps& c = TProtocoloGarmin::Caps(port);
    EXPECT_EQ(c.tipo_baliza, 108);
    EXPECT_EQ(c.tipo_cabecera_ruta, 202);
    EXPECT_EQ(c.tipo_enlace_ruta, 210);
    EXPECT_EQ(c.tipo_punto_track, 301);
    EXPECT_EQ(c.tipo_cabecera_track, 310);
    EXPECT_EQ(c.tipo_pvt, 800);
    EXPECT_EQ(c.enlace, 1);
    EXPECT_EQ(c.vueltas, 1);
    EXPECT_EQ(c.cursos, 0);
    EXPECT_EQ(c.producto, -1);  // the array resets the capabilities
    EXPECT_STREQ(id.producto.c_str(), sim.descripcion.c_str());
    // This number is above 2147483647, so reading it as a signed 32-bit value would print a
    // negative serial.
    EXPECT_STREQ(id.serie.c_str(), "3456789012");
    // The text keeps the order of the array and pads each number to three digits, so {'P', 0}
    // reads P000.
    EXPECT_NE(std::string(id.informacion.c_str()).find("P000 L001 A010 A100 D108 "), std::string::npos);
}

TEST_F(PruebaGarmin, IdentificaSinArray) {
    // Without an array and without a unit id: the defaults.
    sim.con_array = false;
    sim.con_unidad = false;
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(gar.Identifica(ctx, id, port, false, 0, e));
    const TProtCaps& c = TProtocoloGarmin::Caps(port);
    EXPECT_EQ(c.tipo_baliza, 100);
    EXPECT_EQ(c.tipo_cabecera_ruta, 201);
    EXPECT_EQ(c.tipo_punto_track, 300);
    EXPECT_EQ(c.tipo_cabecera_track, -1);
    EXPECT_EQ(c.prot_pvt, -1);
    // With no unit id answered, the serial becomes the text NA and identification still succeeds.
    EXPECT_STREQ(id.serie.c_str(), "NA");
}

// Differs from the previous test only in that the unit id is answered, and that alone turns the
// missing array into a failure. Identifica returns false and leaves the product empty.
TEST_F(PruebaGarmin, IdentificaSinArrayConUnidadFalla) {
    sim.con_array = false;
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    EXPECT_FALSE(gar.Identifica(ctx, id, port, false, 0, e));
    EXPECT_STREQ(e.Texto.c_str(), "No caps found for Garmin 255,");
    EXPECT_EQ(e.Codigo, 0);
    EXPECT_TRUE(id.producto.IsEmpty());
}

// Product 96 is accepted without an array although con_unidad is left untouched, and packet 28
// must not be sent to it.
TEST_F(PruebaGarmin, Producto96SinUnidad) {
    sim.producto = 96;
    sim.con_array = false;
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    EXPECT_TRUE(gar.Identifica(ctx, id, port, false, 0, e));
    for (const TTramaSim& t : sim.Recibidos()) EXPECT_NE(t.id, 28);
}

TEST_F(PruebaGarmin, AbortaUnaVez) {
    sim.protocolos = k21;
    // An unexpected packet 99 arrives ahead of the product answer. Identifica must abort once, ask
    // for the product again and still read the array.
    sim.antes_producto = {{99, "x"}};
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(gar.Identifica(ctx, id, port, false, 0, e)) << e.Texto.c_str() << e.Detalle.c_str();
    int abortos = 0, peticiones = 0;
    for (const TTramaSim& t : sim.Recibidos()) {
        // Command 0 aborts a transfer. Its two zero bytes need the explicit length, or the string
        // compared would be empty.
        if (t.id == 10 && t.datos == std::string("\0\0", 2)) ++abortos;
        if (t.id == 254) ++peticiones;
    }
    EXPECT_EQ(abortos, 1);
    EXPECT_EQ(peticiones, 2);
    EXPECT_EQ(TProtocoloGarmin::Caps(port).tipo_baliza, 108);
}

TEST_F(PruebaGarmin, EcoFallaYDosD80x) {
    sim.eco = true;
    Arranca();
    TIdentidadGPS id;
    TErrorPr e;
    EXPECT_FALSE(gar.Identifica(ctx, id, port, true, 0, e));
    // The expected text comes from the language table, so the check holds whatever language is
    // loaded.
    EXPECT_STREQ(e.Texto.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 19).c_str());
    // The first D80x is the PVT type; the second changes nothing.
    TProtCaps c;
    TProtocoloGarmin::Anyade_Protocolo(c, 'D', 800);
    TProtocoloGarmin::Anyade_Protocolo(c, 'D', 802);
    EXPECT_EQ(c.tipo_pvt, 800);
    // A D entry with no A entry before it must not land in the waypoint type, which keeps its
    // default of 100.
    EXPECT_EQ(c.tipo_baliza, 100);
}

}  // namespace
