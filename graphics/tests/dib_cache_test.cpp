/*
 * Checks how the icon cache finds, loads and hands out symbol pictures from loose files, folders,
 * zip archives and CBMP sheets. The fixture builds a small symbols folder in a scratch directory,
 * points the executable path at it and empties the configuration, so that bare names resolve
 * there. The pictures it writes differ in their red value, so pixel (0, 0) tells which source
 * served a lookup. Pointers are compared too, since one entry must stay the same object however it
 * is asked for. The last test goes through the symbols shipped with the program instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/files/zip_kvx.h"
#include "base/files/zip_utils.h"
#include "base/services/servicios.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/paquetes_zip.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/tests/ficheros_prueba.h"

namespace {

// An icon picture: a plain colour with a magenta bottom-right pixel, bottom-up as BMPs usually are.
Bytes Icono_BMP(int ancho, int alto, uint8_t rojo) {
    std::vector<Bytes> filas(static_cast<size_t>(alto));
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            bool esquina = y == alto - 1 && x == ancho - 1;
            // Bytes are blue, green, red, so an ordinary pixel reads back as TColorIG(rojo, 20,
            // 10) and the corner as (255, 20, 255).
            filas[size_t(y)].insert(filas[size_t(y)].end(), {uint8_t(esquina ? 255 : 10), 20, uint8_t(esquina ? 255 : rojo)});
        }
    return BMP_Prueba(ancho, alto, 24, {}, filas);
}

struct Item {
    double valor;
    std::string texto;
    TDibIGyMask* icono;
};

class Lista : public TListaIconosCombo {
public:
    void Anyade_Item(double valor, const DString& texto, TDibIGyMask* icono) override {
        // The text is copied into a std::string, so it outlives the caller's DString; the icon
        // pointer is kept as given and nothing here frees it.
        items.push_back({valor, texto.c_str(), icono});
    }
    std::vector<Item> items;
};

class Iconos : public CarpetaImagenes {
  protected:
    void SetUp() override {
        CarpetaImagenes::SetUp();
        Instala_Backend_Zip();
        exe_anterior_ = TStringNomFitx::Ret_Path_Exe().c_str();
        // The setter takes the path of a file while the getter returns its folder, so a file name
        // is added here and again in TearDown. The path is global: unless it is put back, later
        // tests in the process would see the scratch folder.
        TStringNomFitx::Set_this_Path_Exe(Ruta("zelnor").c_str());
        // With no settings, quorvgps.zip is the preferred waypoint pack, which the lookups by name
        // below depend on.
        Config_Memoria_Vacia();

        // A zip pack, a folder pack named like one, an icon sheet, a sheet of another version,
        // loose and internal pictures.
        Escribe(Ruta("stage/flag.bmp"), Icono_BMP(8, 8, 100));
        Escribe(Ruta("stage/Anchor.bmp"), Icono_BMP(8, 8, 101));
        Escribe(Ruta("stage/boat.bmp"), Icono_BMP(8, 8, 102));
        Vector<DString> miembros, fuentes;
        for (const char* m : {"flag.bmp", "Anchor.bmp", "boat.bmp"}) {
            miembros.Anyade(DString(m));
            fuentes.Anyade(DString(Ruta(std::string("stage/") + m).c_str()));
        }
        std::filesystem::create_directories(Ruta("symbols"));
        // A failure here ends SetUp with cache_ still null; googletest then skips the test body
        // but still runs TearDown, where reset() on null does nothing.
        ASSERT_TRUE(Enzipa_Ficheros(Ruta("symbols/quorvgps.zip").c_str(), miembros, fuentes));
        Escribe(Ruta("symbols/icons.zip/flag.bmp"), Icono_BMP(8, 8, 150));
        Escribe(Ruta("symbols/icons.zip/tree.bmp"), Icono_BMP(8, 8, 151));
        Escribe(Ruta("symbols/icons.zip/notes.txt"), Bytes{'x'});
        Escribe(Ruta("symbols/sheet.cbmp"), Hoja("1|sheet|4|4|a.png|b.png"));
        Escribe(Ruta("symbols/old.cbmp"), Hoja("2|old|4|4|c.png"));
        Escribe(Ruta("symbols/loose.bmp"), Icono_BMP(8, 8, 200));
        Escribe(Ruta("symbols/wide.bmp"), Icono_BMP(65, 2, 201));
        Escribe(Ruta("symbols/internal/shortcut.bmp"), Icono_BMP(4, 4, 202));
        cache_ = std::make_unique<TDibCache>();
    }
    void TearDown() override {
        cache_.reset();
        Config_Memoria_Vacia();
        TStringNomFitx::Set_this_Path_Exe((exe_anterior_ + "/x").c_str());
        CarpetaImagenes::TearDown();
    }
    // A 4 x 8 sheet of two 4 x 4 icons: pixel words 0x100 + index, plane bytes of the index.
    static Bytes Hoja(const std::string& texto) {
        Bytes pixels, plano;
        // Each row is 4 pixels of 2 bytes, 8 in all, so no padding is needed. Icon a takes indexes
        // 0 to 15 and icon b 16 to 31.
        for (int i = 0; i < 32; ++i) Pon16(pixels, 0x100 + i);
        // Starting at 1 keeps the plane from being all zero, which the reader takes as opaque and
        // drops.
        for (int i = 0; i < 32; ++i) plano.push_back(uint8_t(i + 1));
        return CBMP_Prueba(2, 4, -8, 16, pixels, &plano, texto);
    }
    std::string Simbolo(const std::string& hoja) const { return Ruta("symbols/" + hoja); }

    std::string exe_anterior_;
    std::unique_ptr<TDibCache> cache_;
};

TEST_F(Iconos, LoadsOnceWithTheBottomRightColourTransparent) {
    // An empty cache already reports 116; the icon must add more than its 8 * 8 * 4 = 256 bytes of
    // pixels, so the total passes 372.
    EXPECT_EQ(cache_->MemoriaUsada(), 116);
    TDibIGyMask* i = cache_->Busca_o_Carga(Simbolo("loose.bmp").c_str());
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Width(), 8);
    ASSERT_EQ(i->Dib().Bits_Per_Pixel(), 32);
    EXPECT_LT(i->Dib().Height(), 0);
    EXPECT_EQ(i->Dib().GetPixelIndex(7, 7) >> 24, 0u);
    EXPECT_EQ(i->Dib().GetPixelIndex(0, 0) >> 24, 255u);
    EXPECT_EQ(i->Dib().GetPixel(0, 0), TColorIG(200, 20, 10));
    EXPECT_STREQ(i->nombre.nom_total(), Simbolo("loose.bmp").c_str());
    EXPECT_GT(cache_->MemoriaUsada(), 116 + 8 * 8 * 4);

    // The same name in capitals, and without extension, is the same entry.
    EXPECT_EQ(cache_->Busca_o_Carga(Simbolo("LOOSE.BMP").c_str()), i);
    EXPECT_EQ(cache_->Busca_o_Carga(Simbolo("loose").c_str()), i);
    EXPECT_EQ(cache_->Num_Entradas(), 1);

    // A picture wider than 64 pixels keeps its bottom-right colour.
    TDibIGyMask* ancho = cache_->Busca_o_Carga(Simbolo("wide.bmp").c_str());
    ASSERT_NE(ancho, nullptr);
    EXPECT_FALSE(ancho->Dib().Tiene_Alphas());

    // A failed load is tried again later.
    EXPECT_EQ(cache_->Busca_o_Carga(Simbolo("late.bmp").c_str()), nullptr);
    EXPECT_FALSE(cache_->Error_Carga().IsEmpty());
    EXPECT_EQ(cache_->Busca_o_Carga(Simbolo("late.bmp").c_str(), true), nullptr);
    // Were the failure remembered, as Busca_Icono does for bare names, the next call would still
    // return null.
    Escribe(Simbolo("late.bmp"), Icono_BMP(4, 4, 1));
    EXPECT_NE(cache_->Busca_o_Carga(Simbolo("late.bmp").c_str()), nullptr);
}

TEST_F(Iconos, ANameWithoutExtensionFindsACachedPngFirst) {
    TDibIGyMask dado;
    ASSERT_TRUE(dado.Crea(3, -3, 24, false));
    // The file on disk is 8 wide and the bitmap added is 3 wide; no dual.png file exists, so width
    // 3 proves the answer came from the cache.
    Escribe(Simbolo("dual.bmp"), Icono_BMP(8, 8, 9));
    TDibIGyMask* png = cache_->Anyade(Simbolo("dual.png").c_str(), dado);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(cache_->Anyade(Simbolo("DUAL.png").c_str(), dado), png);
    EXPECT_EQ(cache_->Busca_o_Carga(Simbolo("dual").c_str()), png);
}

TEST_F(Iconos, SymbolsByNameThePreferredPackFirst) {
    TDibIGyMask* flag = cache_->Busca_Icono(DString("Flag"));
    ASSERT_NE(flag, nullptr);
    // flag.bmp is in both packs: red 100 means the zip, 150 would mean the icons.zip folder.
    EXPECT_EQ(flag->Dib().GetPixel(0, 0), TColorIG(100, 20, 10));  // from quorvgps.zip
    EXPECT_EQ(cache_->Busca_Icono(DString("tree.bmp")), cache_->Busca_Icono(DString("tree")));
    ASSERT_NE(cache_->Busca_Icono(DString("tree")), nullptr);
    EXPECT_EQ(cache_->Busca_Icono(DString("tree"))->Dib().GetPixel(0, 0), TColorIG(151, 20, 10));

    // A missing name is answered from the memo: a file that appears later is not looked for.
    EXPECT_EQ(cache_->Busca_Icono(DString("rock")), nullptr);
    Escribe(Simbolo("icons.zip/rock.bmp"), Icono_BMP(8, 8, 1));
    EXPECT_EQ(cache_->Busca_Icono(DString("rock")), nullptr);
    // A name with an absolute path is loaded directly.
    EXPECT_NE(cache_->Busca_Icono(DString(Simbolo("icons.zip/rock.bmp").c_str())), nullptr);

    // Another waypoint pack: the first pack in index order (ICONS.ZIP) serves FLAG.
    Config_EscribeString("Directorios", "IconosBalizas_Combo_2", "other.zip");
    // A new cache is needed, since cache_ has already tied flag to the picture from quorvgps.zip.
    // There is no other.zip on disk, so no preferred pack can answer.
    TDibCache otra;
    TDibIGyMask* otra_flag = otra.Busca_Icono(DString("flag"));
    ASSERT_NE(otra_flag, nullptr);
    EXPECT_EQ(otra_flag->Dib().GetPixel(0, 0), TColorIG(150, 20, 10));
}

TEST_F(Iconos, SheetsAndZipPacksLoadOnce) {
    cache_->Carga_Hoja_CBMP(Simbolo("sheet").c_str());
    ASSERT_EQ(cache_->Num_Entradas(), 2);
    TDibIGyMask* b = cache_->Busca_o_Carga(Simbolo("sheet.cbmp/b.png").c_str(), true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 4);
    EXPECT_EQ(b->Height(), 4);
    // b starts at sheet row 4, so its first pixel is index 4 * 4 = 16 (0x110) and its last is 31
    // (0x11F); its first plane byte is 16 + 1 = 17.
    EXPECT_EQ(b->Dib().GetPixelIndex(0, 0), 0x110u);
    EXPECT_EQ(b->Dib().GetPixelIndex(3, 3), 0x11Fu);
    ASSERT_NE(b->Dib().alphas, nullptr);
    EXPECT_EQ(b->Dib().alphas[0], 17);
    EXPECT_TRUE(b->Dib().premultiplicado);
    // Sheet icons are found by name once the sheet is loaded.
    EXPECT_EQ(cache_->Busca_Icono(DString("b.png")), b);
    cache_->Carga_Hoja_CBMP(Simbolo("sheet.cbmp").c_str());
    EXPECT_EQ(cache_->Num_Entradas(), 2);
    cache_->Carga_Hoja_CBMP(Simbolo("old").c_str());
    EXPECT_EQ(cache_->Num_Entradas(), 2);

    // There is no quorvgps.cbmp, so the name leads to quorvgps.zip; its three members raise the
    // count from 2 to 5.
    cache_->Carga_Hoja_CBMP(Simbolo("quorvgps").c_str());
    EXPECT_EQ(cache_->Num_Entradas(), 5);
    TDibIGyMask* anchor = cache_->Busca_o_Carga(Simbolo("quorvgps.zip/Anchor.bmp").c_str(), true);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->Dib().GetPixel(0, 0), TColorIG(101, 20, 10));
    EXPECT_EQ(anchor->Dib().GetPixelIndex(7, 7) >> 24, 0u);
    cache_->Carga_Hoja_CBMP(Simbolo("quorvgps.zip").c_str());
    EXPECT_EQ(cache_->Num_Entradas(), 5);
}

TEST_F(Iconos, APictureInAFolderThatIsAZipArchiveIsReadFromIt) {
    TDibIGformat d;
    DString error;
    // No folder called quorvgps exists; the reader falls back to quorvgps.zip beside it and takes
    // the member from there.
    ASSERT_TRUE(d.Lee(Simbolo("quorvgps/boat.bmp").c_str(), &error)) << error.c_str();
    EXPECT_EQ(d.GetPixel(0, 0), TColorIG(102, 20, 10));
    EXPECT_FALSE(d.Lee(Simbolo("quorvgps/none.bmp").c_str(), &error));
    EXPECT_FALSE(d.Lee(Simbolo("quorvgps/boat.cbmp").c_str(), &error));
}

TEST_F(Iconos, ChoiceListsSortedByName) {
    Lista l;
    // Three icons plus a leading entry for no icon, which has value 0, a null pointer and its text
    // from the language table.
    EXPECT_EQ(cache_->Rellena_Combo_Iconos_Balizas(l), 4);
    ASSERT_EQ(l.items.size(), 4u);
    EXPECT_EQ(l.items[0].valor, 0);
    EXPECT_EQ(l.items[0].icono, nullptr);
    EXPECT_EQ(l.items[0].texto, Texto_Idioma(SECCION_ICONOS_BALIZAS, 26).c_str());
    const char* esperados[] = {"Anchor", "boat", "flag"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.items[size_t(i + 1)].valor, i + 1);
        EXPECT_EQ(l.items[size_t(i + 1)].texto, esperados[i]);
        EXPECT_NE(l.items[size_t(i + 1)].icono, nullptr) << esperados[i];
    }
    EXPECT_EQ(l.items[3].icono->Dib().GetPixel(0, 0), TColorIG(100, 20, 10));

    // A folder pack, with full names.
    Lista c;
    EXPECT_EQ(cache_->Rellena_Combo_Iconos("icons", c, true), 3);
    ASSERT_EQ(c.items.size(), 3u);
    EXPECT_EQ(c.items[0].texto, Simbolo("icons.zip/flag.bmp"));
    EXPECT_EQ(c.items[1].texto, Simbolo("icons.zip/notes.txt"));
    EXPECT_EQ(c.items[1].icono, nullptr);
    EXPECT_EQ(c.items[2].texto, Simbolo("icons.zip/tree.bmp"));

    Lista vacia;
    EXPECT_EQ(cache_->Rellena_Combo_Iconos_MovingMap(vacia), 0);
    EXPECT_TRUE(vacia.items.empty());
}

TEST_F(Iconos, InternalPicturesAndOverlays) {
    TDibIGyMask* s = cache_->Icono_Shortcut();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cache_->Icono_Shortcut(), s);
    EXPECT_EQ(cache_->Icono_Estado(0, true, false), nullptr);
    // The extension is changed to .zip and the symbols folder put in front; the pack itself does
    // not exist here, so only the name is worked out.
    EXPECT_EQ(Nom_Paquete_Simbolos("garmin_edge.cbmp").d_str(), DString(Simbolo("garmin_edge.zip").c_str()));

    // The other icon's opaque pixels cover this one; its transparent ones leave it.
    TDibIGyMask abajo, arriba;
    ASSERT_TRUE(abajo.Crea(2, -1, 16, true));
    ASSERT_TRUE(arriba.Crea(2, -1, 16, true));
    abajo.Dib().SetPixel(0, 0, uint32_t(0xFFFF));
    abajo.Dib().SetPixel(1, 0, uint32_t(0xFFFF));
    arriba.Dib().SetPixel(0, 0, uint32_t(0x0000));
    arriba.Dib().SetPixel(1, 0, uint32_t(0x0000));
    abajo.Dib().alphas[0] = abajo.Dib().alphas[1] = 0;
    // In a 16-bit plane 0 is opaque and 255 transparent, the reverse of a 32-bit alpha.
    arriba.Dib().alphas[0] = 0;
    arriba.Dib().alphas[1] = 255;
    abajo.Superpone(arriba);
    EXPECT_EQ(abajo.Dib().GetPixelIndex(0, 0), 0u);
    // White is 31, 63, 31 in 565. The pixel left showing still loses one step per field, as 31 *
    // 255 >> 8 = 30 and 63 * 255 >> 8 = 62 give, so it is not 0xFFFF any more.
    EXPECT_EQ(abajo.Dib().GetPixelIndex(1, 0), uint32_t((30 << 11) | (62 << 5) | 30));
    EXPECT_EQ(abajo.Dib().alphas[0], 0);
    EXPECT_EQ(abajo.Dib().alphas[1], 0);
}

// The symbols the program ships as 24-bit BMPs (the waypoint and course-point packs, the track's
// point marker) keep their background, the bottom-right colour, transparent once loaded, however
// they are reached: as files, as members named through their pack, and as members the cache loads
// from the pack's bytes.
TEST(IconosEntregados, The24BitSymbolsKeepTheirTransparentColour) {
    Instala_Backend_Zip();
    const std::string simbolos = std::string(QUORV_DIST) + "/symbols";
    std::vector<std::string> nombres = {simbolos + "/marca_punto.bmp"};
    int miembros = 0;
    for (const char* pack : {"quorvgps.zip", "garmin_edge.zip"}) {
        Vector<DString> lista;
        ASSERT_TRUE(Lista_Miembros_Paquete((simbolos + "/" + pack).c_str(), lista)) << pack;
        for (int i = 0; i < lista.Num_Elem(); ++i)
            if (TStringNomFitx(lista[i].c_str()).es_extension("bmp")) {
                nombres.push_back(simbolos + "/" + pack + "!/" + lista[i].c_str());
                ++miembros;
            }
    }
    // Without this floor, an empty pack list would let the loop below pass with next to nothing
    // checked.
    ASSERT_GT(miembros, 10);
    // ASSERT inside the lambda returns from the lambda alone, so a bad icon is reported with its
    // name and the loop goes on to the next.
    auto Comprueba = [](const TDibIGyMask& icono, const std::string& nombre) {
        const TDibIG& d = icono.Dib();
        ASSERT_TRUE(d.Tiene_Alphas()) << nombre;
        ASSERT_EQ(d.Bits_Per_Pixel(), 32) << nombre;
        const int w = d.Width(), h = d.AHeight();
        // Top-down after loading: the stored last row is the picture's bottom row.
        EXPECT_EQ(d.GetPixelIndex(w - 1, h - 1) >> 24, 0u) << nombre;
        int opacos = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) opacos += (d.GetPixelIndex(x, y) >> 24) == 255;
        // A picture wiped out completely by the colour match would pass the corner check, so some
        // pixels must stay opaque.
        EXPECT_GT(opacos, 0) << nombre;
        EXPECT_LT(opacos, w * h) << nombre;
    };
    for (const std::string& n : nombres) {
        TDibIGyMask icono;
        DString error;
        ASSERT_TRUE(icono.Lee(n.c_str(), &error)) << n << ": " << error.c_str();
        Comprueba(icono, n);
    }
    // The cache's own loading of a pack's members.
    TDibCache cache;
    EXPECT_GT(Carga_Miembros_Paquete((simbolos + "/quorvgps.zip").c_str(), cache), 10);
    ASSERT_GT(cache.Num_Entradas(), 10);
    TDibIGyMask* bell = cache.Busca_o_Carga((simbolos + "/quorvgps.zip/Bell").c_str(), true);
    ASSERT_NE(bell, nullptr);
    Comprueba(*bell, "Bell");
}

}  // namespace
