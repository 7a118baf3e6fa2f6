// The names of the tracks the system makes: the language pattern of downloaded tracks (a hostile
// pattern and a hostile receiver name handled safely), the numbered names of automatic logs with
// case-blind existence, continuing the previous log and the one-shot new file after an unload.
#include <string>

#include "tracks/tests/prueba_tracks.h"

namespace {

class TIdiomaNombres : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        if (std::string(seccion) == "Vuelos" && linea == 34) return DString(linea34.c_str());
        DString t(seccion);
        t << " " << linea;
        return t;
    }
    std::string linea34 = "Track %d %s %s";
};

class NombresTrack : public TracksPrueba {
  protected:
    void SetUp() override {
        TracksPrueba::SetUp();
        SetServiciosIdioma(&nombres_);
    }
    static TTempsLocal Local(int h, int m) { return TTempsLocal(TTemps(2024, 5, 1, h, m, 0)); }
    // A track file whose last point is at the given local time of 1 May 2024.
    void Log(const std::string& fichero, int h, int m) {
        TVolGPS v;
        const double fin = TTemps(2024, 5, 1, h, m, 0).Segundos1970() + ::Get_Diferencia_Horaria().segundos;
        Llena(v, {Punto(41.5, 2.1, 100, fin - 60), Punto(41.51, 2.1, 100, fin)});
        DString error;
        ASSERT_TRUE(v.GravateComo(TStringNomFitx(Ruta(fichero).c_str()), error, nullptr, nullptr)) << error.c_str();
    }
    TIdiomaNombres nombres_;
};

TEST_F(NombresTrack, DownloadedTrackNames) {
    struct {
        const char* linea34;
        const char* receptor;
        int formato;
        const char* igc;
        std::string esperado;
    } casos[] = {
        {"Track %d %s %s", "ACTIVE LOG", 1, "", "Track N 10:00:00 01-05-2024.TRK"},
        {"Track %d %s %s", "Bike ride", 1, "", "Bike ride.TRK"},
        {"Track %d %s %s", "ACTIVE LOG", 2, "", "Track N 10:00:00 01-05-2024.IGC"},
        {"Track %d %s %s", "ACTIVE LOG", 1, "AXXX", "Track N 10:00:00 01-05-2024.IGC"},
        {"%03d of %s on %s %%", "ACTIVE LOG", 3, "", "N of 10:00:00 on 01-05-2024 %"},
        // A pattern that is no number and two texts falls back to the system's own.
        {"%s%s%s%n", "ACTIVE LOG", 1, "", "Track N 10:00:00 01-05-2024.TRK"},
        {"%d %d %s", "ACTIVE LOG", 1, "", "Track N 10:00:00 01-05-2024.TRK"},
        // A receiver name never leaves the folder.
        {"Track %d %s %s", "../x", 1, "", "x.TRK"},
        {"Track %d %s %s", "/..", 1, "", "track.TRK"},
    };
    for (const auto& c : casos) {
        nombres_.linea34 = c.linea34;
        Config_EscribeInt("Tracks", "DefaultTrackFormat", c.formato);
        TVolGPS v;
        const double t = TTemps(2024, 5, 1, 10, 0, 0).Segundos1970() + ::Get_Diferencia_Horaria().segundos;
        Llena(v, {Punto(41.5, 2.1, 100, t), Punto(41.51, 2.1, 100, t + 60)});
        v.Nombre_Receptor = c.receptor;
        v.Texto_IGC = c.igc;
        v.nombre.Set_Path_y_Fitx(Ruta("carpeta").c_str(), "");
        v.Genera_Nombre_Fichero(1);
        std::string nombre = v.nombre.nom_fitx_ext();
        // The running counter belongs to the program: its value is not the case's to know.
        const size_t p = nombre.find_first_of("0123456789");
        if (nombre.rfind("Track ", 0) == 0 || c.linea34[0] == '%') {
            const size_t fin = nombre.find(' ', p);
            if (p != std::string::npos && fin != std::string::npos) nombre.replace(p, fin - p, "N");
        }
        EXPECT_EQ(nombre, c.esperado) << c.linea34 << " / " << c.receptor;
        EXPECT_EQ(std::string(v.nombre.Obten_Carpeta().nom_total()).find(Ruta("carpeta")), 0u) << c.receptor;
        EXPECT_TRUE(v.Flag(bNuevo));
    }
}

TEST_F(NombresTrack, AutomaticLogNumbersAndContinuation) {
    const TStringNomFitx carpeta(Ruta("").c_str());
    Log("2024-05-01-01.trk", 9, 0);
    Log("2024-05-01-02.TRK", 11, 40);
    TStringNomFitx f;
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-03.TRK");

    Config_EscribeString("Tracks", "AppendPreviousTrackTime", "3600");
    EXPECT_FALSE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-02.TRK");
    // Twenty minutes past the hour the previous log is too old.
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 50), ""));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-03.TRK");

    // After an unload the next log starts a new file once.
    Config_EscribeString("Tracks", "AppendPreviousTrackTime", "-3600");
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));
    EXPECT_EQ(Config_LeeDouble("Tracks", "AppendPreviousTrackTime", 0), 3600);
    EXPECT_FALSE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));

    // With the suffix of the language style.
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(23, 0), "bike"));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-01_bike.TRK");
}

TEST_F(NombresTrack, PastNinetyEightNoLogIsOverwritten) {
    char b[64];
    for (int n = 1; n <= 98; ++n) {
        std::snprintf(b, sizeof b, "2024-05-01-%02d.TRK", n);
        Escribe(Ruta(b), "x");
    }
    const TStringNomFitx carpeta(Ruta("").c_str());
    TStringNomFitx f;
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-99.TRK");
    Escribe(Ruta("2024-05-01-99.trk"), "x");
    EXPECT_TRUE(TVolGPS::Nombre_Active_Log(f, carpeta, Local(12, 0), ""));
    EXPECT_STREQ(f.nom_fitx_ext(), "2024-05-01-100.TRK");

    TVolGPS nueva;
    Config_EscribeString("Directorios", "Data", Ruta("").c_str());
    Escribe(Ruta("NewTrackEditing0.trk"), "x");
    TVolGPS::Nueva_Para_Editar(nueva);
    const std::string n = nueva.nombre.nom_fitx_ext();
    EXPECT_EQ(n.rfind("NewTrackEditing", 0), 0u);
    EXPECT_NE(n, "NewTrackEditing0.trk");
    EXPECT_TRUE(nueva.Flag(bNuevo));
}

}  // namespace
