// The track point, its segment record, the extension columns, the averager and the point vector.
#include <cstring>

#include "base/files/fichero_kvx_datos.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "tracks/tests/prueba_tracks.h"

using PuntoTrack = TracksPrueba;

TEST_F(PuntoTrack, NewPointSegmentRecordAndMemory) {
    TPuntVol p;
    EXPECT_EQ(p.coord.altura, -9999.0f);
    EXPECT_EQ(p.flags, 0xFF);
    EXPECT_EQ(p.satelites, -1);
    EXPECT_EQ(p.rumbo, 255);
    EXPECT_EQ(p.tiempo, 0);
    EXPECT_EQ(p.distancia, -1.0f);
    EXPECT_EQ(p.distancia2, -1.0f);
    EXPECT_TRUE(p.Continua());
    EXPECT_EQ(p.contenedor, nullptr);
    EXPECT_EQ(p.tramo, nullptr);
    EXPECT_FALSE(p.Tiene_Adjuntos());
    EXPECT_EQ(p.MemoriaUsada(), 64u);

    TDatosTramoTrack* t = p.CreateTramo();
    EXPECT_EQ(t->color.Palabra(), 0xFFFFFFFFu);
    EXPECT_EQ(t->grosor, -1);
    EXPECT_EQ(t->grosor_metros, -1.0f);
    EXPECT_EQ(t->estilo, -1);
    t->nombre = "seven c";
    EXPECT_TRUE(p.Tiene_Adjuntos());
    // 64 for the point, 32 plus the name's length for the record.
    EXPECT_EQ(p.MemoriaUsada(), 64u + 32u + 7u);
}

TEST_F(PuntoTrack, CopyTakesRecordAttributesNeverRecordAttachments) {
    TPuntVol origen;
    origen.tiempo = 1234.5;
    origen.satelites = 7;
    origen.CreateTramo()->nombre = "leg";
    origen.tramo->grosor = 4;
    origen.tramo->contenedor = new TContenedor(nullptr);
    origen.tramo->contenedor->Anyade_Fichero("seg.jpg", "segment photo", 2);
    origen.CreateContenedor(nullptr)->Anyade_Fichero("p.jpg", "point photo", 2);

    TPuntVol destino;
    destino = origen;
    EXPECT_EQ(destino.tiempo, 1234.5);
    EXPECT_EQ(destino.satelites, 7);
    ASSERT_NE(destino.tramo, nullptr);
    EXPECT_STREQ(destino.tramo->nombre.c_str(), "leg");
    EXPECT_EQ(destino.tramo->grosor, 4);
    EXPECT_EQ(destino.tramo->contenedor, nullptr);
    ASSERT_NE(destino.contenedor, nullptr);
    ASSERT_EQ(destino.contenedor->adjuntos.Num_Elem(), 1);
    EXPECT_STREQ(destino.contenedor->adjuntos.Elem(0)->nombre.nom_total(), "p.jpg");

    // A source without record and attachments takes both away.
    TPuntVol vacio;
    destino = vacio;
    EXPECT_EQ(destino.tramo, nullptr);
    EXPECT_EQ(destino.contenedor, nullptr);
}

TEST_F(PuntoTrack, FixLetter) {
    struct Caso {
        uint8_t flags;
        double altitud;
        char letra;
    } casos[] = {
        {0xFE, 500, 'V'},                   // bit 0 clear, everything else set
        {0x19, 500, 'A'},                   // bits 0, 3, 4 and an altitude above -100 m
        {0x19, -100, 'V'},                  // the same at -100 m
        {0x19, -9999, 'V'},
        {0x1B, -9999, 'A'},                 // an altitude bit stands in for the altitude
        {0x1D, -9999, 'A'},
        {0x0B, 500, 'V'},                   // one fix bit missing
        {0x17, 500, 'V'},
    };
    for (const Caso& c : casos) {
        TPuntVol p;
        p.flags = c.flags;
        EXPECT_EQ(p.Letra_Validez_IGC(c.altitud), c.letra) << std::hex << int(c.flags) << " " << c.altitud;
    }
}

