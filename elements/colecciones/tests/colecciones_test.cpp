// The collections of open files and the file managers, on a temporary program folder with the data
// folders a device carries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/campos/val_campo.h"
#include "elements/colecciones/colecciones.h"
#include "elements/colecciones/manager_tramos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/elementos_inicio.h"
#include "elements/geocode/geocode.h"
#include "elements/gestores/gestores.h"
#include "geodesy/datums.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/config/config.h"
#include "tracks/tracks_inicio.h"

namespace {

// The tests move this clock by hand, so the relisting delay needs no real waiting.
double g_ahora = 0;
double Reloj_Prueba() { return g_ahora; }

// The root that the fake card source reports; a test sets it before installing the source.
std::string g_tarjeta;
void Tarjetas_Prueba(Vector<DString>& t) { t.Anyade(DString(g_tarjeta.c_str())); }

// A 24-bit BMP of 2 x 2 pixels.
std::string Bmp() {
    std::string b = "BM";
    // BMP numbers are little-endian, so the low byte is written first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    // File size: 14 bytes of file header and 40 of info header make 54, and the pixels add 16.
    u32(54 + 16);
    u32(0);
    u32(54);
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A row of two pixels takes 6 bytes and is padded to 8, as BMP rows end on a multiple of four;
    // two rows give 16.
    b += std::string(16, '\x40');
    return b;
}

// Gives each test empty settings, loaded datums, a fresh icon cache and a program path inside the
// temporary folder. The services started in SetUp are global, so TearDown must release them before
// the next test begins.
class Colecciones : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Settings are global; emptying them here and in TearDown keeps one test's values out of
        // the next.
        Config_Memoria_Vacia();
        SetCodepageGlobal(65001);
        DString error;
        ListaDatums().Vacia();
        // A fatal assertion in SetUp keeps the test body from running without datums, which the
        // coordinates need.
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Crea_DibCache();
        Elementos_Inicia();
        Tracks_Inicia();
        // Makes the temporary folder the program folder; the default waypoint file, for one, is
        // expected there.
        TStringNomFitx::Set_this_Path_Exe(Ruta("Zelnor").c_str());
        Config_EscribeString("Directorios", "Data", dir_.c_str());
        Set_Reloj_Managers(Reloj_Prueba);
        // An arbitrary start; the tests count seconds from here.
        g_ahora = 1000;
    }
    void TearDown() override {
        // The clock and the card source are plain functions of this test, so they are taken out
        // before anything else is released.
        Set_Reloj_Managers(nullptr);
        Set_Fuente_Tarjetas(nullptr);
        // The shared instance outlives the tests' tracks and is freed here, while the element
        // services still run.
        TManagerTramos::Libera();
        Tracks_Libera();
        Elementos_Libera();
        Libera_DibCache();
        Config_Memoria_Vacia();
        CarpetaPrueba::TearDown();
    }
    // The quotes keep paths with spaces whole. A failed assertion returns from this helper and
    // marks the test as failed, but does not stop the test body.
    void Carpeta(const std::string& rel) const { ASSERT_EQ(std::system(("mkdir -p '" + Ruta(rel) + "'").c_str()), 0); }
    // A waypoint file written by our writer, with n waypoints going north.
    void Wpt(const std::string& rel, int n, uint32_t atributos = 0) const {
        TBalizas l;
        for (int i = 0; i < n; ++i) {
            auto* b = new TBaliza(&l);
            b->SetSubString(TBaliza::TEXTO_NOMBRE, ("P" + std::to_string(i)).c_str());
            // Latitude falls as i grows: with n = 3, P0 lies at 41.03 and P2 at 41.01, so a sort
            // by latitude must reverse the order in the file.
            TPuntoGrados g(2.0, 41.0 + (n - i) * 0.01, -9999.0f);
            b->coord.Grados_a_Coord(g);
            b->atributos |= atributos;
            l.Anyade_Baliza(b, -1, false);
        }
        DString e;
        ASSERT_TRUE(l.GravateComo(TStringNomFitx(Ruta(rel).c_str()), e, nullptr, nullptr)) << e.c_str();
    }
    // Flattens the layers into "parent/name " items, with "-" for a layer without parent, so that
    // one string comparison checks names, nesting and order together.
    static std::string Arbol(const TCapasPolilineas& l) {
        VectorP<TCapaPolilineas> v(10, 10, false);
        l.Todas(v);
        std::string s;
        for (int i = 0; i < v.Num_Elem(); ++i) {
            TCapaPolilineas* p = v[i].Capa_Padre();
            s += std::string(p ? p->nombre.nom_total() : "-") + "/" + v[i].nombre.nom_total() + " ";
        }
        return s;
    }
    // Lists the attachments of the first waypoint as "file:type " items; without a container the
    // result is an empty string.
    static std::string Adjuntos(TBalizas& f) {
        std::string s;
        TContenedor* c = f.GetContenedor(0);
        for (int i = 0; c && i < c->adjuntos.Num_Elem(); ++i)
            s += std::string(c->adjuntos[i].nombre.nom_fitx_ext()) + ":" + std::to_string(c->adjuntos[i].tipo_adjunto) + " ";
        return s;
    }
};

