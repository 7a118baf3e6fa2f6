// Editing a track point by point: dragging a point and its photo, clicking points in, dropping
// waypoints on the track, the nearest vertex or segment of a leg with and without a heading, the
// labels of points, the choice lists and the context menu per mode bit.
#include <memory>
#include <string>
#include <vector>

#include "base/xml/item_xml.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/vector_comandas.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/proyeccion_handle.h"
#include "settings/commands/comandas.h"
#include "tracks/tests/prueba_tracks.h"

namespace {

class EdicionPuntos : public TracksPrueba {
  protected:
    // A track along the parallel, a point every "paso" metres.
    static void Recta(TVolGPS& v, int n, double paso) {
        for (int i = 0; i < n; ++i) v.Inserta_Punt(Punto_M(paso * i, 0, 10, 1000 + i), -1, false);
        v.Recalcula();
    }
    // A position at metres east and north of the tracks' origin.
    static TPuntoCoord En_M(double este, double norte) {
        std::unique_ptr<TPuntVol> p(Punto_M(este, norte));
        return p->coord;
    }
    static TBaliza* Baliza(double este, double norte, const char* nombre) {
        auto* b = new TBaliza(nullptr);
        b->coord = En_M(este, norte);
        b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
        return b;
    }
    static uint16_t Utm() {
        static TProyeccion p;
        DString error;
        EXPECT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        return p.Get_Id();
    }
};

TEST_F(EdicionPuntos, DraggingMovesAPointOrItsPhoto) {
    TVolGPS v;
    Recta(v, 3, 100);
    const TPuntoCoord antes = v.Puntos[0].coord;
    v.Puntos[0].CreateContenedor(&v)->Anyade_Fichero("/photos/summit.jpg", "", 0);
    // Dropped 5 m from point 2: the photo goes there, the point stays.
    TPuntoCoord cerca = En_M(205, 0);
    v.Desplaza_a(cerca, 0);
    EXPECT_EQ(v.Puntos[0].coord, antes);
    EXPECT_EQ(v.Puntos[0].contenedor, nullptr);
    ASSERT_NE(v.Puntos[2].contenedor, nullptr);
    EXPECT_EQ(v.Puntos[2].contenedor->adjuntos.Num_Elem(), 1);
    // 50 m from any point: nothing moves.
    TPuntoCoord lejos = En_M(150, 50);
    v.Desplaza_a(lejos, 2);
    EXPECT_NE(v.Puntos[2].contenedor, nullptr);
    // A point without attachments takes the position, and the extent follows.
    TPuntoCoord nuevo = En_M(100, 300);
    v.Desplaza_a(nuevo, 1);
    EXPECT_EQ(v.Puntos[1].coord, nuevo);
    EXPECT_TRUE(v.Rectangulo.Contains(nuevo));
    EXPECT_TRUE(v.Flag(bModificado));
}

TEST_F(EdicionPuntos, ClickingInsertsPoints) {
    TVolGPS v;
    int64_t e = TVolGPS::Posicion_Edicion(5, 7);
    DString texto;
    TPuntoCoord a = En_M(0, 0), b = En_M(50, 0), c = En_M(25, 0);
    // An empty track starts at (-1, -1): the first point is no answer.
    EXPECT_FALSE(v.Click_Edit(a, e, nullptr, texto, 0));
    EXPECT_EQ(TVolGPS::Indice_Edicion(e), 0);
    EXPECT_EQ(TVolGPS::Cuenta_Edicion(e), 0);
    EXPECT_TRUE(v.Click_Edit(b, e, nullptr, texto, 0));
    EXPECT_EQ(TVolGPS::Indice_Edicion(e), 1);
    // After point 0 of two.
    e = TVolGPS::Posicion_Edicion(0, 0);
    EXPECT_TRUE(v.Click_Edit(c, e, nullptr, texto, 0));
    ASSERT_EQ(v.Puntos.Num_Elem(), 3);
    EXPECT_EQ(v.Puntos[1].coord, c);
    EXPECT_EQ(v.Puntos[2].coord, b);
}

TEST_F(EdicionPuntos, WaypointsDroppedOnTheTrackBecomeNotes) {
    TVolGPS v;
    Recta(v, 3, 1000);
    DString error;
    // 300 m from point 1 with no proximity distance: within the 400 m of the rule.
    TBaliza* cerca = Baliza(1000, 300, "Spring");
    EXPECT_TRUE(v.Inserta_Hijo(*cerca, TPosInsertaHijo(), error));
    ASSERT_TRUE(v.Puntos[1].Tiene_Nota());
    EXPECT_STREQ(v.Puntos[1].contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false)->descripcion.c_str(),
                 "Spring");
    // 500 m: refused, and the waypoint stays the caller's.
    TBaliza* lejos = Baliza(1000, 500, "Far");
    EXPECT_FALSE(v.Inserta_Hijo(*lejos, TPosInsertaHijo(), error));
    EXPECT_FALSE(v.Puntos[0].Tiene_Nota());
    // With the copy option nothing is taken.
    TPosInsertaHijo copia;
    copia.modo = 1;
    EXPECT_FALSE(v.Inserta_Hijo(*lejos, copia, error));
    delete lejos;