TEST_F(PuntoTrack, AveragerLevelThree) {
    struct Caso {
        const char* nombre;
        float altitudes[8];
        float esperada;
    } casos[] = {
        {"all altitudes", {100, 101, 102, 103, 104, 105, 106, 110}, 103},      // 831 / 8 = 103.875
        // The missing altitude is filled with the last valid one: (7 x 200 + 200) / 8.
        {"first without altitude", {-9999, 200, 200, 200, 200, 200, 200, 200}, 200},
    };
    for (const Caso& c : casos) {
        TPuntVolPromedio m;
        m.Set_Nivel(3);
        EXPECT_TRUE(m.Activo());
        EXPECT_EQ(m.paso, 4);
        double suma_t = 0;
        int64_t suma_lon = 0;
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(m.Lleno()) << c.nombre << " after " << i << " points";
            TPuntVol p;
            p.coord.lon = 8000 + 16 * i;
            p.coord.lat = -8000;
            p.coord.altura = c.altitudes[i];
            p.tiempo = 1000000000.0 + 3 * i;
            suma_t += p.tiempo;
            suma_lon += p.coord.lon;
            m.Anyade(p);
        }
        EXPECT_TRUE(m.Lleno()) << c.nombre;
        EXPECT_EQ(m.tiempo, static_cast<double>(static_cast<int64_t>(suma_t) >> 3)) << c.nombre;
        EXPECT_EQ(m.coord.lon, suma_lon / 8) << c.nombre;
        EXPECT_EQ(m.coord.lat, -8000) << c.nombre;
        EXPECT_EQ(m.coord.altura, c.esperada) << c.nombre;
        // A full averager takes nothing more.
        TPuntVol otro;
        otro.coord.lon = 1 << 20;
        m.Anyade(otro);
        EXPECT_EQ(m.coord.lon, suma_lon / 8);
    }
    TPuntVolPromedio m;
    m.Set_Nivel(6);
    EXPECT_EQ(m.nivel, 0);
    EXPECT_TRUE(m.Vacio());
    EXPECT_FALSE(m.Activo());
}

// The first 35 columns of a flight-log position record.
const std::string kB35 = "B1101355206343N00006198WA0058700558";

TEST_F(PuntoTrack, ExtensionColumns) {
    // Columns 36 to 41 of the position line hold "-01234".
    const std::string linea = kB35 + "-01234";
    struct Caso {
        const char* entrada;
        std::string linea;
        double valor;
    } casos[] = {
        {"3640VAR", linea, -12.3},                   // vertical speed: tenths, signed
        {"3638SIU", linea, -1},                      // a count as it stands
        {"4145SIU", linea, 4},                       // a span running past the line's end
        {"4250SIU", linea, 0},                       // the line is shorter than the first column
        {"0161SIU", linea, 0},                       // 61 columns read as 0
        {"3640XYZ", linea, 0},                       // an unknown code is no field
        {"3640VAR", "", 0},
    };
    for (const Caso& c : casos) {
        TCampoPuntVol d;
        ASSERT_TRUE(d.Lee(c.entrada)) << c.entrada;
        EXPECT_NEAR(d.Lee_Valor(c.linea.c_str()), c.valor, 1e-9) << c.entrada;
    }
    TCampoPuntVol d;
    EXPECT_FALSE(d.Lee("36"));
    EXPECT_EQ(d.campo, -1);

    // Writing: vertical speed with its sign, others zero-padded; the line ends after the column.
    struct Escrito {
        const char* entrada;
        double valor;
        std::string linea;
        std::string resultado;
    } escritos[] = {
        {"3640VAR", -1.25, kB35 + "0xxxxxxxx", kB35 + "-0012"},
        {"3640VAR", 2.0, "B11", "B11" + std::string(32, ' ') + "+0020"},
        {"3638SIU", 7, kB35, kB35 + "007"},
        {"3637SIU", 12345, kB35, kB35 + "12"},
    };
    for (const Escrito& e : escritos) {
        TCampoPuntVol c;
        ASSERT_TRUE(c.Lee(e.entrada));
        DString l(e.linea.c_str());
        c.Escribe_Valor(e.valor, l);
        EXPECT_STREQ(l.c_str(), e.resultado.c_str()) << e.entrada << " " << e.valor;
    }
    DString texto;
    TCampoPuntVol v;
    v.Lee("3640VAR");
    v.Escribe(texto);
    EXPECT_STREQ(texto.c_str(), "3640VAR");
    TCampoPuntVol x;
    x.primera = 1;
    x.ultima = 3;
    x.campo = 9999;
    texto = "";
    x.Escribe(texto, "ABC");
    EXPECT_STREQ(texto.c_str(), "0103ABC");
}

