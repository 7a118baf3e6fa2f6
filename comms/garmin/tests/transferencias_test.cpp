// Transfers over the simulator, byte for byte, and gpsbabel as an independent host of the
// simulator's waypoints.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comms/garmin/tests/prueba_garmin.h"
#include "elements/waypoints/balizas.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// One expected waypoint. D108 turns it into record bytes, and the tests compare names, comments
// and positions with these same values.
struct TBalizaPrueba {
    const char* nombre;
    const char* comentario;
    double lat, lon;
    float alt;
};
// The entries cover an empty comment, both signs of latitude and longitude, and the altitude -9999
// that marks a missing value. The coordinates have at most six decimals, so printing them with
// %.6f loses nothing.
const TBalizaPrueba kBalizas[] = {{"CAMP", "lake shore", 41.403611, 2.174444, 120.0f},
                                  {"SUMMIT", "", -33.856784, 151.215297, 2228.5f},
                                  {"FORD", "river", 29.445571, -98.606643, -9999.0f}};

// The bytes come from the protocol's own writer, so comparing with them shows that reading and
// writing agree with each other. GpsbabelLeeLasBalizas sets the same bytes against an independent
// reader.
std::string D108(const TBalizaPrueba& p) {
    TBaliza b;
    b.SetSubString(0, p.nombre);
    b.SetSubString(1, p.comentario);
    b.coord.Grados_a_Coord(TPuntoGrados(p.lon, p.lat, p.alt));
    // Set directly as well, so the altitude in the record does not depend on what the conversion
    // does with its third argument.
    b.coord.altura = p.alt;
    TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(108);
    TProtocoloGarmin::Escribe_Baliza_Garmin(r, b);
    return r.bytes;
}
// Encodes one track point. hora counts seconds since 1970, and nuevo is the inverse of the point's
// continuation flag: true starts a segment.
std::string Punto(int tipo, double lat, double lon, uint32_t hora, bool nuevo) {
    TPuntVol p;
    p.coord.Grados_a_Coord(TPuntoGrados(lon, lat));
    p.coord.altura = 100.0f;
    p.tiempo = hora;
    p.Set_Continua(!nuevo);
    TRegistroGarmin r = TProtocoloGarmin::Nuevo_Registro(tipo);
    TProtocoloGarmin::Escribe_Punto_Track(r, p);
    return r.bytes;
}
std::string Cabecera(const char* nombre, int color) {
    // The braces choose the character-list constructor, giving two bytes; parentheses would give
    // one copy of the colour. The final zero is added as a string of its own because appending a
    // literal stops before its terminator. ("UNO", 4) gives six bytes: 1, 4, U, N, O, 0.
    return std::string{1, static_cast<char>(color)} + nombre + std::string(1, '\0');
}
// Leaves out the acknowledgements (id 6), so the expected lists name only commands and records.
std::vector<int> Ids(const std::vector<TTramaSim>& v) {
    std::vector<int> r;
    for (const TTramaSim& t : v)
        if (t.id != 6) r.push_back(t.id);
    return r;
}

class Transferencias : public PruebaGarmin {
  protected:
    // Sets by hand what Identifica would learn from the receiver, matching the 304 points and 310
    // headers that Dos_Tracks encodes. The tests call it after Arranca.
    void Caps_Tracks() {
        TProtCaps& c = TProtocoloGarmin::Caps(port);
        c.tipo_baliza = 108;
        c.tipo_punto_track = 304;
        c.tipo_cabecera_track = 310;
        c.prot_tracks = 301;
    }
    // Two tracks: a header and two points, then a header and one point (D304 keeps times).
    void Dos_Tracks() {
        // The second point is the only one that passes false, so it continues the first one's
        // segment, 10 seconds later. The point after each header starts a segment.
        sim.tracks = {{99, Cabecera("UNO", 4)},
                      {34, Punto(304, 41.0, 2.0, 1576440000, true)},
                      {34, Punto(304, 41.001, 2.001, 1576440010, false)},
                      {99, Cabecera("DOS", 9)},
                      {34, Punto(304, 42.0, 3.0, 1576440100, true)}};
    }
};