    // A waypoint file: the near ones are taken, the others stay in the file.
    auto* fichero = new TBalizas(nullptr);
    fichero->Anyade_Baliza(Baliza(0, 100, "Gate"), -1, false);
    fichero->Anyade_Baliza(Baliza(2000, 900, "Hill"), -1, false);
    EXPECT_FALSE(v.Balizas_En_Track(*fichero));
    EXPECT_TRUE(v.Inserta_Hijo(*fichero, TPosInsertaHijo(), error));
    EXPECT_TRUE(v.Puntos[0].Tiene_Nota());
    ASSERT_EQ(fichero->Num_Balizas(), 1);
    EXPECT_STREQ(fichero->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "Hill");
    fichero->GetBaliza(0)->coord = En_M(2000, 100);
    EXPECT_TRUE(v.Balizas_En_Track(*fichero));
    delete fichero;
}

TEST_F(EdicionPuntos, NearestVertexOrSegmentOfALeg) {
    const uint16_t utm = Utm();
    auto busca = [&](TVolGPS& v, double este, double norte, uint32_t flags, float rumbo = -1) {
        TBusquedaPuntoCercano b;
        b.Flags = flags;
        b.Radio = 100;
        b.Id_Proyeccion = utm;
        b.Rumbo_Referencia = rumbo;
        v.Busca_Cercano_Tramo(0, En_M(este, norte), b);
        return b;
    };
    const uint32_t VS = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS |
                        TBusquedaPuntoCercano::PUNTO | TBusquedaPuntoCercano::DISTANCIA;
    // 100 points: the segment beside the query replaces the vertex, with the distance along it.
    TVolGPS corta;
    Recta(corta, 100, 10);
    TBusquedaPuntoCercano b = busca(corta, 505, 3, VS);
    ASSERT_TRUE(b.Encontrado);
    EXPECT_EQ(b.Vertice, -1);
    EXPECT_EQ(b.Segmento, 50);
    EXPECT_NEAR(b.Distancia_Recorrida, 505, 1);
    // 1,500 points: only vertices, even with the segment flag.
    TVolGPS larga;
    Recta(larga, 1500, 10);
    b = busca(larga, 505, 3, VS);
    ASSERT_TRUE(b.Encontrado);
    EXPECT_EQ(b.Segmento, -1);
    EXPECT_TRUE(b.Vertice == 50 || b.Vertice == 51) << b.Vertice;
    EXPECT_NEAR(b.Distancia_Recorrida, b.Vertice * 10, 1);
    // Beyond the radius: nothing.
    EXPECT_FALSE(busca(corta, 505, 300, VS).Encontrado);

    // The heading rule: a vertex 10 m away going the other way is passed over for one 40 m away.
    TVolGPS giro;
    Llena(giro,
          {Punto_M(0, -300, 10, 1), Punto_M(10, 0, 10, 2), Punto_M(0, 40, 10, 3), Punto_M(0, 300, 10, 4)});
    giro.Puntos[1].rumbo = 90;  // south
    giro.Puntos[2].rumbo = 0;   // north
    const uint32_t V = TBusquedaPuntoCercano::VERTICES;
    EXPECT_EQ(busca(giro, 0, 0, V).Vertice, 1);
    b = busca(giro, 0, 0, V, 0.0f);
    EXPECT_EQ(b.Vertice, 2);
    EXPECT_FALSE(b.Rumbo_Coincide);
    // Going south, the near one is taken and matches.
    b = busca(giro, 0, 0, V, 3.14159f);
    EXPECT_EQ(b.Vertice, 1);
    EXPECT_TRUE(b.Rumbo_Coincide);
}

