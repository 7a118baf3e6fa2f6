// Per-profile settings, recent lists, folder and comma lists, GPS port entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/services/servicios.h"
#include "settings/config/config_puertos.h"
#include "settings/store/config_listas.h"
#include "settings/store/config_recent.h"
#include "settings/store/config_rtng.h"
#include "settings/tests/ajustes_prueba.h"

namespace {

// The texts of the language lines used here, as the language file gives them in English.
class IdiomaListas : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        if (std::string(seccion) == "Comunicaciones" && linea == 25) return DString("%s");
        if (std::string(seccion) == SECCION_DUVIDAZI && linea == 100) return DString("Bluetooth");
        return DString("_???_");
    }
};

class Listas : public AjustesPrueba {
  protected:
    void SetUp() override {
        AjustesPrueba::SetUp();
        Instala_Fixture("gps.ini");
        Instala_Fixture("gps.default");
        store_ = std::make_unique<TConfiguracion>("gps.ini", TConfiguracion::kModoIni);
        store_->Init();
        servicios_ = std::make_unique<TServiciosConfigAjustes>(*store_);
        SetServiciosConfig(servicios_.get());
        SetServiciosIdioma(&idioma_);
    }
    void TearDown() override {
        SetServiciosIdioma(nullptr);
        SetServiciosConfig(nullptr);
        servicios_.reset();
        Set_Uso_Perfiles(nullptr);
        store_.reset();
        AjustesPrueba::TearDown();
    }
    std::string Guardado(const char* seccion, const char* clave) {
        DString v;
        return store_->GetPrivateProfileString2(v, seccion, clave) ? v.c_str() : "<none>";
    }
    std::unique_ptr<TConfiguracion> store_;
    std::unique_ptr<TServiciosConfigAjustes> servicios_;
    IdiomaListas idioma_;
};

TEST_F(Listas, PerProfileSlots) {
    TConfiguracion* c = store_.get();
    TintConfig usa(true, "General", "UseProfiles", c, 1);
    Set_Uso_Perfiles(&usa);
    TintConfig modo(true, "TiempoReal", "OffRoadOnRoadMode", c, 0);
    TintConfigRtngMode vehiculo(modo, "TiempoReal", "Vehicle_Type", c, "0,0,0,0,2,2,2,2");
    TintConfigRtng perfil(vehiculo, modo, "Kinds", "Profile", c, "0", false);
    TintConfigRtng solo_modo(vehiculo, modo, "TiempoReal", "Time_To_Recenter", c, "10", true);
    TintConfigRtng huecos(vehiculo, modo, "Kinds", "Gaps", c, "1,,2", false);
    TfloatConfigRtng crucero(vehiculo, modo, "TiempoReal", "CruiseSpeed", c, "0", false);
    TstringConfigRtng textos(vehiculo, modo, "Kinds", "TextProfile", c, "", false);
    TstringConfigRtng vacio(vehiculo, modo, "Kinds", "NoText", c, "", false);

    EXPECT_EQ(c->Busca("Kinds", "Profile"), &perfil);  // the object, registered before its text
    EXPECT_EQ(vehiculo.GetValor(0), 0);
    EXPECT_EQ(vehiculo.GetValor(1), 2);
    // "5,6,7" reads as 5, 6, 7, then slot 0's value.
    const int esperado[8] = {5, 6, 7, 5, 5, 5, 5, 5};
    for (int r = 0; r < 2; ++r)
        for (int v = 0; v < 4; ++v) EXPECT_EQ(perfil.GetValor(r, v), esperado[4 * r + v]) << r << v;
    EXPECT_EQ(huecos.GetValor(0, 1), 2);  // the empty word is skipped
    EXPECT_EQ(huecos.GetValor(0, 2), 1);
    // Road mode 1 (the fixture's) and vehicle type 2: slot 6; mode-only: slot 4.
    EXPECT_EQ(static_cast<int>(perfil), 5);
    EXPECT_FLOAT_EQ(static_cast<float>(crucero), 22.22f);
    EXPECT_EQ(static_cast<int>(solo_modo), 5);
    EXPECT_STREQ(textos.GetValor(0, 0).c_str(), "x");
    EXPECT_STREQ(textos.GetValor().c_str(), "x");
    EXPECT_STREQ(vacio.GetValor().c_str(), "");
    DString t;
    crucero.GetValorStr(t);
    EXPECT_STREQ(t.c_str(), "22.2");

    // Assigning the held value writes nothing; another value writes all eight with the separator.
    perfil = 5;
    EXPECT_EQ(Guardado("Kinds", "Profile"), "5,6,7");
    perfil = 9;
    EXPECT_EQ(Guardado("Kinds", "Profile"), "5,6,7,5,5,5,9,5,");
    textos = "z";
    EXPECT_EQ(Guardado("Kinds", "TextProfile"), "x|y|x|x|x|x|z|x|");
    vacio = "";
    EXPECT_EQ(Guardado("Kinds", "NoText"), "<none>");

    // Profiles off: slot 6 everywhere, the vehicle type too.
    usa = 0;
    modo = 0;
    EXPECT_EQ(static_cast<int>(perfil), 9);
    EXPECT_EQ(vehiculo.GetValor(), 2);
    EXPECT_EQ(static_cast<int>(solo_modo), 5);
    usa = 1;
    EXPECT_EQ(static_cast<int>(perfil), 5);

    // A reset writes the default list and parses it again.
    perfil.ResetValor();
    EXPECT_EQ(Guardado("Kinds", "Profile"), "0");
    EXPECT_EQ(perfil.GetValor(1, 3), 0);
}