TEST_F(Transferencias, BalizasBajanYSuben) {
    for (const auto& b : kBalizas) sim.balizas.push_back({35, D108(b)});
    Arranca();
    // Must match the layout D108 wrote, because the records themselves do not carry their type
    // number.
    TProtocoloGarmin::Caps(port).tipo_baliza = 108;
    TBalizas lista;
    try {
        gar.Recibe_Balizas_Garmin(ctx, lista, port);
    } catch (TErrorPr& e) {
        // FAIL leaves the test here, so the checks below never run on a half-filled list.
        FAIL() << e.Texto.c_str() << " " << e.Detalle.c_str();
    }
    ASSERT_EQ(lista.Num_Balizas(), 3);
    EXPECT_STREQ(lista.GetBaliza(0)->GetSubString(0).c_str(), "CAMP");
    EXPECT_STREQ(lista.GetBaliza(1)->GetSubString(1).c_str(), "");
    EXPECT_FLOAT_EQ(lista.GetBaliza(2)->coord.altura, -9999.0f);
    EXPECT_NEAR(lista.GetBaliza(1)->coord.Lat_Grados(), -33.856784, 1e-6);
    // Recibidos keeps growing during the test; this count separates what the upload sends from the
    // download's packets.
    const size_t antes = sim.Recibidos().size();
    gar.Envia_Balizas_Garmin(ctx, lista, port);
    const std::vector<TTramaSim> todos = sim.Recibidos();
    std::vector<TTramaSim> subidas(todos.begin() + static_cast<long>(antes), todos.end());
    // The records packet (27) opens the transfer, one 35 follows for each waypoint, and 12 closes
    // it.
    ASSERT_EQ(Ids(subidas), (std::vector<int>{27, 35, 35, 35, 12}));
    // The count 3 as a 16-bit number, low byte first. The explicit length is needed because a
    // plain literal would end at the zero byte.
    EXPECT_EQ(subidas[0].datos, std::string("\x03\x00", 2));
    // Byte for byte: positions written once come back into the same coordinate word.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(subidas[i + 1].datos, sim.balizas[i].datos) << i;
    EXPECT_EQ(subidas[4].datos, std::string("\x06\x00", 2));
}

// With no waypoints loaded, the download must end normally with an empty list.
TEST_F(Transferencias, CeroBalizas) {
    Arranca();
    TBalizas lista;
    gar.Recibe_Balizas_Garmin(ctx, lista, port);
    EXPECT_EQ(lista.Num_Balizas(), 0);
    EXPECT_EQ(Ids(sim.Recibidos()), (std::vector<int>{10}));  // the 27 is not acknowledged
}

// Uploads a route whose waypoints are sent as 30 records, each followed by a 98 link record, the
// last one too.
TEST_F(Transferencias, RutaA201) {
    Arranca();
    TProtCaps& c = TProtocoloGarmin::Caps(port);
    c.prot_rutas = 201;
    c.tipo_enlace_ruta = 210;
    TRuta ruta;
    ruta.nombre.Set_nom_total("/rutas/Vuelta.rte");
    for (const auto& p : kBalizas) {
        TBaliza* b = new TBaliza(&ruta);
        b->SetSubString(0, p.nombre);
        b->coord.Grados_a_Coord(TPuntoGrados(p.lon, p.lat));
        ruta.Anyade_Baliza(b, -1, false);
    }
    gar.Envia_Ruta_Garmin(ctx, ruta, port);
    const std::vector<TTramaSim> r = sim.Recibidos();
    EXPECT_EQ(Ids(r), (std::vector<int>{27, 29, 30, 98, 30, 98, 30, 98, 12}));
    EXPECT_EQ(r[0].datos, std::string("\x04\x00", 2));
    // The name is the file name without folder and extension, in capitals, after a leading zero
    // byte. Only the first seven bytes are compared, so the rest of the header is left open.
    EXPECT_EQ(r[1].datos.substr(0, 7), std::string("\x00VUELTA", 7));
    EXPECT_EQ(r[3].datos.size(), 50u);
    EXPECT_EQ(r[8].datos, std::string("\x06\x00", 2));
}