TEST_F(PuntoTrack, IRecordStaysInsideItsText) {
    struct Caso {
        const char* texto;
        int cuenta;
    } casos[] = {
        {"I023638SIU3940VAR", 2},
        {"I033638SIU3940VAR", 2},            // a count beyond the entries the text holds
        {"I023638SIU3940VA", 1},             // the last entry cut short
        {"I0", 0},
        {"I", 0},
        {"Ixx3638SIU", 0},
        {"I993638SIU3940VAR4143TMP", 3},
    };
    for (const Caso& c : casos) {
        Vector<TCampoPuntVol> campos;
        Lee_Campos_IGC(campos, c.texto);
        EXPECT_EQ(campos.Num_Elem(), c.cuenta) << c.texto;
    }
    // "> index" takes the id from the declared field list.
    VectorI<TEnumCampo> ids(10, 10, true);
    ids.Inserta(new TEnumCampo(10123));
    ids.Inserta(new TEnumCampo(10456));
    Vector<TCampoPuntVol> campos;
    Lee_Campos_IGC(campos, "I023638>013940>07", &ids);
    ASSERT_EQ(campos.Num_Elem(), 2);
    EXPECT_EQ(campos.Elem(0)->campo, 10456);
    EXPECT_EQ(campos.Elem(1)->campo, -1);
}

TEST_F(PuntoTrack, OnlySatellitesAndCourseReachThePoint) {
    const std::string linea = kB35 + "0123";
    struct Caso {
        const char* codigo;
        bool cambia;
    } casos[] = {{"SIU", true}, {"SIV", true}, {"HDT", true}, {"HDM", true}, {"TMP", false},
                 {"GSP", false}, {"VAR", false}, {"DST", false}, {"ACX", false}, {"RPM", false}};
    for (const Caso& c : casos) {
        char entrada[8];
        std::snprintf(entrada, sizeof entrada, "3739%s", c.codigo);
        TCampoPuntVol d;
        ASSERT_TRUE(d.Lee(entrada));
        TPuntVol p;
        TValCampo v;
        v.SetDouble(d.Lee_Valor(linea.c_str()));
        p.Modifica_Campo(d.campo, v);
        const bool cambio = p.satelites != -1 || p.rumbo != 255 || p.coord.altura != -9999.0f || p.flags != 0xFF;
        EXPECT_EQ(cambio, c.cambia) << c.codigo;
        // The point answers none of the extension fields but satellites: they stay as set.
        TValCampo r;
        r.valor = 42;
        r.texto = "caller";
        p.Retorna_Val_Campo(d.campo, r);
        if (d.campo != 13) {
            EXPECT_EQ(r.valor, 42) << c.codigo;
            EXPECT_STREQ(r.texto.c_str(), "caller") << c.codigo;
        }
    }
}

TEST_F(PuntoTrack, FieldsSetOnAPoint) {
    struct Caso {
        TEnumCampo campo;
        double numero;
        uint8_t rumbo;
    } rumbos[] = {{16, 90, 45}, {16, 359, 179}, {16, 360, 0}, {16, 450, 45}, {16, -90, 135}, {16, 718, 179}};
    for (const Caso& c : rumbos) {
        TPuntVol p;
        TValCampo v;
        v.SetDouble(c.numero);
        p.Modifica_Campo(c.campo, v);
        EXPECT_EQ(p.rumbo, c.rumbo) << c.numero;
    }
    TPuntVol p;
    TValCampo v;
    v.SetDouble(2);
    p.Modifica_Campo(5, v);
    EXPECT_FALSE(p.Continua());
    v.SetDouble(3);
    p.Modifica_Campo(5, v);
    EXPECT_TRUE(p.Continua());
    v.SetDouble(0);
    p.Modifica_Campo(38, v);
    EXPECT_FALSE(p.Valido());
    v.SetDouble(1234.5);
    p.Modifica_Campo(336, v);
    EXPECT_EQ(p.coord.altura, 1234.5f);
    v.SetDouble(9.9);
    p.Modifica_Campo(13, v);
    EXPECT_EQ(p.satelites, 9);

    // Date and time of day, and texts that do not parse.
    p.tiempo = 1000000000;  // 2001-09-09 01:46:40 UTC
    TValCampo fecha;
    fecha.texto = "not a date";
    p.Modifica_Campo(1, fecha);
    EXPECT_EQ(p.tiempo, 1000000000);
    fecha.texto = "";
    fecha.valor = 1500000000;  // 2017-07-14 02:40:00: the day changes, the time of day stays
    p.Modifica_Campo(1, fecha);
    EXPECT_EQ(p.tiempo, 1499990400.0 + 6400);
    TValCampo hora;
    hora.texto = "12:00:00";
    p.Modifica_Campo(2, hora);
    EXPECT_EQ(p.tiempo, 1499990400.0 + 43200);

    // Values answered.
    TValCampo r;
    p.coord.altura = -5000;
    p.Retorna_Val_Campo(43, r);
    EXPECT_EQ(r.valor, -1000);
    p.satelites = -1;
    p.Retorna_Val_Campo(13, r);
    EXPECT_STREQ(r.texto.c_str(), "-");
    p.Retorna_Val_Campo(2706, r);
    EXPECT_EQ(r.valor, 64);
}