TEST_F(EdicionPuntos, LabelsListsAndEmptying) {
    TVolGPS v;
    Recta(v, 3, 100);
    v.Puntos[1].CreateTramo()->nombre = "Second leg";
    DString t;
    v.Nombre_Vertice(t, 1);
    EXPECT_STREQ(t.c_str(), "Second leg");
    v.Puntos[1].Set_Nota("", "Bridge");
    v.Nombre_Vertice(t, 1);
    EXPECT_NE(std::string(t.c_str()).find("Bridge"), std::string::npos) << t.c_str();
    v.Nombre_Vertice(t, 9);
    EXPECT_STREQ(t.c_str(), "");

    VectorP<TValCampo> colores(0, 10, true);
    TVolGPS::Lista_Campos_Color(colores);
    ASSERT_GT(colores.Num_Elem(), 1);
    EXPECT_EQ(colores[0].valor, -1.0);
    EXPECT_STREQ(colores[0].texto.c_str(), "Vuelos 333");
    VectorP<TValCampo> dificultad(0, 10, true);
    TVolGPS::Lista_Categoria(402, dificultad);
    EXPECT_EQ(dificultad.Num_Elem(), 5);
    EXPECT_EQ(dificultad[0].valor, 1.0);

    // The points under an XML node: with a writer given, each point once; without one and without
    // the exchange formats, nothing.
    TItemXML nodo;
    EXPECT_FALSE(v.Escribe_Puntos_XML(nodo, 0, -1));
    EXPECT_EQ(nodo.Num_Hijos(), 0);
    EXPECT_TRUE(v.Escribe_Puntos_XML(nodo, 1, 9, [](const TPuntVol& p, TItemXML& padre) {
        padre.Anyade_Item_Int("t", static_cast<int>(p.tiempo), false);
    }));
    ASSERT_EQ(nodo.Num_Hijos(), 2);

    const unsigned int memoria = v.MemoriaUsada();
    EXPECT_GT(memoria, 3u * kBytesPuntVol);
    v.Nombre_Corto = "Short";
    v.Vacia();
    EXPECT_EQ(v.Puntos.Num_Elem(), 0);
    EXPECT_TRUE(v.Nombre_Corto.IsEmpty());
    EXPECT_EQ(v.Num_Balizas(), 0);
    EXPECT_LT(v.MemoriaUsada(), memoria);
}

TEST_F(EdicionPuntos, VisibilityCanBeSwitchedUnlessHiddenOrFiltered) {
    TVolGPS v;
    v.nombre.Set_nom_total("/data/Tracks/Recorded/a.trk");
    EXPECT_TRUE(v.Visible_Modificable());
    Config_EscribeBool("Directorios", "Hide_Recorded_Tracks", true);
    Config_EscribeString("Directorios", "Recorded_Tracks3", "/data/tracks/recorded/");
    EXPECT_FALSE(v.Visible_Modificable());
    Config_EscribeBool("Directorios", "Hide_Recorded_Tracks", false);
    EXPECT_TRUE(v.Visible_Modificable());
}

std::vector<int> Comandos_Edicion(const TVectorComandas& m) {
    std::vector<int> v;
    for (int i = 0; i < m.Numero(); ++i) v.push_back(m[i]->comanda);
    return v;
}