// First decodes a route, then repeats the download against a second simulator that refuses one
// packet.
TEST_F(Transferencias, RutasBajanYNakContestaAnterior) {
    // A number byte and a 20-character comment make 21 bytes. Six characters replace six zeros
    // below, so the size stays 21 and the name remains zero-terminated.
    std::string d201(21, '\0');
    d201[0] = 3;
    d201.replace(1, 6, "VUELTA");
    // One link stands between the two waypoints and none after the last; the route must still get
    // both.
    sim.rutas = {{29, d201}, {30, D108(kBalizas[0])}, {98, std::string(50, '\0')}, {30, D108(kBalizas[1])}};
    sim.naks_enviados = 0;
    Arranca();
    TProtocoloGarmin::Caps(port).tipo_baliza = 108;
    VectorP<TRuta> rutas;
    gar.Recibe_Rutas_Garmin(ctx, rutas, port);
    ASSERT_EQ(rutas.Num_Elem(), 1);
    EXPECT_STREQ(rutas.Elem(0)->nombre.nom_fitx_sinext().c_str(), "VUELTA");
    ASSERT_EQ(rutas.Elem(0)->Num_Balizas(), 2);
    EXPECT_STREQ(rutas.Elem(0)->GetBaliza(1)->GetSubString(0).c_str(), "SUMMIT");
    // A NAK from the receiver is answered with the id of the packet before it.
    TSimuladorGarmin s;
    TPuertoCom p;
    // A separate port and simulator start with an empty packet log, so r[0] is the command and
    // r[1] the answer to the NAK.
    Conecta(p, s, 7);
    s.rutas = sim.rutas;
    s.naks_enviados = 0;
    s.Arranca();
    TProtocoloGarmin::Caps(p).tipo_baliza = 108;
    s.naks_enviados = 1;  // the records packet goes out as a NAK first
    VectorP<TRuta> otras;
    gar.Recibe_Rutas_Garmin(ctx, otras, p);
    s.Para();
    const std::vector<TTramaSim> r = s.Recibidos();
    // Stops the test before the indexed checks if too few packets arrived.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[1].id, 6);
    EXPECT_EQ(r[1].datos, std::string("\x1b\x00", 2));  // the NAK answered as the records packet (27)
    // One NAK costs no data: the route still arrives. TresNaksTerminan shows where the patience
    // ends.
    EXPECT_EQ(otras.Num_Elem(), 1);
}

TEST_F(Transferencias, TracksDosCabecerasRapidoYLento) {
    // Each pass has its own simulator and port, so neither packets nor capabilities carry over
    // from the fast pass to the slow one.
    for (bool rapido : {true, false}) {
        SCOPED_TRACE(rapido ? "fast" : "slow");
        TSimuladorGarmin s;
        TPuertoCom p;
        Conecta(p, s, rapido ? 6 : 7);
        TProtCaps& c = TProtocoloGarmin::Caps(p);
        c.tipo_punto_track = 304;
        c.tipo_cabecera_track = 310;
        s.tracks = {{99, Cabecera("UNO", 4)},
                    {34, Punto(304, 41.0, 2.0, 1576440000, true)},
                    {34, Punto(304, 41.001, 2.001, 1576440010, false)},
                    {99, Cabecera("DOS", 9)},
                    {34, Punto(304, 42.0, 3.0, 1576440100, true)}};
        s.Arranca();
        Config_EscribeBool("Com", "Comm_Fast_Garmin", rapido);
        VectorP<TVolGPS> tracks;
        // The vector goes in with one empty track and comes out with two, so the first received
        // track fills the existing one instead of being added behind it.
        tracks.Inserta(new TVolGPS());
        gar.Recibe_Tracks_Garmin(ctx, tracks, p, true);
        s.Para();
        ASSERT_EQ(tracks.Num_Elem(), 2);
        EXPECT_STREQ(tracks.Elem(0)->Nombre_Receptor.c_str(), "UNO");
        EXPECT_STREQ(tracks.Elem(1)->Nombre_Receptor.c_str(), "DOS");
        EXPECT_EQ(tracks.Elem(0)->Puntos.Num_Elem(), 2);
        EXPECT_EQ(tracks.Elem(1)->Puntos.Num_Elem(), 1);
        EXPECT_DOUBLE_EQ(tracks.Elem(0)->Puntos[1].tiempo, 1576440010.0);
        // Colour 9 in the second header must be read as light red.
        EXPECT_TRUE(Compara_Colores(tracks.Elem(1)->Color, TColoresIG::F_LtRed(), 0));
        // Every record but the last is acknowledged with the point id.
        int acks = 0;
        for (const TTramaSim& t : s.Recibidos())
            if (t.id == 6 && t.datos == std::string("\x22\x00", 2)) ++acks;
        // The records packet and the five records of s.tracks make six packets before the closing
        // one. 0x22 is 34, so headers too are acknowledged with the point id.
        EXPECT_GE(acks, 6);
    }
    // The setting lives outside the test, and the slow pass left it false.
    Config_EscribeBool("Com", "Comm_Fast_Garmin", true);
}