// Folders and waypoint files both become layers. The folder without files and the file with an
// unknown extension must leave no trace in the tree or in the file count.
TEST_F(Colecciones, PersonalPoiFolderBecomesALayerTree) {
    Carpeta("ZelnorData/POI/Food");
    Carpeta("ZelnorData/POI/Empty");
    Carpeta("ZelnorData/Radars");
    Wpt("ZelnorData/POI/Food/Bars.wpt", 3);
    // The case differs from Bars.wpt on purpose, to prove that the side picture is found on a
    // case-sensitive file system too.
    Escribe(Ruta("ZelnorData/POI/Food/bars.BMP"), Bmp());
    Wpt("ZelnorData/POI/Fuel.wpt", 1);
    Escribe(Ruta("ZelnorData/POI/notes.zzz"), "not a waypoint file");
    TVecBalizasPOIs pois;
    pois.Carga_POIs(nullptr);
    ASSERT_NE(pois.capas_personales, nullptr);
    // Food comes before its file Bars, and Fuel stands at the top because it lies directly in the
    // POI folder. Empty is missing.
    EXPECT_EQ(Arbol(*pois.capas_personales), "-/Food Food/Bars -/Fuel ");
    ASSERT_EQ(pois.Num_Ficheros(), 2);
    TBalizasPOIs* bares = pois.POI(0);
    EXPECT_STREQ(bares->capa->nombre.nom_total(), "Bars");
    EXPECT_STREQ(pois.POI(1)->capa->nombre.nom_total(), "Fuel");
    // Sorted by latitude, the side picture's name as symbol (found whatever its case), scale 5000.
    EXPECT_STREQ(bares->GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "P2");
    EXPECT_STREQ(bares->GetBaliza(0)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), "Bars");
    EXPECT_FLOAT_EQ(Decimal16_a_Float(bares->GetBaliza(0)->escala_limite), 5000);
    EXPECT_TRUE(pois.iconos_personales_viejos);
    EXPECT_TRUE(pois.Busca_Elemento_GPS(*bares->capa));
    // Browsing by layer: the top layers for id 0, the waypoints of a layer's file nearest first.
    VectorP<TGeoCode> geocodes(4, 4, true);
    VectorP<TElementoGPS> capas(4, 4, false);
    pois.Obten_POIs_Capa(TPuntoCoord(), 0, geocodes, capas);
    // The two top layers are Food and Fuel; Bars is not among them, as it lies one level down.
    EXPECT_EQ(capas.Num_Elem(), 2);
    TPuntoCoord sur;
    // South of every waypoint, so the nearest is the southernmost, P2 at 41.01, and the distance
    // grows towards P0 at 41.03.
    TPuntoGrados g(2.0, 40.0, -9999.0f);
    sur.Grados_a_Coord(g);
    pois.Obten_POIs_Capa(sur, bares->capa->id, geocodes, capas);
    ASSERT_EQ(geocodes.Num_Elem(), 3);
    EXPECT_LT(geocodes[0].distancia, geocodes[1].distancia);
    EXPECT_STREQ(geocodes[0].nombre_baliza.c_str(), "P2");
    // Loading again finds the layers by name instead of making new ones.
    pois.Vacia();
    pois.Carga_POIs_Personales(nullptr);
    // A layer made twice would show up as an extra item in this string.
    EXPECT_EQ(Arbol(*pois.capas_personales), "-/Food Food/Bars -/Fuel ");
}

