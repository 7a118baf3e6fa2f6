// The file-dialog bridge: the request the registry fills, and the synchronous dialog through the
// host's file-dialog callback as the host callbacks install it.
#include <gtest/gtest.h>

#include <string>

#include "base/services/servicios.h"
#include "base/tests/carpeta_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/servicios_elementos.h"
#include "settings/config/config.h"
#include "engine/interfaz/callbacks_host.h"
#include "engine/interfaz/engine_interface.h"

namespace {

// A host dialog that records the request and answers as told.
struct THostDialogo {
    int llamadas = 0;
    bool acepta = true;
    std::string ruta;  // the chosen path; empty keeps the proposed name
    int tipo = -1;     // the chosen type; -1 keeps the preselected one
    // What the request carried.
    bool sincrono = false, carpetas_fijas = false;
    intptr_t valores[2] = {0, 0};
    int tipo_dialogo = -1, preseleccionado = -1;
    std::string fichero, carpeta, filtro;
};
int Host(void* c, TOpenFileNameQuorv& p) {
    auto& h = *static_cast<THostDialogo*>(c);
    ++h.llamadas;
    h.sincrono = p.sincrono;
    h.carpetas_fijas = p.carpetas_fijas;
    h.valores[0] = p.valores[0];
    h.valores[1] = p.valores[1];
    h.tipo_dialogo = p.tipo_dialogo;
    h.preseleccionado = p.tipo_seleccionado;
    h.fichero = p.fichero.c_str();
    h.carpeta = p.carpeta_inicial.c_str();
    h.filtro = p.filtro.c_str();
    if (!h.acepta) return 0;
    if (!h.ruta.empty()) p.fichero = h.ruta.c_str();
    if (h.tipo >= 0) p.tipo_seleccionado = h.tipo;
    p.aceptado = true;
    return 1;
}

struct TMensajes {
    int n = 0;
    std::string texto, titulo;
};
int Mensaje(void* c, const char* texto, const char* titulo, int) {
    auto& m = *static_cast<TMensajes*>(c);
    ++m.n;
    m.texto = texto;
    m.titulo = titulo;
    return 1;
}

class DialogoFichero : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Config_Memoria_Vacia();
        Elementos_Inicia();
        Config_EscribeString("Directorios", "Data", Ruta("data").c_str());
    }
    void TearDown() override {
        Set_MessageBox_Engine(nullptr, nullptr);
        Elementos_Libera();
        Config_Memoria_Vacia();
        CarpetaPrueba::TearDown();
    }
};

// Waypoint files, category 4: WPT (code 700) then GPX (code 705), both in the data folder.
constexpr int kBalizas = 4;

