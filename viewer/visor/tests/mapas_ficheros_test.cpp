// Opening files, fitting the view and choosing maps over the headless map page: the demo map and
// drive open into the hub, data without a map gets an empty background map, the automatic choice
// over a catalogue of the demo maps, the relative zoom and the nearest track point or leg.
#include <cmath>
#include <string>

#include "maps/mapa/mapa.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/visor_ficheros.h"

namespace {

class MapasFicherosTest : public VisorTest {
  protected:
    TElementoGPS* Abre(const char* fichero) {
        return visor_->Abre_Fichero(TStringNomFitx(Demo(fichero).c_str()), 0, "", false, -1);
    }
    // A point of the demo road inside every demo map.
    static TPuntoCoord Punto_Demo() {
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(2.2, 41.41));
        return p;
    }
};

TEST_F(MapasFicherosTest, TheDemoMapAndDriveOpenIntoTheHub) {
    TElementoGPS* mapa = Abre("demo_detail.rmap");
    ASSERT_NE(mapa, nullptr);
    EXPECT_EQ(mapa->Tipo_Obj(), TOG_Mapa);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 1);
    // The only map gives the view its projection.
    ASSERT_NE(visor_->Dc_Pocket.Get_Proyeccion(), nullptr);
    EXPECT_TRUE(*visor_->Dc_Pocket.Get_Proyeccion() == static_cast<TMapa*>(mapa)->Get_Proyeccion_Vista());
    // Opening it again answers the open map.
    EXPECT_EQ(Abre("demo_detail.rmap"), mapa);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 1);

    ASSERT_NE(Abre("demo_drive.gpx"), nullptr);
    ASSERT_EQ(hub_->tracks.Num_Vuelos(), 1);
    EXPECT_EQ(hub_->tracks.Vuelo(0)->Puntos.Num_Elem(), 121);
    // The five waypoints along the drive become notes of its nearest points.
    int notas = 0;
    for (int i = 0; i < hub_->tracks.Vuelo(0)->Puntos.Num_Elem(); ++i)
        notas += hub_->tracks.Vuelo(0)->Puntos[i].Tiene_Nota() ? 1 : 0;
    EXPECT_EQ(notas, 5);
    int balizas = 0;
    for (int i = 0; i < hub_->waypointFiles.Num_Ficheros(); ++i)
        balizas += hub_->waypointFiles.Fichero(i)->Num_Balizas();
    EXPECT_EQ(balizas, 0);
    EXPECT_TRUE(host_->Cajas().empty());

    // Unknown files and programs open nothing and are told; an empty path is nothing.
    for (const char* f : {"notes.xyz", "\"tool.exe\"-x", ""})
        EXPECT_EQ(visor_->Abre_Fichero(TStringNomFitx(f), 0, "", false, -1), nullptr) << f;
    EXPECT_EQ(host_->Cajas().size(), 2u);
    // A missing map is reported once the open has found nothing.
    EXPECT_EQ(Abre("missing.rmap"), nullptr);
    EXPECT_EQ(host_->Cajas().size(), 3u);
}