// Covers what a radar file gets from its name and its neighbours: its position in the list, its
// layer, its sound and picture, and its icon.
TEST_F(Colecciones, RadarFolderCategoriesAttachmentsAndIcons) {
    Carpeta("ZelnorData/Radars");
    // Two numbers in one name: 50.bmp and 80.bmp both exist below, so the icon chosen shows which
    // number counts.
    Wpt("ZelnorData/Radars/EC50_80.wpt", 2);
    // The top byte of the attributes carries the speed limit in tens: 5 here leads to the icon
    // named 50.
    Wpt("ZelnorData/Radars/xEC_a.wpt", 1, 5u << 24);
    Wpt("ZelnorData/Radars/yEC_b.wpt", 1);
    Escribe(Ruta("ZelnorData/Radars/yEC_b.wav"), "RIFF");
    Escribe(Ruta("ZelnorData/Radars/yEC_b3.png"), "x");
    Escribe(Ruta("ZelnorData/Radars/80.bmp"), Bmp());
    Escribe(Ruta("ZelnorData/Radars/50.bmp"), Bmp());
    Escribe(Ruta("ZelnorData/Radars/radar1.bmp"), Bmp());
    TVecBalizasPOIs pois;
    pois.Carga_Radares(nullptr);
    // The first category-2 file at position 2, pushed to 3 by the second; an empty slot at 1.
    ASSERT_EQ(pois.Num_Ficheros(), 4);
    // Positions can be empty, so code that walks the files has to expect a null from POI.
    ASSERT_NE(pois.POI(0), nullptr);
    EXPECT_EQ(pois.POI(1), nullptr);
    EXPECT_STREQ(pois.POI(0)->nombre.nom_fitx_ext(), "EC50_80.wpt");
    EXPECT_STREQ(pois.POI(2)->nombre.nom_fitx_ext(), "yEC_b.wpt");
    EXPECT_STREQ(pois.POI(3)->nombre.nom_fitx_ext(), "xEC_a.wpt");
    EXPECT_STREQ(pois.POI(0)->capa->nombre.nom_total(), "EC50_80");
    EXPECT_STREQ(pois.POI(2)->capa->nombre.nom_total(), "{G241}");
    // The same pointer, not just the same name: files of one category share a single layer.
    EXPECT_EQ(pois.POI(2)->capa, pois.POI(3)->capa);
    const std::string sin = std::to_string(kAdjuntoIndeterminado);
    // xEC_a has no sound or picture beside it and gets the common names, while yEC_b gets its own
    // two files. The number after the type 2 pictures' base name does not prevent the match.
    EXPECT_EQ(Adjuntos(*pois.POI(3)), "red_alert.wav:" + sin + " radar3.png:2 ");
    EXPECT_EQ(Adjuntos(*pois.POI(2)), "yEC_b.wav:" + sin + " yEC_b3.png:2 ");
    // The last speed number in the name gives the icon; a speed limit gives the waypoint's own.
    ASSERT_NE(pois.POI(0)->icono_defecto, nullptr);
    EXPECT_STREQ(pois.POI(0)->icono_defecto->nombre.nom_fitx_sinext().c_str(), "80");
    // A waypoint without a speed limit shares the icon object of its file; no second copy is made.
    EXPECT_EQ(pois.POI(0)->GetBaliza(0)->icono, pois.POI(0)->icono_defecto);
    ASSERT_NE(pois.POI(3)->GetBaliza(0)->icono, nullptr);
    EXPECT_STREQ(pois.POI(3)->GetBaliza(0)->icono->nombre.nom_fitx_sinext().c_str(), "50");
    // The name xEC_a holds no number, so the file falls back to radar1 even though its waypoint
    // has the icon 50.
    EXPECT_STREQ(pois.POI(3)->icono_defecto->nombre.nom_fitx_sinext().c_str(), "radar1");
    EXPECT_TRUE(pois.POI(3)->radar);
    EXPECT_FLOAT_EQ(Decimal16_a_Float(pois.POI(3)->GetBaliza(0)->radio_proximidad), -1.0f);
}