TEST_F(PuntoTrack, NotesAndHandedContainers) {
    TPuntVol p;
    p.Set_Nota("a.bmp", "a note");
    ASSERT_NE(p.contenedor, nullptr);
    EXPECT_TRUE(p.Tiene_Nota());
    TValCampo t;
    t.texto = "other text";
    p.Modifica_Campo(97, t);
    TFitxCont* n = p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->nombre.nom_total(), "a.bmp");
    EXPECT_STREQ(n->descripcion.c_str(), "other text");
    // Both texts empty: the note goes, and with it the container it was alone in.
    p.Set_Nota("", "");
    EXPECT_EQ(p.contenedor, nullptr);
    // With another attachment the container stays.
    p.Set_Nota("b.bmp", "b");
    p.contenedor->Anyade_Fichero("x.jpg", "", 2);
    p.Set_Nota(nullptr, nullptr);
    ASSERT_NE(p.contenedor, nullptr);
    EXPECT_FALSE(p.Tiene_Nota());
    EXPECT_EQ(p.contenedor->adjuntos.Num_Elem(), 1);

    // A handed container replaces the one the point had (the old one is deleted, ASan watches).
    auto* nuevo = new TContenedor(nullptr);
    nuevo->Anyade_Fichero("new.jpg", "", 2);
    TValCampo c;
    c.dato = nuevo;
    p.Modifica_Campo(717, c);
    EXPECT_EQ(p.contenedor, nuevo);

    p.Set_Nota_Icono("flags", "red", "mark");
    TFitxCont* i = p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false);
    ASSERT_NE(i, nullptr);
    const std::string f = i->nombre.nom_total();
    EXPECT_NE(f.find("symbols/flags/red.bmp"), std::string::npos) << f;

    // Attachment lines: a refused line leaves no container behind; the segment form without a
    // segment record stores nothing.
    TPuntVol q;
    EXPECT_FALSE(q.Lee_Linea_Adjunto_TRK("garbage", false, nullptr));
    EXPECT_EQ(q.contenedor, nullptr);
    EXPECT_TRUE(q.Lee_Linea_Adjunto_TRK("A seg.jpg,1,2,0,s", true, nullptr));
    EXPECT_EQ(q.tramo, nullptr);
    EXPECT_TRUE(q.Lee_Linea_Adjunto_TRK("a photo.jpg,1,2,0,desc", false, nullptr));
    ASSERT_NE(q.contenedor, nullptr);
    EXPECT_STREQ(q.contenedor->adjuntos.Elem(0)->descripcion.c_str(), "desc");
    q.CreateTramo();
    EXPECT_TRUE(q.Lee_Linea_Adjunto_TRK("LXQV     TRAseg.jpg,1,2,0,s", true, nullptr));
    ASSERT_NE(q.tramo->contenedor, nullptr);
}