TEST_F(MapasFicherosTest, DataWithoutAMapGetsAnEmptyBackgroundMap) {
    // The first paint gives the view the page's size.
    host_->Pinta();
    ASSERT_TRUE(visor_->Vista_Vacia());
    EXPECT_EQ(visor_->Zoom_Relativo(), 0.0);
    ASSERT_NE(Abre("demo_drive.gpx"), nullptr);
    ASSERT_EQ(hub_->mapSet.Num_Mapas(), 1);
    EXPECT_TRUE(hub_->mapSet.GetMapa(0)->Es_Vacio());
    ASSERT_NE(visor_->Dc_Pocket.Get_Proyeccion(), nullptr);
    EXPECT_FALSE(visor_->Vista_Vacia());
    // The whole drive is in view once painted.
    host_->Pinta();
    TRectCoord visible, datos;
    ASSERT_TRUE(visor_->Rect_Visible(visible, 1.0f));
    ASSERT_TRUE(hub_->tracks.Vuelo(0)->Incre_Extremos(datos));
    EXPECT_TRUE(visible.Contains(datos.Esquina_InfIzq()));
    EXPECT_TRUE(visible.Contains(datos.Esquina_SupDer()));
    // A shrunk visible rectangle lies inside the whole one.
    TRectCoord mitad;
    ASSERT_TRUE(visor_->Rect_Visible(mitad, 0.5f));
    EXPECT_TRUE(visible.Contains(mitad.Esquina_InfIzq()));
    EXPECT_TRUE(visible.Contains(mitad.Esquina_SupDer()));
    EXPECT_LT(mitad.Width_Metros(), visible.Width_Metros() * 0.6);

    // A real map takes the empty one's place.
    ASSERT_NE(Abre("demo_detail.rmap"), nullptr);
    visor_->Zoom_Todo(true, nullptr);
    for (int i = 0; i < hub_->mapSet.Num_Mapas(); ++i) EXPECT_FALSE(hub_->mapSet.GetMapa(i)->Es_Vacio()) << i;
    // While Sin_Zoom_Total holds, fitting does nothing.
    visor_->Sin_Zoom_Total = true;
    const float escala = visor_->Dc_Pocket.Escala;
    visor_->Zoom_Todo(true, nullptr);
    EXPECT_EQ(visor_->Dc_Pocket.Escala, escala);
    visor_->Sin_Zoom_Total = false;
}

TEST_F(MapasFicherosTest, TheRelativeZoomIsScreenPixelsPerMapPixel) {
    TElementoGPS* e = Abre("demo_detail.rmap");
    ASSERT_NE(e, nullptr);
    auto* mapa = static_cast<TMapa*>(e);
    const float pix_m = mapa->Pixels_Por_Metro(0);
    ASSERT_GT(pix_m, 0);
    for (double z : {0.5, 1.0, 3.0}) {
        visor_->Dc_Pocket.Escala = static_cast<float>(z * pix_m);
        EXPECT_NEAR(visor_->Zoom_Relativo(), z, 1e-4) << z;
        EXPECT_NEAR(hub_->Zoom_Relativo(), z, 1e-4) << z;
    }
}

TEST_F(MapasFicherosTest, TheAutomaticChoiceOpensTheFinestCataloguedMap) {
    ASSERT_NE(hub_->catalogue, nullptr);
    TIndiceMapasDispositivo& indice = *hub_->catalogue;
    indice.Vacia();
    const TStringNomFitx topo(Demo("demo_topo.map").c_str()), detalle(Demo("demo_detail.rmap").c_str());
    indice.Anyade_Fichero(topo, false);
    indice.Anyade_Fichero(detalle, false);
    ASSERT_EQ(indice.Num_Mapas(), 2);
    const TPuntoCoord p = Punto_Demo();

    // With the coarse map open and the view far in, the change opens the detailed map and keeps the
    // zoom between 1:2 and 2:1 of it.
    Config()->CambioMapa_MovingMap = 1;
    ASSERT_NE(Abre("demo_topo.map"), nullptr);
    auto* grueso = static_cast<TMapa*>(hub_->mapSet.GetMapaSuperior());
    visor_->Dc_Pocket.Escala = 8.0f * grueso->Pixels_Por_Metro(0);
    visor_->Cambio_Mapa_Automatico(p, nullptr);
    ASSERT_EQ(hub_->mapSet.Num_Mapas(), 2);
    TMapa* superior = hub_->mapSet.GetMapaSuperior();
    EXPECT_STREQ(superior->nombre.nom_total(), detalle.nom_total());
    EXPECT_TRUE(superior->abierto_automatico);
    EXPECT_LE(visor_->Zoom_Relativo(), 2.0 + 1e-3);
    EXPECT_GE(visor_->Zoom_Relativo(), 0.5 - 1e-3);

    // The detailed map on top stays: no second change.
    DString elegido;
    EXPECT_FALSE(visor_->Abre_Mejor_Mapa(p, true, &elegido, 1, nullptr));
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 2);
    // Outside every map nothing is chosen.
    TPuntoCoord fuera;
    fuera.Grados_a_Coord(TPuntoGrados(-60.0, 10.0));
    EXPECT_FALSE(visor_->Abre_Mejor_Mapa(fuera, true, &elegido, 1, nullptr));
    // The choice switched off: maps loaded stay as they are.
    Config()->CambioMapa_MovingMap = 0;
    EXPECT_EQ(visor_->Cambio_Mapa_Automatico(p, nullptr), 0);
    EXPECT_EQ(hub_->mapSet.Num_Mapas(), 2);
}