// One NAK is recovered from; three in a row must end the download with an exception instead of
// looping.
TEST_F(Transferencias, TresNaksTerminan) {
    Dos_Tracks();
    sim.naks_enviados = 3;
    Arranca();
    Caps_Tracks();
    VectorP<TVolGPS> tracks;
    EXPECT_THROW(gar.Recibe_Tracks_Garmin(ctx, tracks, port, true), TErrorPr);
}

// A lap that starts at the second point of the first track must split the track there and add its
// energy to it.
TEST_F(Transferencias, VueltasDividenYSumanEnergia) {
    Dos_Tracks();
    std::string vuelta(40, '\0');
    // Garmin times count from 31 December 1989, 631065600 seconds after 1970, so the lap starts at
    // 945374410.
    const uint32_t t = 1576440010 - 631065600;
    // Written low byte first into bytes 4 to 7: CA 44 59 38 in hexadecimal.
    for (int i = 0; i < 4; ++i) vuelta[4 + i] = static_cast<char>((t >> (8 * i)) & 0xFF);
    vuelta[36] = 50;  // 50 kcal
    sim.vueltas = {{149, vuelta}};
    Arranca();
    Caps_Tracks();
    TProtocoloGarmin::Caps(port).vueltas = 1;
    VectorP<TVolGPS> tracks;
    gar.Recibe_Tracks_Garmin(ctx, tracks, port, true);
    // The lap divides a track into segments, not into more tracks, so the count stays two.
    ASSERT_EQ(tracks.Num_Elem(), 2);
    // The lap's first point starts a segment of its own (the split repeats it).
    ASSERT_EQ(tracks.Elem(0)->Puntos.Num_Elem(), 3);
    EXPECT_FALSE(tracks.Elem(0)->Puntos[2].Continua());
    // Kilocalories become joules: 50 * 4186 = 209300.
    EXPECT_NEAR(tracks.Elem(0)->Energia_Usuario, 50 * 4186.0, 1.0);
}

// Uploads one track three ways: with no question hook, with the courses flag, and with a hook
// whose question is never answered.
TEST_F(Transferencias, SubidaTrackSinGancho) {
    Arranca();
    Caps_Tracks();
    VectorP<TVolGPS> tracks;
    TVolGPS* t = new TVolGPS();
    t->nombre.Set_nom_total("/t/Ruta Larga.trk");
    for (int i = 0; i < 7; ++i) {
        TPuntVol* p = new TPuntVol();
        p->coord.Grados_a_Coord(TPuntoGrados(2.0 + i * 0.001, 41.0));
        p->tiempo = 1576440000 + i;
        // Only the first point starts a segment.
        p->Set_Continua(i > 0);
        t->Anyade_Punt(p);
    }
    tracks.Inserta(t);
    gar.Envia_Track_Garmin(ctx, tracks, port);
    const std::vector<TTramaSim> r = sim.Recibidos();
    EXPECT_EQ(Ids(r), (std::vector<int>{27, 99, 34, 34, 34, 34, 34, 34, 34, 12}));
    // 1, the byte 0xff in the colour position, ten name characters and the zero make 13 bytes.
    // Unlike the route name, the track name keeps its case.
    EXPECT_EQ(r[1].datos, std::string("\x01\xffRuta Larga\0", 13));

    // With the courses flag the tracks go without asking, the first under an empty header name.
    TProtocoloGarmin::Caps(port).cursos = 1;
    size_t antes = r.size();
    gar.Envia_Track_Garmin(ctx, tracks, port);
    std::vector<TTramaSim> c = sim.Recibidos();
    // Guards the index below: c[antes] is the 27 and c[antes + 1] the header.
    ASSERT_GT(c.size(), antes + 1);
    EXPECT_EQ(c[antes + 1].datos, std::string("\x01\xff\0", 3));

    // A host's question on the window thread, asked from the runner (no poster): nobody takes it,
    // the upload gives up after the wait and sends nothing.
    TProtocoloGarmin::Caps(port).cursos = 0;
    // Shortens the wait to 300 ms so that the unanswered question does not hold up the test.
    TProtocolo::Set_Espera_Ventana(300);
    Set_Pregunta_Envio_Track([](TContextoComm& x, TVolGPS&, DString&, int) {
        // Stays 0 unless the window thread runs the lambda, and 0 makes the upload give up.
        int respuesta = 0;
        TProtocolo::Ejecuta_En_Ventana(
            x, [](void* d) { *static_cast<int*>(d) = 1; }, &respuesta);
        return respuesta;
    });
    antes = sim.Recibidos().size();
    const uint64_t t0 = plat::Tick_Ms64();
    gar.Envia_Track_Garmin(ctx, tracks, port);
    // Proves that the upload really waited for the window instead of giving up at once.
    EXPECT_GE(plat::Tick_Ms64() - t0, 300u);
    EXPECT_EQ(sim.Recibidos().size(), antes);
    // The hook and the wait are shared by all tests, so both are put back.
    Set_Pregunta_Envio_Track(nullptr);
    TProtocolo::Set_Espera_Ventana(5000);
}