// Uses the radar data that is delivered with the program in place of made-up files, so a missing
// or misnamed icon there makes this test fail.
TEST_F(Colecciones, TheProgramFoldersRadarDataServesTheLoader) {
    Carpeta("ZelnorData/Radars");
    // The source path stays outside the quotes because the shell must expand the asterisk.
    ASSERT_EQ(std::system(("cp " QUORV_DIST "/ZelnorData/Radars/* '" + Ruta("ZelnorData/Radars") + "'").c_str()), 0);
    const std::string wav = Contenido(Ruta("ZelnorData/Radars/red_alert.wav"));
    // A plain PCM WAV header takes 44 bytes, so a longer file has sound samples after it.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav[20], 1);  // PCM
    // With 12 in the top byte the limit is 120; the file's name has no number, so the icon can
    // come from nowhere else.
    Wpt("ZelnorData/Radars/fixed.wpt", 2, 12u << 24);
    Wpt("ZelnorData/Radars/plain.wpt", 1);
    TVecBalizasPOIs pois;
    pois.Carga_Radares(nullptr);
    ASSERT_EQ(pois.Num_Ficheros(), 2);
    TBalizasPOIs* f = pois.POI(0);
    ASSERT_NE(f->GetBaliza(0)->icono, nullptr);
    EXPECT_STREQ(f->GetBaliza(0)->icono->nombre.nom_fitx_sinext().c_str(), "120");
    ASSERT_NE(pois.POI(1)->icono_defecto, nullptr);
    // Neither a number in the name nor a limit on the waypoint: the common icon is left.
    EXPECT_STREQ(pois.POI(1)->icono_defecto->nombre.nom_fitx_sinext().c_str(), "radar1");
}

// The inner block ends the first collection before the language file is written, so the second one
// has to choose its default file anew.
TEST_F(Colecciones, DefaultWaypointFileWithAndWithoutItsLanguageFile) {
    {
        TVecBalizas v;
        TBalizas* b = v.GetBalizasActivas();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(v.activo, b);
        EXPECT_STREQ(b->nombre.nom_total(), Ruta("Waypoints.wpt").c_str());
        // The setting holds the bare file name, while the open file carries its full path.
        EXPECT_STREQ(Config_LeeString("Balizas", "Name_Active_WPT_File", "").c_str(), "Waypoints.wpt");
        // The file does not count as new even though it was just made, and it may be saved without
        // asking for a name.
        EXPECT_FALSE(b->Flag(bNuevo));
        EXPECT_TRUE(b->Flag(bGuardarDirecto));
        EXPECT_EQ(b->Num_Balizas(), 0);
        // Asked again, the open file is found.
        EXPECT_EQ(v.Crea_Balizas_Defecto(), b);
        EXPECT_EQ(v.Num_Ficheros(), 1);
    }
    // From here both names are candidates: the setting still says Waypoints.wpt, yet the file with
    // the language suffix is expected to win.
    Wpt("Waypoints_en.wpt", 2);
    TVecBalizas v;
    DString nota;
    TBalizas* b = v.Valida_Balizas_Activas(nota);
    EXPECT_STREQ(b->nombre.nom_total(), Ruta("Waypoints_en.wpt").c_str());
    EXPECT_EQ(b->Num_Balizas(), 2);
    // An active file that is no member any more: the default one again, with the note.
    v.activo = nullptr;
    // The file is still open in the collection, so the same object comes back and is not loaded a
    // second time.
    EXPECT_EQ(v.Valida_Balizas_Activas(nota), b);
    EXPECT_FALSE(nota.IsEmpty());
}

class VuelosNuevos : public Colecciones {
  protected:
    // Six points 10 s apart, moving, with one pause before point 3.
    static TVolGPS* Track(double pausa) {
        auto* t = new TVolGPS(nullptr);
        double s = 1600000000;
        // With a pause of 601 the points fall at 0, 10, 20, 621, 631 and 641 seconds after the
        // start.
        for (int i = 0; i < 6; ++i) {
            auto* p = new TPuntVol();
            TPuntoGrados g(2.0 + i * 0.01, 41.0, 100.0f);
            p->coord.Grados_a_Coord(g);
            p->tiempo = s;
            // The flag marks the break at the first point after the pause; the pause itself was
            // added to the time when point 2 was stored.
            if (i == 3) p->Set_Continua(false);
            s += i == 2 ? pausa : 10;
            t->Anyade_Punt(p);
        }
        return t;
    }
};