TEST_F(MapasFicherosTest, TheNearestTrackPointOrLegIsFound) {
    auto* k = new TVolGPS(&hub_->tracks);
    hub_->tracks.Anyade_Vuelo(k, -1);
    k->Set_Flag(0x04, true);
    const int xs[] = {100, 200, 300};
    for (int i = 0; i < 3; ++i) {
        auto* p = new TPuntVol();
        p->x_pantalla = xs[i];
        p->y_pantalla = 100;
        p->flags = i > 0 ? 0x40 : 0;
        k->Inserta_Punt(p, -1, false);
    }
    const int tol = static_cast<int>(Tolerancia_Pick_Pixels());
    struct Caso {
        TPointIG p;
        int punto, tramo;
        float distancia;
    };
    for (const Caso& c :
         {Caso{TPointIG(103, 98), 0, -1, 5}, Caso{TPointIG(200 + tol, 100), 1, -1, float(tol)},
          Caso{TPointIG(250, 100 + tol + 1), -1, 2, float(tol + 1)},
          Caso{TPointIG(150, 100 - tol - 7), -1, 1, float(tol + 7)}}) {
        float d = 0;
        int punto = 0, tramo = 0;
        TVolGPS* r = visor_->Localiza_Punto_Track_Proximo(TPuntoCoord(), c.p, d, punto, tramo);
        EXPECT_EQ(r, k) << c.p.x << "," << c.p.y;
        EXPECT_EQ(punto, c.punto) << c.p.x << "," << c.p.y;
        EXPECT_EQ(tramo, c.tramo) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(d, c.distancia, 1e-3) << c.p.x << "," << c.p.y;
    }
    // Beyond both ends no leg is near: the legs' feet fall outside them.
    float d = 0;
    int punto = 0, tramo = 0;
    EXPECT_EQ(visor_->Localiza_Punto_Track_Proximo(TPuntoCoord(), TPointIG(400, 300), d, punto, tramo),
              nullptr);
    EXPECT_EQ(punto, -1);
    // A track the hit tests leave out is not searched.
    k->Set_Flag(0x04, false);
    EXPECT_EQ(visor_->Localiza_Punto_Track_Proximo(TPuntoCoord(), TPointIG(100, 100), d, punto, tramo),
              nullptr);
}

}  // namespace

// A large set of "tif" images opens tiled whatever the request asked; five, or a set led by
// another type, keeps the request's options.
TEST(OpcionesApertura, SixTifFilesForceTilesAndFiveDoNot) {
    struct Caso {
        int n;
        const char* primero;
        const char* esperado;
    };
    const Caso casos[] = {
        {6, "a.tif", "/forcetiles"}, {7, "A.TIF", "/forcetiles"}, {5, "a.tif", "/noindex"},
        {6, "a.png", "/noindex"},    {1, "a.tif", "/noindex"},
    };
    for (const Caso& c : casos) {
        Vector<TStringNomFitx> ficheros(4, 4);
        ficheros.Anyade(TStringNomFitx(c.primero));
        for (int i = 1; i < c.n; ++i) ficheros.Anyade(TStringNomFitx("b.tif"));
        EXPECT_STREQ(Opciones_Apertura(ficheros, "/noindex").c_str(), c.esperado) << c.n << " " << c.primero;
    }
}
