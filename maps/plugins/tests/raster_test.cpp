// The plug-in raster source over the fake plug-in: opening, options, zone answers, place names,
// the failure log, and the download service against a loopback server.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "comms/web/tests/servidor_prueba.h"
#include "maps/plugins/tests/prueba_plugins.h"
#include "graphics/pictures/servicios_imagen.h"
#include "maps/plugins/visor_plugin.h"

namespace {

// Each case starts with the fake plug-in alone in a fresh program folder, so its index in the list
// is 0 and a count other than 1 means the load itself failed.
class RasterPlugIn : public ProgramaPlugIns {
protected:
    void SetUp() override {
        Arranca({"QuorvPlugIn_A_Prueba.so"});
        ASSERT_EQ(Lista().Num_PlugIns(), 1) << errores;
        fichero = carpeta + "/mapa.fk1";
        // The file holds a single byte, so the sizes, colours and texts the cases expect come from
        // the plug-in and not from a picture on disk.
        std::ofstream(fichero) << "x";
    }
    // The left edge izq selects which answer the fake plug-in gives. The source is 8 x 6 and the
    // default target 4 x 3, half the scale. The parameters keep a pointer to dib, so dib has to
    // outlive their use.
    bool Zona(TVisorPlugInRasters& f, int izq, TDibIG& dib, TParamsSubTDib& p, int w = 4, int h = 3) {
        p.dib = &dib;
        return f.Lee_Zona_Ex(TRectIG(izq, 10, izq + 8, 16), TRectIG(0, 0, w, h), p);
    }
    // Counts the regular files in the folder that Arranca configured as the temporary one; 0 after
    // a read shows that the delivered file was removed.
    int Temporales() {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(carpeta + "/tmp")) n += e.is_regular_file();
        return n;
    }
    std::string fichero;
};

// The log hook is a plain function with no context argument, so its lines are gathered in a
// global, which a case has to clear before it installs the hook.
std::vector<std::string> g_registro;
void Registra_Prueba(const char* t, bool) { g_registro.push_back(t); }

}  // namespace

TEST(OpcionesRasterPlugIn, KeysAreExactAndLinesWithoutValueSkipped) {
    TOpcionesRasterPlugIn o;
    o.Lee("");
    EXPECT_FALSE(o.cache_it);
    // Read before the long text so that the empty layer_scales checked further down proves that
    // each Lee starts again from the defaults.
    o.Lee("layer_scales=1,2");
    o.Lee("cache_it=1\r\nno equals sign\r\ncache_dx=256\r\nCache_DY=99\r\n=7\r\ncache_quality=0.125\r\n"
          "palette=ff0000, 1234567890\r\nnumcolors=2\r\nbarritas=0\r\npixelformat=565\r\nconstant_palete=0");
    EXPECT_TRUE(o.cache_it);
    EXPECT_EQ(o.cache_dx, 256);
    // The text said "Cache_DY=99": a key that differs only in case is ignored, and the value stays
    // 0.
    EXPECT_EQ(o.cache_dy, 0);
    EXPECT_DOUBLE_EQ(o.quality, 0.125);
    EXPECT_TRUE(o.layer_scales.empty());
    // The blank after the comma is skipped, and of the ten digits in 1234567890 only the first
    // eight count, read as hexadecimal: 0x12345678.
    EXPECT_EQ(o.palette, (std::vector<uint32_t>{0xff0000u, 0x12345678u}));
    EXPECT_EQ(o.numcolors, 2);
    EXPECT_FALSE(o.barritas);
    EXPECT_EQ(o.pixelformat, 565);
    EXPECT_FALSE(o.constant_palete);
    // None of these keys appears in the text, so they show the defaults.
    EXPECT_TRUE(o.cutsburder == false && o.cache_disk == false && o.num_levels == 0);
}