// Adding new tracks splits them at long pauses, drops the empty ones and names the rest.
TEST_F(VuelosNuevos, SplitAtMoreThanSixHundredSecondsAndKeepFlag) {
    struct Caso {
        double pausa;
        bool mantener;
        int tracks;
    };
    // The limit is exclusive: 601 seconds split the track and 600 leave it whole. With the keep
    // flag off nothing is added, whatever the pause.
    for (const Caso& c : {Caso{601, true, 2}, Caso{600, true, 1}, Caso{601, false, 0}}) {
        TVecVuelos v;
        VectorP<TVolGPS> nuevos(4, 4, true);
        nuevos.Inserta(Track(c.pausa));
        nuevos.Inserta(new TVolGPS(nullptr));  // no points: always dropped
        DString nota;
        v.Anyade_Vuelos_Nuevos(c.mantener, nuevos, nota);
        EXPECT_EQ(v.Num_Vuelos(), c.tracks) << c.pausa;
        // The input list ends up empty in all three cases, also when its tracks were dropped, so a
        // caller must not use it afterwards.
        EXPECT_EQ(nuevos.Num_Elem(), 0);
        for (int i = 0; i < v.Num_Vuelos(); ++i) {
            // Each added track belongs to the collection, counts as unsaved and has a name,
            // although Track gave it none.
            EXPECT_EQ(v.Vuelo(i)->GetPadre(), &v);
            EXPECT_TRUE(v.Vuelo(i)->Flag(bNuevo));
            EXPECT_FALSE(v.Vuelo(i)->nombre.IsEmpty());
        }
        if (c.tracks == 2) {
            // The break lies before point 3, so points 0 to 2 stay in the first track and 3 to 5
            // go to the second.
            EXPECT_EQ(v.Vuelo(0)->Puntos.Num_Elem(), 3);
            EXPECT_EQ(v.Vuelo(1)->Puntos.Num_Elem(), 3);
            // Both halves come from one source track, so their names must be made distinct, and by
            // more than letter case.
            EXPECT_NE(Dstrcmpi(v.Vuelo(0)->nombre.nom_total(), v.Vuelo(1)->nombre.nom_total()), 0);
            EXPECT_EQ(v.Vuelo_Mas_Reciente(), v.Vuelo(1));
        }
    }
}

// ---- the file managers ---------------------------------------------------------------------------

TEST_F(Colecciones, DateNamedFilesGroupByYearMonthAndDay) {
    Carpeta("d");
    // Eleven files of one day pass the limit for grouping, which ten do not reach.
    for (int i = 0; i < 11; ++i) Escribe(Ruta("d/2019-03-07 " + std::to_string(i) + ".wpt"), "");
    // Looks like a date but lies too far back to be taken as one; it must stay a plain entry
    // beside the groups.
    Escribe(Ruta("d/1899-01-01.wpt"), "");
    TManagerFilesMain m(nullptr, TOG_Balizas);
    // Type and path are set by hand, so the manager lists exactly this folder and not the
    // configured data folders.
    m.tipo = TManagerFiles::kCarpeta;
    m.nombre = Ruta("d").c_str();
    VectorP<TElementoGPS> out(10, 10, false);
    m.ObtenHijos_Adv(out, nullptr);
    // Twelve files shrink to two entries: the group 2019 and the single file left out of it.
    ASSERT_EQ(out.Num_Elem(), 2);
    auto* anyo = static_cast<TManagerFiles*>(out.Elem(0));
    EXPECT_EQ(anyo->tipo, TManagerFiles::kGrupoFecha);
    EXPECT_STREQ(anyo->etiqueta.c_str(), "2019");
    EXPECT_STREQ(static_cast<TManagerFiles*>(out.Elem(1))->etiqueta.c_str(), "1899-01-01.wpt");
    ASSERT_EQ(anyo->Num_Hijos(), 1);
    TManagerFiles* mes = anyo->Hijo(0);
    // Group labels are built from the numbers, so the zeros of 03 and 07 in the file names are
    // gone.
    EXPECT_STREQ(mes->etiqueta.c_str(), "2019-3");
    ASSERT_EQ(mes->Num_Hijos(), 1);
    EXPECT_STREQ(mes->Hijo(0)->etiqueta.c_str(), "2019-3-7");
    EXPECT_EQ(mes->Hijo(0)->Num_Hijos(), 11);
    int i = -1;
    TStringNomFitx f;
    anyo->GetIcon(i, f);
    // A date group shows the same icon, 9, as a plain folder; a file that is not open shows 4.
    EXPECT_EQ(i, 9);
    out.Elem(1)->GetIcon(i, f);
    EXPECT_EQ(i, 4);

    // Ten dated files stay ungrouped.
    Carpeta("e");
    for (int k = 0; k < 10; ++k) Escribe(Ruta("e/2019-03-07 " + std::to_string(k) + ".wpt"), "");
    TManagerFilesMain n(nullptr, TOG_Balizas);
    n.tipo = TManagerFiles::kCarpeta;
    n.nombre = Ruta("e").c_str();
    VectorP<TElementoGPS> o2(10, 10, false);
    EXPECT_EQ(n.ObtenHijos_Adv(o2, nullptr), 10);
}