TEST_F(PuntoTrack, BinaryRecord) {
    // Longitude and latitude words, altitude, time, then an attachment flag and its record.
    std::string b;
    auto pon = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    int32_t lon = 1 << 28, lat = -(1 << 27);
    float alt = 321.5f;
    double t = 1.6e9;
    pon(&lon, 4);
    pon(&lat, 4);
    pon(&alt, 4);
    pon(&t, 8);
    b.push_back(0);
    pon(&lon, 4);
    pon(&lat, 4);
    pon(&alt, 4);
    pon(&t, 8);
    b.push_back(1);
    int32_t cero = 0;
    pon(&cero, 4);  // an attachment record with no attachments
    pon(&lon, 4);   // a record cut short

    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), static_cast<int>(b.size()));
    TFicheroStreamElementoGPS s(f);
    s.tipo = kStreamBinario;
    s.version = 5;
    s.datum = -1;
    TPuntVol p;
    ASSERT_TRUE(p.LeeStream(s));
    EXPECT_EQ(p.coord.lon, lon);
    EXPECT_EQ(p.coord.lat, lat);
    EXPECT_EQ(p.coord.altura, 321.5f);
    EXPECT_EQ(p.tiempo, 1.6e9);
    EXPECT_EQ(p.flags, 0xFF);
    EXPECT_EQ(p.contenedor, nullptr);
    TPuntVol q;
    ASSERT_TRUE(q.LeeStream(s));
    EXPECT_NE(q.contenedor, nullptr);
    TPuntVol r;
    EXPECT_FALSE(r.LeeStream(s));
    s.tipo = kStreamTexto;
    EXPECT_FALSE(r.LeeStream(s));
}

TEST_F(PuntoTrack, BlockDecisionUsesTheDeviceSize) {
    EXPECT_TRUE(VectorPuntVol::Cabe_En_Bloque(4687500));
    EXPECT_FALSE(VectorPuntVol::Cabe_En_Bloque(4687501));
    // The block is reserved, never touched: no point is built here.
    VectorPuntVol v;
    v.Reserva(4687501, true);
    EXPECT_FALSE(v.Es_Bloque());
    EXPECT_EQ(v.Num_Elem(), 0);
    VectorPuntVol w;
    w.Reserva(4687500, true);
    EXPECT_TRUE(w.Es_Bloque());
    EXPECT_EQ(w.Capacidad(), 4687500);
    EXPECT_EQ(w.Num_Elem(), 0);
}

TEST_F(PuntoTrack, BlockVectorKeepsItsPoints) {
    VectorPuntVol v;
    v.Reserva(4, true);
    for (int i = 0; i < 3; ++i) {
        TPuntVol* p = v.Anyade_Nuevo();
        p->tiempo = 100 + i;
        p->CreateTramo()->nombre << "leg " << i;
        p->tramo->contenedor = new TContenedor(nullptr);
        p->tramo->contenedor->Anyade_Fichero("s.jpg", "", 2);
        p->CreateContenedor(nullptr)->Anyade_Fichero("p.jpg", "point", 2);
    }
    // A second reservation keeps what is there and grows the room.
    v.Reserva(8, true);
    EXPECT_TRUE(v.Es_Bloque());
    EXPECT_EQ(v.Num_Elem(), 3);
    EXPECT_EQ(v.Capacidad(), 8);
    v.Reserva(2, true);
    EXPECT_EQ(v.Num_Elem(), 3);
    EXPECT_EQ(v[2].tiempo, 102);

    // An insertion turns the block into separate points with their whole content.
    auto* nuevo = new TPuntVol();
    nuevo->tiempo = 99;
    EXPECT_EQ(v.Inserta(nuevo, 1), 1);
    EXPECT_FALSE(v.Es_Bloque());
    ASSERT_EQ(v.Num_Elem(), 4);
    const double tiempos[] = {100, 99, 101, 102};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].tiempo, tiempos[i]);
    for (int i : {0, 2, 3}) {
        ASSERT_NE(v[i].tramo, nullptr);
        ASSERT_NE(v[i].tramo->contenedor, nullptr);
        EXPECT_EQ(v[i].tramo->contenedor->adjuntos.Num_Elem(), 1);
        ASSERT_NE(v[i].contenedor, nullptr);
        EXPECT_STREQ(v[i].contenedor->adjuntos.Elem(0)->descripcion.c_str(), "point");
    }
    EXPECT_STREQ(v[3].tramo->nombre.c_str(), "leg 2");
    // Separate allocations now.
    EXPECT_NE(&v[1] + 1, &v[2]);
}