TEST_F(EdicionPuntos, ContextMenuPerModeBit) {
    const int S = kComandaSeparador, M = kComandaSubmenu;
    struct Caso {
        uint32_t modo;
        bool fichero, log, solo_lectura;
        std::vector<int> esperado;
    };
    const Caso casos[] = {
        {0x80, true, false, false, {853, 157}},
        {0x08, true, false, false, {751, 853}},
        {0x40, true, false, false, {751, 755, 157}},
        {0x40, false, false, false, {751, 157}},
        {0x01, true, false, false, {751, 752, 750, 762, 760, 853, M, 761, M, 780}},
        {0x01, false, true, true, {751, 2617, 761, M, 780}},
        {0, true, false, false, {751, 750, 598, 753, 599, S, 755, 761, S, S, 762, 760, S, 780, M, S, M, 853}},
        {0x02,
         true,
         false,
         false,
         {751, 750, 598, 786, 753, 599, S, 755, 758, 157, S, S, 762, S, 780, S, M, 853}},
        {0, false, true, true, {751, 2617, 753, 599, S, 761, S, S, 760, S, 780, S}},
    };
    for (const Caso& c : casos) {
        TVolGPS v;
        v.es_fichero = c.fichero ? 1 : 0;
        v.Es_Active_Log = c.log ? 1 : 0;
        v.Set_Flag(bSoloLectura, c.solo_lectura);
        TVectorComandas m;
        EXPECT_TRUE(v.SetMenuPopup(m, c.modo, -1));
        EXPECT_EQ(Comandos_Edicion(m), c.esperado) << c.modo << " " << c.fichero << c.log << c.solo_lectura;
        if (c.modo == 0x08) {
            EXPECT_TRUE(m[0]->defecto);
        }
    }
    // The sub-menus of the full menu: send, then the tools.
    TVolGPS v;
    TVectorComandas m;
    v.SetMenuPopup(m, 0, -1);
    std::vector<std::vector<int>> subs;
    for (int i = 0; i < m.Numero(); ++i)
        if (m[i]->Sub()) subs.push_back(Comandos_Edicion(*m[i]->Sub()));
    EXPECT_EQ(subs, (std::vector<std::vector<int>>{{767, 768, 769, 788, S},
                                                   {786, 2202, 2206, 2207, 2208, 2209, 754, 2215, 153}}));
    // The colouring sub-menu of mode 0x01: "none" with -1, then one entry a field.
    TVectorComandas c;
    v.SetMenuPopup(c, 0x01, -1);
    const TVectorComandas* colores = c[c.Numero() - 2]->Sub();
    ASSERT_NE(colores, nullptr);
    ASSERT_GT(colores->Numero(), 1);
    EXPECT_EQ((*colores)[0]->comanda, 711);
    EXPECT_STREQ((*colores)[0]->parametro.c_str(), "-1");

    // A point with one attachment: command 150 marked, after 599; with two, a sub-menu of them.
    Recta(v, 3, 100);
    v.Puntos[1].CreateContenedor(&v)->Anyade_Fichero("/photos/bridge.jpg", "", 0);
    TVectorComandas uno;
    v.SetMenuPopup(uno, 0, 1);
    std::vector<int> u = Comandos_Edicion(uno);
    ASSERT_GT(u.size(), 7u);
    EXPECT_EQ(u[5], 150);
    EXPECT_TRUE(uno[5]->defecto);
    EXPECT_NE(std::string(uno[5]->nombre.c_str()).find("jpg"), std::string::npos);
    EXPECT_STREQ(uno[5]->parametro.c_str(), "/photos/bridge.jpg");
    v.Puntos[1].contenedor->Anyade_Fichero("/photos/bridge.mp4", "", 0);
    TVectorComandas dos;
    v.SetMenuPopup(dos, 0, 1);
    ASSERT_NE(dos[5]->Sub(), nullptr);
    EXPECT_EQ(Comandos_Edicion(*dos[5]->Sub()), (std::vector<int>{150, 150}));
    EXPECT_STREQ((*dos[5]->Sub())[1]->parametro.c_str(), "/photos/bridge.mp4");
}

}  // namespace