// Lists of the base protocol: whole waypoints, the caller's track vector, and plain points.
struct TBalizasCompletas : IListaBalizasGPS, IReceptorBalizasGPS {
    TBalizas lista;
    int Num_Balizas() const override { return lista.Num_Balizas(); }
    const TBaliza* Baliza_Completa(int i) const override { return lista.GetBaliza(i); }
    // Stores a copy, since the received waypoint is only lent by reference.
    void Anyade_Baliza_Completa(const TBaliza& b) override {
        auto* c = new TBaliza();
        c->Copia(b);
        lista.Anyade_Baliza(c, -1, false);
    }
};
// Hands over the vector itself, so the protocol can fill whole tracks, names and colours included.
struct TVectorTracks : IListaTracksGPS {
    VectorP<TVolGPS> v;
    VectorP<TVolGPS>* Vector_Tracks() override { return &v; }
};
// Offers no track vector, so the transfers have to go point by point. It serves as source and
// destination, which lets the test send back what it received.
struct TPuntosTracks : IListaTracksGPS, IReceptorTracksGPS {
    struct P {
        TPuntoCoord c;
        double t;
        bool continua;
    };
    std::vector<std::vector<P>> tracks;
    int Num_Tracks() const override { return static_cast<int>(tracks.size()); }
    int Num_Puntos(int k) const override { return static_cast<int>(tracks[k].size()); }
    bool Punto(int k, int i, TPuntoCoord& c, double& t) const override {
        c = tracks[k][i].c;
        t = tracks[k][i].t;
        return true;
    }
    // Must run for track k before its first point, because Anyade_Punto_Tramo indexes without
    // growing the vector.
    void Vacia_Track(int k) override {
        // Grows but never shrinks: with two tracks, clearing track 0 keeps the size at 2.
        tracks.resize(std::max<size_t>(tracks.size(), k + 1));
        tracks[k].clear();
    }
    void Anyade_Punto_Tramo(int k, const TPuntoCoord& c, double t, bool continua) override {
        tracks[k].push_back({c, t, continua});
    }
};

// The runner reaches the transfers through the base protocol's slots.
TEST_F(Transferencias, RanurasDeLaBase) {
    for (const auto& b : kBalizas) sim.balizas.push_back({35, D108(b)});
    Dos_Tracks();
    Arranca();
    Caps_Tracks();
    // Calls through the base reference reach the Garmin code only if it overrides these slots.
    TProtocolo& base = gar;
    TBalizasCompletas balizas;
    base.Recibe_Balizas(ctx, balizas, port);
    ASSERT_EQ(balizas.Num_Balizas(), 3);
    EXPECT_STREQ(balizas.lista.GetBaliza(0)->GetSubString(1).c_str(), "lake shore");
    size_t antes = sim.Recibidos().size();
    base.Envia_Balizas(ctx, balizas, port);
    std::vector<TTramaSim> r = sim.Recibidos();
    // Five packets: 27, three waypoints and 12. The index below skips the 27.
    ASSERT_EQ(r.size() - antes, 5u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r[antes + 1 + i].datos, sim.balizas[i].datos) << i;

    TVectorTracks vector;
    base.Recibe_Tracks(ctx, vector, port, true, -1);
    ASSERT_EQ(vector.v.Num_Elem(), 2);
    EXPECT_STREQ(vector.v.Elem(1)->Nombre_Receptor.c_str(), "DOS");

    // Plain points: one list track per received track, each starting a segment.
    TPuntosTracks puntos;
    base.Recibe_Tracks(ctx, puntos, port, true, -1);
    ASSERT_EQ(puntos.tracks.size(), 2u);
    ASSERT_EQ(puntos.tracks[0].size(), 2u);
    EXPECT_FALSE(puntos.tracks[0][0].continua);
    EXPECT_TRUE(puntos.tracks[0][1].continua);
    EXPECT_DOUBLE_EQ(puntos.tracks[1][0].t, 1576440100.0);
    // With this flag the tracks go without a question, so the test needs no hook.
    TProtocoloGarmin::Caps(port).cursos = 1;
    antes = sim.Recibidos().size();
    base.Envia_Track(ctx, puntos, port);
    r = sim.Recibidos();
    // Each track is a transfer of its own, with its own 27 and 12: two points in the first, one in
    // the second.
    EXPECT_EQ(Ids(std::vector<TTramaSim>(r.begin() + static_cast<long>(antes), r.end())),
              (std::vector<int>{27, 99, 34, 34, 12, 27, 99, 34, 12}));
}