TEST_F(DialogoFichero, PreparingPreselectsByCodeOrByTheFilesExtension) {
    struct Caso {
        const char* nombre;
        const char* fichero;
        int tipo_dialogo;
        int codigo;  // -2: none given
        int seleccionado;
        const char* propuesto;
        const char* extension;
    };
    const Caso casos[] = {
        // A save dialog offers the bare name; the type of the extension is preselected, 1-based.
        {"save gpx", "/x/dir/a.gpx", 2, -2, 2, "a", "gpx"},
        {"save-as keeps the folder", "/x/dir/a.gpx", kDialogoGuardarComo, -2, 2, "/x/dir/a", "gpx"},
        {"preferred code", "/x/dir/a.gpx", 2, 700, 1, "a", "gpx"},
        // A code that no offered type has falls back to the extension.
        {"unknown code", "/x/dir/a.gpx", 2, 99999, 2, "a", "gpx"},
        {"extension not offered", "/x/dir/a.kml", 2, -2, 0, "a", "kml"},
        // An open dialog takes the name as it is.
        {"open", "/x/dir/a.gpx", 1, -2, 0, "/x/dir/a.gpx", "WPT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TOpenFileNameQuorv p;
        const int codigo = c.codigo;
        EXPECT_TRUE(p.Prepara(kBalizas, TStringNomFitx(c.fichero), c.tipo_dialogo, "Save", nullptr,
                              c.codigo == -2 ? nullptr : &codigo));
        EXPECT_EQ(p.tipo_seleccionado, c.seleccionado);
        EXPECT_STREQ(p.fichero.c_str(), c.propuesto);
        EXPECT_STREQ(p.extension_defecto.c_str(), c.extension);
        EXPECT_STREQ(p.titulo.c_str(), "Save");
        ASSERT_EQ(p.tipos.Num_Elem(), c.tipo_dialogo == 1 ? 3 : 2);
        // Every offered type's folder; a preselected type's folder is the initial folder.
        std::string carpetas;
        for (int i = 0; i < p.tipos.Num_Elem(); ++i)
            carpetas += std::string(p.tipos[i].carpeta.c_str()) + "|";
        EXPECT_STREQ(p.carpetas_tipos.c_str(), carpetas.c_str());
        if (c.seleccionado > 0) {
            EXPECT_STREQ(p.carpeta_inicial.c_str(), Ruta("data").c_str());
        }
    }
    // A category without types: a save dialog starts in the file's folder, or in the folder given.
    TOpenFileNameQuorv p;
    ASSERT_TRUE(p.Prepara(3, TStringNomFitx("/x/pics/shot.bmp"), 2, "", nullptr, nullptr));
    EXPECT_STREQ(p.fichero.c_str(), "shot");
    EXPECT_STREQ(p.carpeta_inicial.c_str(), "/x/pics");
    TOpenFileNameQuorv q;
    ASSERT_TRUE(q.Prepara(3, TStringNomFitx("shot.bmp"), 1, "", "/given", nullptr));
    EXPECT_STREQ(q.carpeta_inicial.c_str(), "/given");
    TOpenFileNameQuorv r;
    EXPECT_FALSE(r.Prepara(9999, TStringNomFitx("a"), 1, "", nullptr, nullptr));
}

// The open-anything dialog (category 43) starts in the folders of its type; a folder the settings
// name through a path macro, as the shipped defaults name the maps folder, comes as its path.
TEST_F(DialogoFichero, FoldersNamedThroughAMacroComeAsTheirPaths) {
    ASSERT_NE(Crea_Config(), nullptr);
    struct TLibera {
        ~TLibera() { Libera_Config(); }
    } libera;
    Config_EscribeString("Directorios", "Data", Ruta("data").c_str());
    Config_EscribeString("Directorios", "Maps2", "$(QuorvGPS)/maps");
    DString programa("$(QuorvGPS)");
    Config()->Sustituye_Macros(programa);
    ASSERT_NE(programa, DString("$(QuorvGPS)"));
    const std::string mapas = std::string(programa.c_str()) + "/maps";
    Config_EscribeInt("Windows", "Last_Open_Format", 2);
    TOpenFileNameQuorv p;
    ASSERT_TRUE(p.Prepara(43, TStringNomFitx(), 1, "", nullptr, nullptr));
    EXPECT_EQ(std::string(p.carpeta_inicial.c_str()), mapas);
    EXPECT_EQ(std::string(p.carpetas_tipos.c_str()).find("$("), std::string::npos) << p.carpetas_tipos.c_str();
    EXPECT_NE(std::string(p.carpetas_tipos.c_str()).find(Ruta("data") + ";" + mapas + "|"), std::string::npos)
        << p.carpetas_tipos.c_str();
}

TEST_F(DialogoFichero, TheHostAnswersWithinTheCallAndTheChosenTypeCompletesThePath) {
    TCallbacksHost callbacks;
    THostDialogo host;
    callbacks.SetCallbackFileOpen(&Host, &host);
    Config_EscribeBool("Directorios", "never_show_other_folders", true);

    // A chosen path without extension gets the chosen type's first extension and its code.
    host.ruta = Ruta("out/trip");
    host.tipo = 2;
    TStringNomFitx f(Ruta("a.wpt").c_str());
    int codigo = 0;
    EXPECT_TRUE(Dialogo_Fichero_Host(kBalizas, f, kDialogoGuardarComo, "Save", nullptr, &codigo, 7, -9));
    EXPECT_EQ(host.llamadas, 1);
    EXPECT_TRUE(host.sincrono);
    EXPECT_TRUE(host.carpetas_fijas);
    EXPECT_EQ(host.valores[0], 7);
    EXPECT_EQ(host.valores[1], -9);
    EXPECT_EQ(host.tipo_dialogo, kDialogoGuardarComo);
    EXPECT_EQ(host.preseleccionado, 1);
    EXPECT_STREQ(f.nom_total(), Ruta("out/trip.GPX").c_str());
    EXPECT_EQ(codigo, 705);
    // The folder is the category's from now on.
    TOpenFileNameQuorv p;
    p.Prepara(kBalizas, TStringNomFitx(), 1, "", nullptr, nullptr);
    EXPECT_STREQ(p.carpeta_inicial.c_str(), Ruta("out").c_str());

    // A path with an extension keeps it; a name given back as proposed keeps its own spelling.
    host.ruta = Ruta("b.txt");
    EXPECT_TRUE(Dialogo_Fichero_Host(kBalizas, f, kDialogoGuardarComo, "Save", nullptr, &codigo));
    EXPECT_STREQ(f.nom_total(), Ruta("b.txt").c_str());
    host.ruta.clear();
    host.tipo = -1;
    f.Set_nom_total(Ruta("c.wpt").c_str());
    EXPECT_TRUE(Dialogo_Fichero_Host(kBalizas, f, kDialogoGuardarComo, "Save", nullptr, &codigo));
    EXPECT_STREQ(f.nom_total(), Ruta("c.wpt").c_str());
    EXPECT_EQ(codigo, 700);

    // The open-anything category keeps the chosen type for next time.
    host.ruta = Ruta("d.gpx");
    host.tipo = 3;
    f.Set_nom_total("");
    EXPECT_TRUE(Dialogo_Fichero_Host(43, f, 1, "Open"));
    EXPECT_EQ(Config_LeeInt("Windows", "Last_Open_Format", 2), 3);

    // Cancelled: false, the name untouched, no code.
    host.acepta = false;
    f.Set_nom_total("keep.wpt");
    EXPECT_FALSE(Dialogo_Fichero_Host(kBalizas, f, 1, "Open", nullptr, &codigo));
    EXPECT_STREQ(f.nom_total(), "keep.wpt");
    EXPECT_EQ(codigo, -1);

    // Clearing the host's callback, or the host callbacks going, leaves no dialog.
    callbacks.SetCallbackFileOpen(nullptr, nullptr);
    EXPECT_FALSE(Hay_Dialogo_Fichero());
    {
        TCallbacksHost otros;
        otros.SetCallbackFileOpen(&Host, &host);
        EXPECT_TRUE(Hay_Dialogo_Fichero());
    }
    EXPECT_FALSE(Hay_Dialogo_Fichero());
}

TEST_F(DialogoFichero, WithoutAHostCallbackNoDialogShows) {
    TMensajes m;
    Set_MessageBox_Engine(&Mensaje, &m);
    TStringNomFitx f("a.wpt");
    int codigo = 5;
    bool flag = true;
    EXPECT_FALSE(
        Dialogo_Fichero_Host(kBalizas, f, kDialogoGuardarComo, "Save", nullptr, &codigo, 0, 0, &flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(codigo, -1);
    EXPECT_EQ(m.n, 0);
    EXPECT_STREQ(f.nom_total(), "a.wpt");
    // A category the registry does not know says so.
    flag = true;
    EXPECT_FALSE(Dialogo_Fichero_Host(9999, f, 1, "Open", nullptr, nullptr, 0, 0, &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(m.n, 1);
    EXPECT_EQ(m.titulo, "Unknown extension");
}

// A file field's request: the registry's filter and folder for the field's category (3107 a sound,
// 2851 an attachment, any other the open-anything one), no folders per
// type, and the requester's own title, kind and restrict flag kept.
TEST_F(DialogoFichero, AFileFieldsRequestComesFromTheRegistry) {
    TQuorvGPSEngineInterface engine;
    struct Caso {
        int campo;
        const char* patron;
    } const casos[] = {{3107, "*.WAV;*.WMA;*.MP3"}, {2851, "*.JPG;*.PNG;*.BMP"}, {133, "*.*"}};
    for (const Caso& c : casos) {
        TOpenFileNameQuorv r;
        r.tipo_dialogo = 0;
        r.titulo = "Sound";
        r.filtro = "*.*|*.*";
        r.carpetas_tipos = "/somewhere|";
        r.carpetas_fijas = true;
        ASSERT_TRUE(engine.GetOpenDataCampo(c.campo, r)) << c.campo;
        EXPECT_NE(std::string(r.filtro.c_str()).find(c.patron), std::string::npos)
            << c.campo << " " << r.filtro.c_str();
        EXPECT_STREQ(r.carpetas_tipos.c_str(), "") << c.campo;
        EXPECT_FALSE(r.carpeta_inicial.IsEmpty()) << c.campo;
        EXPECT_STREQ(r.titulo.c_str(), "Sound");
        EXPECT_EQ(r.tipo_dialogo, 0);
        EXPECT_TRUE(r.carpetas_fijas);
    }
}

}  // namespace