TEST_F(RasterPlugIn, OpensWithTheOptionsTheRasterAnswers) {
    TVisorPlugInRasters f;
    DString error;
    ASSERT_TRUE(f.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    EXPECT_EQ(f.ancho, 1000);
    EXPECT_EQ(f.alto, -800);
    EXPECT_FALSE(f.Cabe_Entero());
    EXPECT_EQ(f.Bits_Per_Pixel(), 24);
    EXPECT_EQ(f.Raster().indice, 0);
    EXPECT_EQ(f.Raster().opciones, nullptr);
    EXPECT_NE(f.Raster().descarga, nullptr);
    EXPECT_EQ(f.Num_Niveles_Fuente(), 5);
    // The list starts with a 9 of the caller's own: the layer scales are appended after it, giving
    // 9, 1.5, 3, and nothing is cleared.
    std::vector<double> escalas{9};
    EXPECT_TRUE(f.Escalas_Capas(escalas));
    EXPECT_EQ(escalas, (std::vector<double>{9, 1.5, 3}));
    ASSERT_NE(f.GetPaleta(), nullptr);
    EXPECT_EQ(f.GetPaleta()[1], 0x00ff00ffu);
    // The plug-in gave two colours; an 8-bit bitmap made from the palette copies 256 of them.
    const uint32_t* paleta = f.GetPaleta();
    // A second call has to return the same address, because callers keep the pointer while the
    // source is open.
    EXPECT_EQ(f.GetPaleta(), paleta);
    TDibIG ocho;
    ASSERT_TRUE(ocho.Crea(4, 4, 8, 256, paleta));
    EXPECT_EQ(ocho.GetPallete()[0], 0xff0000u);
    // Entries 2 to 255 have to read as zero, so the source must hold a full table of 256 colours
    // however few the plug-in supplied.
    for (int k = 2; k < 256; ++k) ASSERT_EQ(ocho.GetPallete()[k], 0u) << k;
    TOpcionesCachePlugIn c;
    ASSERT_TRUE(f.Opciones_Cache(c));
    EXPECT_EQ(c.cell_dx, 256);
    EXPECT_EQ(c.cell_dy, 0);
    EXPECT_DOUBLE_EQ(c.quality, 0.25);
    EXPECT_TRUE(c.disco);
    EXPECT_FALSE(c.multithread);
    // The quality was checked above, so its variable can serve here as a throwaway place for both
    // coordinates; only the -1 matters.
    EXPECT_EQ(f.Geocode_a_Coords("Somewhere", c.quality, c.quality), -1);
    DString cal;
    EXPECT_TRUE(f.Lee_Calibracion(cal, &error));
    // This strstr returns a position: 0 means that the text begins with the header, and -1 would
    // mean that it is absent.
    EXPECT_EQ(cal.strstr("QuorvGPS MAP File"), 0);
    DString lugar;
    EXPECT_TRUE(f.Coords_a_Geocode(2.5, 41, lugar));
    EXPECT_STREQ(lugar.c_str(), "Place 2.50 41.00");
    EXPECT_FALSE(f.Coords_a_Geocode(200, 41, lugar));
    // On a refusal the string meant for the place name carries the plug-in's error text instead,
    // so callers must look at the result before showing it as a place.
    EXPECT_STREQ(lugar.c_str(), "Err1 no place there");
    f.Cierra();
    EXPECT_EQ(f.Raster().indice, -1);
    EXPECT_EQ(f.Raster().descarga, nullptr);

    // "/ftype=" chooses the plug-in by the extension given; the plug-in's message is kept on success.
    std::string otro = carpeta + "/mapa.xyz";
    TVisorPlugInRasters g;
    // No file of this name is ever created. The refusal is about the extension, and the open with
    // "/ftype=" below succeeds without the file, so the host leaves the question of existence to
    // the plug-in.
    EXPECT_FALSE(g.Abre(otro.c_str(), &error, 1, nullptr));
    EXPECT_STREQ(error.c_str(), "There is No plugIn for this extension");
    // Cleared so that the note found after the next open can only come from that call.
    error = "";
    EXPECT_TRUE(g.Abre(otro.c_str(), &error, 1, "/lang=EN /ftype=fk1;rest /note")) << error;
    EXPECT_STREQ(error.c_str(), "opened with a note");
    TVisorPlugInRasters h;
    std::string falla = carpeta + "/fails.fk1";
    EXPECT_FALSE(h.Abre(falla.c_str(), &error, 1, nullptr));
    EXPECT_STREQ(error.c_str(), "fake open failure");
}

// The left edge passed to Zona picks the case: 0 pixels in the requested size, 1 a bitmap of
// another size and depth, 2 and 3 temporary files, 4 an error page, 6 a file outside the temporary
// folder, 9 a failure.
TEST_F(RasterPlugIn, ZoneAnswers) {
    TVisorPlugInRasters f;
    DString error;
    ASSERT_TRUE(f.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    {
        TDibIG dib;
        TParamsSubTDib p;
        p.variant_mark = '*';
        ASSERT_TRUE(Zona(f, 0, dib, p)) << p.error;
        EXPECT_EQ(p.painted, 1);
        EXPECT_DOUBLE_EQ(p.valor_fuente, 3.5);
        EXPECT_EQ(dib.Width(), 4);
        // The negative height means that the rows are stored from the top down, the convention
        // Canal relies on.
        EXPECT_EQ(dib.Height(), -3);
        // The blue component is the variant mark set above, which proves that the mark travels
        // through to the plug-in.
        EXPECT_EQ(dib.GetPixel(3, 2).Palabra(), TColorIG(13, 2, '*').Palabra());
    }
    {
        TDibIG dib;
        TParamsSubTDib p;
        ASSERT_TRUE(Zona(f, 1, dib, p));
        // The zone asked for was 4 x 3 and the bitmap is 16 x 16: callers must take the size from
        // the bitmap, not from their request.
        EXPECT_EQ(dib.Width(), 16);
        EXPECT_EQ(dib.Height(), -16);
        EXPECT_EQ(dib.Bits_Per_Pixel(), 16);
        EXPECT_EQ(dib.GetPixel(7, 7).Palabra(), dib.GetPixel(0, 15).Palabra());
        TColorIG gris = TColoresIG::F_LtGray();
        // GetPixelIndex gives the raw 16-bit value, so it is compared with the 565 form of the
        // grey and not with a 24-bit colour.
        EXPECT_EQ(dib.GetPixelIndex(5, 5), uint32_t(gris.Col16bits_565()));
    }
    // Files named "rotated" and a letter: S is turned, O is kept; either is deleted from the
    // temporary folder once read.
    const struct {
        int izq;
        TColorIG arriba_izq;
    } rotados[] = {{2, TColorIG(255, 255, 255)}, {3, TColorIG(255, 0, 0)}};
    for (const auto& r : rotados) {
        TDibIG dib;
        TParamsSubTDib p;
        ASSERT_TRUE(Zona(f, r.izq, dib, p)) << p.error;
        EXPECT_EQ(dib.GetPixel(0, 0).Palabra(), r.arriba_izq.Palabra()) << r.izq;
        EXPECT_EQ(Temporales(), 0);
    }
    {
        TDibIG dib;
        TParamsSubTDib p;
        EXPECT_FALSE(Zona(f, 4, dib, p));
        // The excerpt is 40 characters long and starts in the middle of a word: the page's text is
        // cut by position, not at word limits.
        EXPECT_STREQ(p.error.c_str(), "html error: rvice unavailable: please try again in a");
        EXPECT_EQ(Temporales(), 0);
    }
    {
        // A delivered file is kept as the tile when a tile path is given.
        TDibIG dib;
        TParamsSubTDib p;
        DString tile((carpeta + "/tile_7.png").c_str());
        p.tile_path = &tile;
        ASSERT_TRUE(Zona(f, 3, dib, p)) << p.error;
        EXPECT_EQ(p.tile_saved, 1);
        // The path went in ending in .png and comes back ending in .bmp, after the type of the
        // delivered file. Whoever records the tile must use the returned string.
        EXPECT_STREQ(tile.c_str(), (carpeta + "/tile_7.bmp").c_str());
        EXPECT_TRUE(plat::Existe(tile.c_str()));
    }
    {
        // A file outside the temporary folder is read and left where it is.
        TDibIG dib;
        TParamsSubTDib p;
        ASSERT_TRUE(Zona(f, 6, dib, p)) << p.error;
        EXPECT_TRUE(plat::Existe((carpeta + "/outside_rotatedO.bmp").c_str()));
    }
    {
        TDibIG dib;
        TParamsSubTDib p;
        EXPECT_FALSE(Zona(f, 9, dib, p));
        TParamsSubTDib sin_dib;
        EXPECT_FALSE(f.Lee_Zona_Ex(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 4, 4), sin_dib));
        EXPECT_STREQ(sin_dib.error.c_str(), "params.dib==NULL !");
    }
}

TEST_F(RasterPlugIn, OnlyTheFirst19FailedZonesReachTheLog) {
    TVisorPlugInRasters f;
    DString error;
    ASSERT_TRUE(f.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    // The failure count belongs to the whole process, not to the source, so zones failed by
    // earlier cases would otherwise use up part of the 19 logged lines.
    Reinicia_Fallos_Zonas_PlugIn();
    g_registro.clear();
    SetRegistraComun(Registra_Prueba);
    // Of the 25 failures, numbers 1 to 19 are logged and 20 to 25 are only counted, yet each one
    // still gives its caller the error text.
    for (int i = 0; i < 25; ++i) {
        TDibIG dib;
        TParamsSubTDib p;
        EXPECT_FALSE(Zona(f, 5, dib, p));
        EXPECT_STREQ(p.error.c_str(), "fake zone failure");
    }
    // The fixture's TearDown does not remove the hook, so without this line later cases would go
    // on writing to g_registro.
    SetRegistraComun(nullptr);
    EXPECT_EQ(Fallos_Zonas_PlugIn(), 25);
    ASSERT_EQ(g_registro.size(), 19u);
    EXPECT_EQ(g_registro[0], "Plug-in zone error: fake zone failure");
}

// Unloading the plug-ins (at the engine's close, or on a reload) closes the rasters still open
// through them: the plug-in frees its raster while its code is there, and a source that outlives it
// finds its raster closed rather than the plug-in that a reload puts at its index.
TEST_F(RasterPlugIn, UnloadingThePlugInsClosesTheRastersStillOpen) {
    TVisorPlugInRasters f, g;
    DString error;
    ASSERT_TRUE(f.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    ASSERT_TRUE(g.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    // One raster is closed and the other left open before the reload, so the unload meets both
    // states.
    g.Cierra();
    ASSERT_NE(f.Raster().handle, nullptr);
    Lista().Carga_PlugIns(errores);
    ASSERT_EQ(Lista().Num_PlugIns(), 1) << errores;
    EXPECT_EQ(f.Raster().indice, -1);
    EXPECT_EQ(f.Raster().handle, nullptr);
    TDibIG dib;
    TParamsSubTDib p;
    // The reloaded plug-in is again the only one in the list; a source that had kept its old index
    // would hand it a raster it never opened.
    EXPECT_FALSE(Zona(f, 0, dib, p));
    ASSERT_TRUE(g.Abre(fichero.c_str(), &error, 1, nullptr)) << error;
    // The direct release has to close open rasters just as the reload did. TearDown later runs its
    // own release over the list already emptied here.
    Lista().Libera_PlugIns();
    EXPECT_EQ(g.Raster().indice, -1);
    EXPECT_EQ(g.Raster().handle, nullptr);
}

TEST(DescargaPlugIn, TextCopiesAtMostTheCapacityAndFilesKeepTheirHeaders) {
    std::string cuerpo(5000, 'x');
    // The letters follow a cycle of 26, so a copy that starts at the wrong offset shows up in the
    // comparison, which a body of equal letters would hide.
    for (size_t i = 0; i < cuerpo.size(); ++i) cuerpo[i] = char('a' + i % 26);
    TServidorPrueba servidor([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/texto") c.Envia(Respuesta(200, cuerpo));
        else if (p.destino == "/tile")
            c.Envia(Respuesta(200, "PNGDATA",
                              "Content-Type: image/png\r\nContent-Disposition: attachment; filename=\"t_1_2.png\"\r\n"));
        else c.Envia(Respuesta(404, "missing"));
    });
    TServicioDescargaHost s;
    EXPECT_EQ(s.registro.tam, int32_t(sizeof(TServicioDescargaPlugIn)));
    // The context is the address of the service itself, so the object must stay in place while a
    // plug-in holds the record.
    EXPECT_EQ(s.registro.contexto, &s);

    TPeticionDescargaPlugIn p;
    // Fields not set afterwards have to read as zero: here mode 0, which delivers text to the
    // buffer, with no file and no monitor.
    std::memset(&p, 0, sizeof p);
    p.tam = sizeof p;
    std::string url = servidor.Base() + "/texto";
    p.url = url.c_str();
    // The capacity does not count the terminator: with 1000, the text fills bytes 0 to 999, the
    // zero goes to byte 1000, and byte 1001 is a guard that must keep its '#'. A caller therefore
    // provides capacity + 1 bytes.
    std::vector<char> buffer(1002, '#');
    p.buffer = buffer.data();
    p.capacidad = 1000;
    ASSERT_EQ(s.registro.descarga(s.registro.contexto, &p), 1) << p.error;
    EXPECT_EQ(std::string(buffer.data(), 1000), cuerpo.substr(0, 1000));
    EXPECT_EQ(buffer[1000], 0);
    EXPECT_EQ(buffer[1001], '#');
    ASSERT_FALSE(servidor.Peticiones().empty());
    EXPECT_EQ(servidor.Peticiones()[0].Cabecera("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)");

    std::string fichero = Carpeta_Salida() + "/descarga.png";
    std::string tile = servidor.Base() + "/tile";
    p.modo = 1;
    p.url = tile.c_str();
    p.fichero = fichero.c_str();
    ASSERT_EQ(s.registro.descarga(s.registro.contexto, &p), 1) << p.error;
    // The name in the answer's header is only reported, without its quotes; the data goes to the
    // path given in the request.
    EXPECT_STREQ(p.nombre_fichero, "t_1_2.png");
    EXPECT_STREQ(p.tipo_contenido, "image/png");
    std::ifstream in(fichero, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "PNGDATA");

    // Failures and addresses other than the web's leave an error text of at most 90 characters.
    std::string perdido = servidor.Base() + "/" + std::string(200, 'p');
    std::string local = "file://" + fichero;
    // The first address exceeds 200 characters, so a message quoting it whole could not fit in 90.
    // The second names a file that exists, downloaded just above, so its refusal is due to the
    // scheme alone.
    for (const std::string& u : {perdido, local}) {
        SCOPED_TRACE(u);
        std::memset(p.error, '#', sizeof p.error);
        p.url = u.c_str();
        EXPECT_EQ(s.registro.descarga(s.registro.contexto, &p), 0);
        EXPECT_GT(std::strlen(p.error), 0u);
        EXPECT_LE(std::strlen(p.error), 90u);
    }
    EXPECT_STREQ(p.error, "Only http and https addresses can be downloaded");
}

// A tile server that trickles its answer a byte at a time holds no paint: the request ends at the
// total bound, or at once when the painting side raises the cancel of its monitor.
TEST(DescargaPlugIn, ATrickledTileEndsAtTheTotalBoundOrAtACancel) {
    std::atomic<int> enviados{0};
    // The answer promises 100000 bytes at one every 50 ms, some 5000 seconds, and since data keeps
    // arriving, a limit on silence alone would not end it.
    TServidorPrueba servidor([&](const TPeticionPrueba&, TConexionPrueba& c) {
        c.Envia("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n");
        while (!c.Parado() && c.Envia("x")) {
            ++enviados;
            c.Espera(50);
        }
    });
    const std::string carpeta = Carpeta_Salida() + "/descarga_goteo";
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    // Cleans up in its destructor, so the settings and the folder are restored even when an
    // assertion leaves the test early.
    struct TBorra {
        std::string c;
        ~TBorra() {
            Config_Memoria_Vacia();
            std::filesystem::remove_all(c);
        }
    } borra{carpeta};
    const std::string fichero = carpeta + "/tile.png", url = servidor.Base() + "/tile";
    TPeticionDescargaPlugIn p;
    std::memset(&p, 0, sizeof p);
    p.tam = sizeof p;
    p.modo = 1;
    p.url = url.c_str();
    p.fichero = fichero.c_str();

    Config_Memoria_Vacia();
    Config_EscribeInt("Internet", "Timeout_Total", 1);
    {
        TServicioDescargaHost s;
        EXPECT_EQ(s.registro.descarga(s.registro.contexto, &p), 0);
        EXPECT_EQ(std::string(p.error).rfind("Error reading HTTP 12002", 0), 0u) << p.error;
    }

    // No bound: the cancel raised from another thread ends it.
    Config_EscribeInt("Internet", "Timeout_Total", 0);
    {
        TServicioDescargaHost s;
        TMonitorProc monitor;
        // The request holds a pointer obtained from this wrapper, so the wrapper and the monitor
        // behind it must outlive the download call.
        TMonitorProcessPlugInHost m(&monitor);
        p.monitor = m.Ptr();
        // The first half has already counted bytes; without the reset the thread could cancel
        // before this transfer had begun.
        enviados = 0;
        std::atomic<bool> hecho{false};
        std::thread pintado([&] {
            while (enviados.load() < 3 && !hecho.load()) std::this_thread::yield();
            monitor.Cancelar();
        });
        EXPECT_EQ(s.registro.descarga(s.registro.contexto, &p), 0);
        hecho = true;
        pintado.join();
        EXPECT_STREQ(p.error, "Operation Canceled");
    }
}

// A name that carries memory reaches the web-map plug-in only when the register issued it: the
// calibration path refuses any other, whatever address it names, and never reads it.
class CalibracionMemoria : public ProgramaPlugIns {
  protected:
    void SetUp() override {
        Arranca({"QuorvPlugIn_WMS_CE.so"});
        ASSERT_EQ(Lista().Num_PlugIns(), 1) << errores;
    }
};

TEST_F(CalibracionMemoria, OnlyARegisteredBlockIsRead) {
    const std::string texto = "WEB=http://127.0.0.1:9/wms?SERVICE=WMS&\nPARAMS=&LAYERS=a&SRS=EPSG:4326\n";
    // Built by hand with the true address and size of a live block, in the form of a memory name:
    // it is refused all the same, because what counts is being in the register, not pointing at
    // readable bytes.
    char propio[64];
    std::snprintf(propio, sizeof propio, "rmap:%llx,%zu.cwms",
                  static_cast<unsigned long long>(uintptr_t(texto.data())), texto.size());
    for (const std::string& nombre : {std::string("rmap:41414141,100.cwms"), std::string(propio),
                                     std::string("rmap:0,1.cwms"), std::string("rmap:zz.cwms")}) {
        SCOPED_TRACE(nombre);
        DString calibracion, error;
        EXPECT_FALSE(Lista().Lee_Calibracion(nombre.c_str(), calibracion, &error));
        EXPECT_STREQ(error.c_str(), "Unknown memory picture name");
        EXPECT_TRUE(calibracion.IsEmpty());
        // Opening a raster takes another route than reading a calibration, and it must refuse the
        // same names with the same message.
        TVisorPlugInRasters f;
        error = "";
        EXPECT_FALSE(f.Abre(nombre.c_str(), &error, 1, nullptr));
        EXPECT_STREQ(error.c_str(), "Unknown memory picture name");
    }
    // The same bytes registered: read, and gone once the block is withdrawn.
    const DString nombre = TRegistroMemoriaImagen::Registra(reinterpret_cast<const uint8_t*>(texto.data()),
                                                            static_cast<int>(texto.size()), "cwms");
    DString calibracion, error;
    EXPECT_TRUE(Lista().Lee_Calibracion(nombre.c_str(), calibracion, &error)) << error;
    EXPECT_NE(calibracion.strstr("QuorvGPS MAP File"), -1) << calibracion;
    TRegistroMemoriaImagen::Quita(nombre);
    error = "";
    // The name is the very one that worked a moment ago, so a name kept by a caller stops being
    // valid as soon as its block is withdrawn.
    EXPECT_FALSE(Lista().Lee_Calibracion(nombre.c_str(), calibracion, &error));
    EXPECT_STREQ(error.c_str(), "Unknown memory picture name");
}