// Identifies two receivers with different protocol lists and checks both ports only afterwards, so
// a second identification that overwrote the first would show.
TEST_F(Transferencias, DosConexionesNoCompartenCapacidades) {
    TSimuladorGarmin otro;
    otro.protocolos = {{'L', 1}, {'A', 100}, {'D', 103}};
    sim.protocolos = {{'L', 2}, {'A', 100}, {'D', 110}, {'A', 800}, {'D', 800}};
    TPuertoCom p2;
    Arranca();
    Conecta(p2, otro, 7);
    otro.Arranca();
    TIdentidadGPS a, b;
    TErrorPr e;
    ASSERT_TRUE(gar.Identifica(ctx, a, port, false, 0, e));
    ASSERT_TRUE(gar.Identifica(ctx, b, p2, false, 0, e));
    EXPECT_EQ(TProtocoloGarmin::Caps(port).tipo_baliza, 110);
    EXPECT_EQ(TProtocoloGarmin::Caps(port).enlace, 2);
    EXPECT_EQ(TProtocoloGarmin::Caps(p2).tipo_baliza, 103);
    // The second receiver declares no A 800, the position protocol, so its entry must stay at -1.
    EXPECT_EQ(TProtocoloGarmin::Caps(p2).prot_pvt, -1);
    otro.Para();
}

TEST_F(Transferencias, GpsbabelLeeLasBalizas) {
    // gpsbabel chooses how to decode from this list: the D entry after A 100 names the waypoint
    // layout, which must be the one D108 writes.
    sim.protocolos = {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}};
    for (const auto& b : kBalizas) sim.balizas.push_back({35, D108(b)});
    sim.Arranca();
    // Standard error is merged into the output, so a failed check prints gpsbabel's own message.
    FILE* p = popen(("gpsbabel -w -i garmin -f " + sim.ruta + " -o gpx -F - 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string gpx;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) gpx.append(buf, n);
    // Called after reading to the end, so gpsbabel cannot block on a full pipe. A missing program
    // also gives a nonzero status.
    const int rc = pclose(p);
    ASSERT_EQ(rc, 0) << gpx;
    // The positions gpsbabel writes, to 6 decimals.
    std::vector<std::string> posiciones;
    // Searching on from i + 1 steps past the match just found; from i it would find the same one
    // forever.
    for (size_t i = gpx.find("<wpt lat=\""); i != std::string::npos; i = gpx.find("<wpt lat=\"", i + 1)) {
        double la = 0, lo = 0;
        // If the attributes do not match this pattern, the zeros remain and the comparison below
        // fails.
        std::sscanf(gpx.c_str() + i, "<wpt lat=\"%lf\" lon=\"%lf\"", &la, &lo);
        char b[64];
        std::snprintf(b, sizeof b, "%.6f %.6f", la, lo);
        posiciones.push_back(b);
    }
    ASSERT_EQ(posiciones.size(), 3u) << gpx;
    for (size_t k = 0; k < 3; ++k) {
        const auto& b = kBalizas[k];
        char esperado[64];
        // Both sides are rounded to six decimals. A step of the 32-bit position word is 180/2^31,
        // about 0.00000008 degrees, well below the last digit.
        std::snprintf(esperado, sizeof esperado, "%.6f %.6f", b.lat, b.lon);
        EXPECT_EQ(posiciones[k], esperado);
        EXPECT_NE(gpx.find(std::string("<name>") + b.nombre + "</name>"), std::string::npos) << gpx;
    }
}

}  // namespace