// Three files are written, but the hidden one and the one with an unknown last extension are never
// counted.
TEST_F(Colecciones, AFolderIsListedAgainAfterTwentySeconds) {
    Carpeta("d");
    Escribe(Ruta("d/a.wpt"), "");
    Escribe(Ruta("d/.hidden.wpt"), "");
    Escribe(Ruta("d/b.gpx.zzz"), "");
    TManagerFilesMain m(nullptr, TOG_Balizas);
    m.tipo = TManagerFiles::kCarpeta;
    m.nombre = Ruta("d").c_str();
    // Asks for the children through the normal path, which decides by itself whether the folder is
    // read again.
    auto Cuenta = [&] {
        VectorP<TElementoGPS> out(10, 10, false);
        return m.ObtenHijos_Adv(out, nullptr);
    };
    EXPECT_EQ(Cuenta(), 1);
    Escribe(Ruta("d/c.wpt"), "");
    // The clock now stands at 1020, exactly 20 seconds after the listing. The delay must be
    // exceeded, so the old list still serves and c.wpt is not seen.
    g_ahora += 20;
    EXPECT_EQ(Cuenta(), 1);
    // At 1021 the delay has passed, and the folder is read again with both files.
    g_ahora += 1;
    EXPECT_EQ(Cuenta(), 2);
    // Drops the entries at once without reading the folder; pointers to them are not to be used
    // after this.
    m.Reinicia_Tarjetas();
    EXPECT_FALSE(m.listado);
    EXPECT_EQ(m.Num_Hijos(), 0);
}

// Follows one card through three states: its data folder, a folder inside that, and the same card
// once it also holds the program.
TEST_F(Colecciones, ADataCardShowsIconFifty) {
    g_tarjeta = Ruta("card");
    Set_Fuente_Tarjetas(Tarjetas_Prueba);
    Carpeta("card/ZelnorData/Tracks");
    // An empty marker is enough; its presence counts, not its content.
    Escribe(Ruta("card/ZelnorData/datacard.txt"), "");
    TManagerFilesMain m(nullptr, TOG_Track);
    m.tipo = TManagerFiles::kCarpeta;
    m.nombre = Ruta("card/ZelnorData").c_str();
    int i = -1;
    TStringNomFitx f;
    m.GetIcon(i, f);
    EXPECT_EQ(i, 50);
    EXPECT_TRUE(m.tarjeta_datos);
    // A folder inside a data card is one too, but shows the plain folder icon.
    TManagerFiles* h = m.Crea_Hijo();
    h->tipo = TManagerFiles::kCarpeta;
    h->nombre = Ruta("card/ZelnorData/Tracks").c_str();
    h->GetIcon(i, f);
    EXPECT_EQ(i, 9);
    // A card with the program is no data card.
    Carpeta("card/Zelnor");
    // The marker file is still there, so this shows that the program on the card outweighs it.
    Escribe(Ruta("card/Zelnor/gps.ini"), "");
    // A new manager is used, so nothing that m has already found out about the card can affect the
    // result.
    TManagerFilesMain p(nullptr, TOG_Track);
    p.tipo = TManagerFiles::kCarpeta;
    p.nombre = Ruta("card/ZelnorData").c_str();
    p.GetIcon(i, f);
    EXPECT_EQ(i, 9);
}

TEST_F(Colecciones, AttachmentManagerMakesTheContainerOnItsFirstEdit) {
    TBaliza b;
    // Asking for the attachments hands out the shared manager aimed at b; it does not need an
    // existing container.
    TElementoGPS* g = b.Retorna_Val_Campo_Elemento(717);
    ASSERT_NE(g, nullptr);
    TCampos campos;
    g->Obten_Campos_Props(campos);
    // One field for no attachments: the empty place where the first one can be entered.
    ASSERT_EQ(campos.Num_Elem(), 1);
    EXPECT_EQ(campos.Elem(0)->id, kCampoAdjunto);
    TValCampo v;
    v.SetString("photo.jpg");
    DString e;
    ASSERT_TRUE(g->Modifica_Campo_Global2(kCampoAdjunto, v, e));
    // The edit went through the manager, yet the container has to appear in the waypoint itself.
    ASSERT_NE(b.contenedor, nullptr);
    ASSERT_EQ(b.contenedor->adjuntos.Num_Elem(), 1);
    EXPECT_STREQ(b.contenedor->adjuntos[0].nombre.nom_fitx_ext(), "photo.jpg");
    TCampos c2;
    g->Obten_Campos_Props(c2);
    // The attachment just added takes one field, and an empty one for the next follows it.
    EXPECT_EQ(c2.Num_Elem(), 2);
    // Not editable and without attachments: no field.
    TBaliza otra;
    // Read-only takes away the empty place, and there is no attachment to show, so nothing
    // remains.
    otra.Set_Flag(bSoloLectura, true);
    TCampos c3;
    otra.Retorna_Val_Campo_Elemento(717)->Obten_Campos_Props(c3);
    EXPECT_EQ(c3.Num_Elem(), 0);
}