TEST_F(Listas, RecentLists) {
    TConfiguracion* c = store_.get();
    TConfigRecent nada(true, "Nothing", c, nullptr, 'N');
    EXPECT_EQ(nada.Numero(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(nada.ItemVisible(i));
    TConfigRecent datums(true, "Recent_Datums", c, "WGS 84", 'D');
    EXPECT_STREQ(datums[0].c_str(), "WGS 84");
    EXPECT_STREQ(datums[1].c_str(), "ED50");
    TConfigRecent sin_datums(true, "Datums2", c, "WGS 84", 'D');
    EXPECT_STREQ(sin_datums[0].c_str(), "WGS 84");
    EXPECT_FALSE(sin_datums.ItemVisible(1));

    // The fixture's marked list holds an entry with a comma.
    TConfigRecentArchivos archivos(c);
    EXPECT_STREQ(archivos.Recent[0].c_str(), "a,b");
    EXPECT_STREQ(archivos.Recent[1].c_str(), "c.trk");
    int cambios = 0;
    archivos.Recent.cambio = [](void* ctx, TConfigRecent*) { ++*static_cast<int*>(ctx); };
    archivos.Recent.contexto = &cambios;
    archivos.Nuevo_Archivo("C.TRK");  // another case: moved to the head, no duplicate
    EXPECT_STREQ(archivos.Recent[0].c_str(), "c.trk");
    EXPECT_STREQ(archivos.Recent[1].c_str(), "a,b");
    EXPECT_FALSE(archivos.Recent.ItemVisible(2));
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(Guardado("Files", "Recent"), "~lst~c.trk,a\\,b,,,,,,,,");
    EXPECT_STREQ(archivos.Last_Track.cc_str(), "C.TRK");
    archivos.Nuevo_Archivo("/x/notes.TXT");  // never listed
    archivos.Nuevo_Archivo("/x/noext");
    archivos.Nuevo_Archivo((dir_ + "/tmp/t.gpx").c_str());  // inside the temporary folder
    EXPECT_FALSE(archivos.Recent.ItemVisible(2));
    archivos.Nuevo_Archivo("/x/m.MAP");
    EXPECT_STREQ(archivos.Last_Maps.cc_str(), "/x/m.MAP");
    archivos.Recent.Saca_Archivo("A,B");
    EXPECT_EQ(Guardado("Files", "Recent"), "/x/m.MAP,c.trk,,,,,,,,");  // no comma left: plain again

    // Eleven names: the oldest goes.
    for (int i = 0; i < 11; ++i) {
        DString n("f");
        n << i << ".gpx";
        nada.Nuevo_Archivo(n);
    }
    EXPECT_STREQ(nada[0].c_str(), "f10.gpx");
    EXPECT_STREQ(nada[9].c_str(), "f1.gpx");
    EXPECT_EQ(Guardado("Files", "Nothing"),
              "f10.gpx,f9.gpx,f8.gpx,f7.gpx,f6.gpx,f5.gpx,f4.gpx,f3.gpx,f2.gpx,f1.gpx");
    nada.Clear();
    EXPECT_EQ(Guardado("Files", "Nothing"), ",,,,,,,,,");
    TConfigRecent otra_vez(true, "Nothing", c, nullptr, 'N');
    EXPECT_FALSE(otra_vez.ItemVisible(0));
    otra_vez.Nuevo_Archivo("g.gpx");
    EXPECT_EQ(Guardado("Files", "Nothing"), "g.gpx,,,,,,,,,");

    // Entries that the plain form would split or mark are escaped; unmarked texts read as before.
    DString e[3] = {DString("~lst~odd"), DString("back\\slash"), DString("")};
    EXPECT_STREQ(TVecConfig<DString>::Texto_Lista(e, 3).c_str(), "~lst~~lst~odd,back\\\\slash,");
    DString l[3];
    TVecConfig<DString>::Lee_Texto_Lista("~lst~~lst~odd,back\\\\slash,", l, 3);
    EXPECT_STREQ(l[0].c_str(), "~lst~odd");
    EXPECT_STREQ(l[1].c_str(), "back\\slash");
    TVecConfig<DString>::Lee_Texto_Lista("a\\b,c", l, 3);
    EXPECT_STREQ(l[0].c_str(), "a\\b");
    EXPECT_STREQ(l[1].c_str(), "c");
}

TEST_F(Listas, FolderAndCommaLists) {
    TConfiguracion* c = store_.get();
    c->WritePrivateProfileString2("Directorios", "Odd", " \\A ; \\B ;;");
    TConfigDirectorios d(c, "Odd", "");
    d.Lee_Lista(false);
    ASSERT_EQ(d.Num_Carpetas(), 2);
    EXPECT_STREQ(d.Carpeta(0).c_str(), "\\A");
    EXPECT_STREQ(d.Carpeta(1).c_str(), "\\B");
    d.Anyade("");
    d.Guarda_Lista();
    EXPECT_EQ(Guardado("Directorios", "Odd"), "\\A;\\B");
    TVecStringConfig poi(true, "TiempoReal", "DistToNext_Poi_Types", c, 5, "");
    poi.Lee_Lista();
    ASSERT_EQ(poi.Num_Elem(), 2);
    EXPECT_STREQ(poi.Elemento(1).c_str(), "food");
    // More texts than room: the list keeps what fits.
    c->WritePrivateProfileString2("TiempoReal", "Many", "a,b,,c,d,e,f,g");
    TVecStringConfig muchos(true, "TiempoReal", "Many", c, 5, "");
    muchos.Lee_Lista();
    EXPECT_EQ(muchos.Num_Elem(), 5);
    EXPECT_STREQ(muchos.Elemento(4).c_str(), "e");
    // The default is not split.
    TVecStringConfig defecto(true, "TiempoReal", "NoList", c, 5, "x,y");
    defecto.Lee_Lista();
    EXPECT_EQ(defecto.Num_Elem(), 0);
}

TEST_F(Listas, PortEntries) {
    TConfiguracion* c = store_.get();
    TConfigPuertos p(c);
    p.Lee();
    ASSERT_EQ(p.Num_Entradas(), 2);
    const TConfigPuerto& a = p.Puerto(0);
    EXPECT_EQ(a.puerto, 2);
    EXPECT_EQ(a.baudios, 4800);
    EXPECT_STREQ(a.nombre_protocolo.c_str(), "NMEA");
    EXPECT_STREQ(a.Texto_Guardado().c_str(), "1,2,0,4800,-2,-2,0,0.0,NMEA,1");
    const TConfigPuerto& b = p.Puerto(1);
    EXPECT_EQ(b.puerto, -103);
    EXPECT_EQ(b.protocolo, 0);  // a named protocol wins over the index
    EXPECT_EQ(b.datum, 3);
    EXPECT_FALSE(b.altura_elipsoidal);
    EXPECT_EQ(b.extra, -1);
    EXPECT_DOUBLE_EQ(b.reservado_num, 0.5);
    DString desc;
    b.Descripcion(desc);
    EXPECT_STREQ(desc.c_str(), "SiRF Internet");
    // A port named by a language text; a language text holding conversions of its own.
    TConfigPuerto bt(c);
    bt.puerto = kPuertoTextoIdioma;
    bt.Descripcion(desc);
    EXPECT_STREQ(desc.c_str(), "NMEA Bluetooth");

    // Saving what was read changes nothing.
    p.Guarda();
    EXPECT_EQ(Guardado("Com", "config1"), "1,-103,0,-1,-2,-2,3,0.5,SiRF,0");
    // An eleventh word is read, never written.
    c->WritePrivateProfileString2("Com", "config1", "1,-103,0,-1,-2,-2,3,0.5,SiRF,0,9");
    TConfigPuerto once(c);
    ASSERT_TRUE(once.Lee(1));
    EXPECT_EQ(once.extra, 9);
    once.Guarda(1);
    EXPECT_EQ(Guardado("Com", "config1"), "1,-103,0,-1,-2,-2,3,0.5,SiRF,0");

    // A fresh store: one default entry, COM1, NMEA at the protocol's own speed.
    TConfiguracion vacia("vacia.ini", TConfiguracion::kModoIni);
    vacia.Init();
    TConfigPuertos q(&vacia);
    q.Lee();
    ASSERT_EQ(q.Num_Entradas(), 1);
    EXPECT_EQ(q.Puerto(0).puerto, 0);
    EXPECT_EQ(q.Puerto(0).baudios, -1);
    EXPECT_TRUE(q.Puerto(0).altura_elipsoidal);
    // An empty protocol name is dropped with the empty word: the entry keeps NMEA.
    vacia.WritePrivateProfileString2("Com", "total_puertos", "7");
    vacia.WritePrivateProfileString2("Com", "config0", "1,5,3,9600,-2,-2,0,0.0,,0");
    vacia.WritePrivateProfileString2("Com", "config1", "1,2");
    vacia.WritePrivateProfileString2("Com", "config2", "1,4,0,4800,-2,-2,0,0.0,NMEA,1");
    TConfigPuertos r(&vacia);
    r.Lee();
    DString v;
    vacia.GetPrivateProfileString2(v, "Com", "total_puertos");
    EXPECT_STREQ(v.c_str(), "4");
    EXPECT_EQ(r.Puerto(0).protocolo, 3);
    EXPECT_STREQ(r.Puerto(0).nombre_protocolo.c_str(), "NMEA");
    EXPECT_TRUE(r.Puerto(0).altura_elipsoidal);
    EXPECT_EQ(r.Puerto(2).puerto, 4);
    TConfigPuerto com3(&vacia);
    com3.puerto = 2;
    com3.baudios = 4800;
    r.Inserta(com3, 1);
    vacia.GetPrivateProfileString2(v, "Com", "config1");
    EXPECT_STREQ(v.c_str(), "1,2,0,4800,-2,-2,0,0.0,NMEA,1");
    vacia.GetPrivateProfileString2(v, "Com", "total_puertos");
    EXPECT_STREQ(v.c_str(), "4");

    // Descriptions: the protocol list's name when the entry names none.
    Set_Nombre_Protocolo([](int i) { return DString(i == 3 ? "Garmin" : "?"); });
    TConfigPuerto d(&vacia);
    d.nombre_protocolo = "";
    d.protocolo = 3;
    d.puerto = -102;
    d.Descripcion(desc);
    EXPECT_STREQ(desc.c_str(), "Garmin USB");
    d.puerto = 0;
    d.Descripcion(desc);
    EXPECT_STREQ(desc.c_str(), "Garmin COM1");
    Set_Nombre_Protocolo(nullptr);
}

}  // namespace