// Both managers are shared and live on after the elements they point to, so they depend on being
// told when one is destroyed.
TEST_F(Colecciones, SharedInstancesForgetADestroyedElement) {
    auto* b = new TBaliza();
    auto* g = static_cast<TContenedorManager*>(b->Retorna_Val_Campo_Elemento(717));
    EXPECT_EQ(g->GetPadre(), b);
    auto* t = new TVolGPS(nullptr);
    // With a point at index 0 the manager holds a real point before the track goes, not just an
    // empty aim.
    t->Anyade_Punt(new TPuntVol());
    TManagerTramos* m = TManagerTramos::Prepara(t, 0, false);
    EXPECT_EQ(m->track, t);
    delete b;
    delete t;
    EXPECT_EQ(g->GetPadre(), nullptr);
    EXPECT_EQ(m->track, nullptr);
    TValCampo v;
    TParamsRetValCampo p;
    // Must refuse before it touches the point, whose memory went with the track.
    EXPECT_FALSE(m->Retorna_Val_Campo_Global2(97, v, p));
}

}  // namespace

namespace {

// The data hub's root operations, as a stand-in: it opens waypoint files by name and deletes what
// it is asked to.
class THubPrueba : public TElementoGPS {
  public:
    // The workspace type with no parent makes this the root that the managers look for.
    THubPrueba() : TElementoGPS(TOG_Workspace, nullptr) {}
    // Reads nothing from disk: the check box needs just an open element with the right name. The
    // list takes the new element.
    TElementoGPS* LoadElement(TStringNomFitx& f) override {
        auto* b = new TBalizas(this, 0);
        b->nombre = f;
        abiertos.Inserta(b);
        return b;
    }
    // Counts each request, even one for an element that is not in the list. The cast holds because
    // LoadElement puts nothing but TBalizas there.
    bool DeleteElement(TElementoGPS* e, int) override {
        ++borrados;
        return abiertos.Elimina_Ptr(static_cast<TBalizas*>(e));
    }
    TElementoGPS* Busca_Elemento_GPS_nom(const TStringNomFitx& f) override {
        // Full paths are compared without regard to case.
        for (int i = 0; i < abiertos.Num_Elem(); ++i)
            if (Dstrcmpi(abiertos[i].nombre.nom_total(), f.nom_total()) == 0) return abiertos.Elem(i);
        return nullptr;
    }
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override {
        // Compares addresses, so a different element with the same name is not found.
        for (int i = 0; i < abiertos.Num_Elem(); ++i)
            if (abiertos.Elem(i) == &e) return true;
        return false;
    }
    VectorP<TBalizas> abiertos{4, 4, true};
    int borrados = 0;
};

// The same call, Load, opens a closed entry and closes an open one; the hub does the work and the
// entry keeps track of the element.
TEST_F(Colecciones, TheCheckBoxOpensAndClosesThroughTheHub) {
    Carpeta("d");
    Escribe(Ruta("d/a.wpt"), "");
    Escribe(Ruta("d/b.wpt"), "");
    THubPrueba hub;
    // The hub is the parent, so the entries can reach it as their root. It is declared first and
    // therefore outlives the collection.
    TVecBalizas v(&hub);
    v.manager.nombre = Ruta("d").c_str();
    // The data folder is narrowed to the one that holds the two files, so nothing else can enter
    // the count.
    Config_EscribeString("Directorios", "Data", Ruta("d").c_str());
    VectorP<TElementoGPS> out(10, 10, false);
    ASSERT_EQ(v.ObtenHijos_Adv(out, nullptr), 2);
    auto* a = static_cast<TManagerFiles*>(out.Elem(0));
    EXPECT_STREQ(a->etiqueta.c_str(), "a.wpt");
    EXPECT_TRUE(a->Visible_Modificable());
    ASSERT_TRUE(a->Load());
    ASSERT_NE(a->elemento, nullptr);
    // The mark tells an element opened from the file manager apart from others.
    EXPECT_TRUE(a->elemento->Flag(bManagerFiles));
    // The open file is left out of the list now.
    out.Vacia();
    // The clock stands still in this test, so the relisting delay never runs out and the entry a
    // can still be used below.
    EXPECT_EQ(v.ObtenHijos_Adv(out, nullptr), 1);
    // Unchecked: the hub deletes it, and it is listed again.
    ASSERT_TRUE(a->Load());
    EXPECT_EQ(hub.borrados, 1);
    // The pointer is not owned and its element is gone, so it must be cleared; the entry then
    // counts as closed again.
    EXPECT_EQ(a->elemento, nullptr);
    out.Vacia();
    EXPECT_EQ(v.ObtenHijos_Adv(out, nullptr), 2);
    // Without a manager or a parent there is no hub to open anything, and Load has to refuse.
    TManagerFiles suelto(nullptr, nullptr, TOG_Balizas);
    EXPECT_FALSE(suelto.Load());
}

class TFuentePrueba : public IFuenteTiles {
  public:
    void Nombres_Tiles(VectorP<DString>& n) override {
        n.Inserta(new DString("t1.png"));
        n.Inserta(new DString("t2.png"));
    }
    bool Rect_Tile(const char* nombre, TRectCoord& r) override {
        // Just t2.png has a known area; t1.png stands for a tile whose place cannot be told.
        if (std::string(nombre) != "t2.png") return false;
        r.Set_Grados_WGS84(2.0, 41.0, 2.5, 41.5);
        return true;
    }
};

TEST_F(Colecciones, TileListAndSegmentManager) {
    TFuentePrueba fuente;
    TManagerTileList l(nullptr, &fuente, 2.5f);
    VectorP<TElementoGPS> out(4, 4, false);
    ASSERT_EQ(l.ObtenHijos_Adv(out, nullptr), 2);
    // The entries are found by identity, so the list must keep the objects it handed out.
    EXPECT_TRUE(l.Busca_Elemento_GPS(*out.Elem(1)));
    TRectCoord r;
    // A tile without an area reports false, which tells the caller that it added nothing to the
    // extent.
    EXPECT_FALSE(out.Elem(0)->Incre_Extremos(r));
    EXPECT_TRUE(out.Elem(1)->Incre_Extremos(r));
    // The scale given to the list is passed on to its tiles.
    EXPECT_FLOAT_EQ(out.Elem(1)->GetScaleMPixZooms(), 2.5f);

    // This track is destroyed before TearDown frees the shared manager, which drops its pointers
    // when told of it.
    TVolGPS t(nullptr);
    for (int i = 0; i < 4; ++i) t.Anyade_Punt(new TPuntVol());
    // Point 2 now begins a segment, so points 2 and 3 form the second one, while 0 and 1 stay in a
    // first one that has no record.
    t.Puntos[2].CreateTramo()->nombre = "second leg";
    // Point 3 lies inside the segment, and the manager moves back to its first point, 2, where the
    // name is stored.
    TManagerTramos* m = TManagerTramos::Prepara(&t, 3, true);
    EXPECT_EQ(m->indice, 2);
    TValCampo v;
    TParamsRetValCampo p;
    ASSERT_TRUE(m->Retorna_Val_Campo_Global2(113, v, p));
    EXPECT_STREQ(v.texto.c_str(), "second leg");
    v.SetString("renamed");
    DString e;
    ASSERT_TRUE(m->Modifica_Campo_Global2(113, v, e));
    // Read from the track and not from the manager, to prove that the edit reached the record
    // itself.
    EXPECT_STREQ(t.Puntos[2].tramo->nombre.c_str(), "renamed");
    m = TManagerTramos::Prepara(&t, 1, true);
    EXPECT_FALSE(m->Retorna_Val_Campo_Global2(113, v, p));  // point 0 carries no segment record
    // The same point as before, now aimed at as a point: notes belong to points and need no
    // segment record.
    m = TManagerTramos::Prepara(&t, 1, false);
    v.SetString("a note");
    ASSERT_TRUE(m->Modifica_Campo_Global2(97, v, e));
    // Point 1 had no note; writing the text creates it.
    EXPECT_TRUE(t.Puntos[1].Tiene_Nota());
    ASSERT_TRUE(m->Retorna_Val_Campo_Global2(97, v, p));
    EXPECT_STREQ(v.texto.c_str(), "a note");
    EXPECT_FALSE(m->Campo_Global_Editable(34));
}

}  // namespace
