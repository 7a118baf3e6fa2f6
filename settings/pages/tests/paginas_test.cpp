// The settings pages: the tree of "options.cxml", the conditions and visibility, levels, sections,
// the option kinds reading and writing the settings through a recording viewer, and the shipped
// options file.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "elements/campos/val_campo.h"
#include "elements/model/servicios_elementos.h"
#include "settings/config/config.h"
#include "settings/fields/campos_xml.h"
#include "settings/pages/config_manager.h"
#include "settings/pages/paginas_inicio.h"
#include "settings/pages/servicios_paginas.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// The viewer stand-in: records what it is asked to store and to run, and stores it as the engine's
// viewer does.
class VisorPrueba : public IVisorAjustes {
  public:
    // Records before storing, so an attempt shows up even if the configuration refuses it. The
    // qualified call runs the default viewer's code; a plain call would recurse into this
    // override.
    bool Set_Config_Str(const char* s, const char* k, const char* t) override {
        escritos.push_back(std::string(s) + "/" + k + "=" + t);
        return IVisorAjustes::Set_Config_Str(s, k, t);
    }
    void Ejecuta_Comanda(int c) override { comandas.push_back(c); }
    bool Valor_Campo(TEnumCampo campo, TValCampo& v) override {
        // Field 98 alone gets a distinctive value, and every field is reported as known.
        v.valor = campo == 98 ? -3 : 0;
        return true;
    }
    std::vector<std::string> escritos;
    std::vector<int> comandas;
};

// Leaves the category methods at their defaults, which give no entries; the check on "Activity"
// depends on that.
class TracksPrueba : public IServiciosTracksAjustes {
  public:
    bool Nombre_IGC_Muestra(DString& n) override {
        n = "2002-03-23-XABC-01.IGC";
        return true;
    }
    void Lista_Colorear(std::vector<TEntradaLista>& l) override { l.push_back({-1, "None"}), l.push_back({6, "Speed"}); }
};

class PuertosPrueba : public IServiciosPuertosAjustes {
  public:
    void Protocolos(std::vector<TProtocoloAjustes>& l) override {
        l.push_back({"NMEA", true, {4800, 9600}, 4800});
        // Marked as not available, so the protocol option has something to leave out of its list.
        l.push_back({"Hidden", false, {}, 0});
    }
    void Puertos_Serie(std::vector<TEntradaLista>& l) override { l.push_back({3, "USB serial"}); }
};

class Paginas : public VocabularioPrueba {
  protected:
    void SetUp() override {
        VocabularioPrueba::SetUp();
        Set_Servicios_Tracks_Ajustes(&tracks_);
        Set_Servicios_Puertos_Ajustes(&puertos_);
    }
    void TearDown() override {
        // The service pointers are global and do not own their objects, so they are cleared before
        // this fixture's members are destroyed.
        Set_Servicios_Tracks_Ajustes(nullptr);
        Set_Servicios_Puertos_Ajustes(nullptr);
        VocabularioPrueba::TearDown();
    }
    std::unique_ptr<TConfigManagerMain> Carga(const std::string& fichero) {
        // The pages look for the file under the name of their element, so any test file is copied
        // to "options.cxml" first. Overwriting lets one test load several files in turn.
        std::filesystem::copy_file(fichero, Ruta("options.cxml"), std::filesystem::copy_options::overwrite_existing);
        auto m = std::make_unique<TConfigManagerMain>(nullptr, &visor_);
        DString e;
        // A failed load is reported but the tree is still returned, so the checks that follow run
        // on whatever was read.
        EXPECT_TRUE(m->Lee_Fichero(e)) << e.c_str();
        return m;
    }
    // The labels of the options and pages now showing, in display order. The page is asked afresh
    // on each call, so a changed setting affects the next call without loading the file again.
    static std::vector<std::string> Etiquetas(TConfigManager& p) {
        TCampos c;
        p.Obten_Campos_Props(c);
        std::vector<std::string> r;
        for (int i = 0; i < c.Numero(); ++i) {
            DString n;
            Nombre_Campo(c[i].id, n);
            r.push_back(n.c_str());
        }
        return r;
    }
    // Field numbers are handed out when options register, so tests look them up by label instead
    // of fixing them. The first match wins, and -1 means that no visible entry has that label.
    static int Campo_De(TConfigManager& p, const std::string& etiqueta) {
        TCampos c;
        p.Obten_Campos_Props(c);
        for (int i = 0; i < c.Numero(); ++i) {
            DString n;
            Nombre_Campo(c[i].id, n);
            if (etiqueta == n.c_str()) return c[i].id;
        }
        return -1;
    }
    static std::string Texto(TConfigManager& p, int campo, double* numero = nullptr) {
        TValCampo v;
        TParamsRetValCampo par;
        EXPECT_TRUE(p.Retorna_Val_Campo_Global2(campo, v, par)) << campo;
        if (numero) *numero = v.valor;
        return v.texto.c_str();
    }
    // Edits through the page, as the property sheet would, and returns whether the edit was
    // accepted; the error text is dropped.
    bool Pon(TConfigManager& p, int campo, double numero, const char* texto = "") {
        TValCampo v(numero, texto, nullptr);
        DString e;
        return p.Modifica_Campo_Global2(campo, v, e);
    }
    VisorPrueba visor_;
    TracksPrueba tracks_;
    PuertosPrueba puertos_;
};

TEST_F(Paginas, TreeConditionsVisibilityAndLevels) {
    Idioma();
    auto m = Carga(std::string(QUORV_TEST_DATA) + "/options.cxml");
    DString n;
    m->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "G300");
    EXPECT_EQ(m->TieneHijos(), 3);  // the prototype page is skipped
    EXPECT_FALSE(m->PropsGotoParentOk());
    // Options and pages interleaved as in the file; conditions and visibility applied.
    EXPECT_EQ(Etiquetas(*m), (std::vector<std::string>{"Colour", "Units", "Level", "Product", "Far", "Ports",
                                                        "Folders"}));
    Config()->Advanced_Level = 1;
    EXPECT_EQ(Etiquetas(*m).size(), 10u);  // "Text" (its i3 is now 1) and "Expert"
    Config()->Advanced_Level = 0;
    // The level is back at 0, so this setting alone accounts for "Either" appearing between
    // "Product" and "Far" in the same loaded page.
    Config_EscribeString("Mapa", "DefaultCountry", "abc");
    EXPECT_EQ(Etiquetas(*m), (std::vector<std::string>{"Colour", "Units", "Level", "Product", "Either", "Far",
                                                        "Ports", "Folders"}));
    const int nivel = Campo_De(*m, "Level");
    // Campo_De gives -1 for a missing label, which must not go on to index the field list below.
    ASSERT_GT(nivel, 0);
    TCampos c;
    m->Obten_Campos_Props(c);
    EXPECT_STREQ(c[c.Busca(nivel)].disposicion.c_str(), "0,0,10,10");
    // Choices: empty text and failing conditions dropped; unit-bound choices by the user's unit.
    VectorP<TValCampo> l;
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, nivel, l));
    std::vector<std::string> textos;
    for (int i = 0; i < l.Num_Elem(); ++i) textos.push_back(l.Elem(i)->texto.c_str());
    EXPECT_EQ(textos, (std::vector<std::string>{"G301", "Advanced", "Kilometres only"}));
    EXPECT_EQ(Texto(*m, nivel), "G301");

    // Pages: a field opens the page, a section found by id shows as a root.
    TConfigManager* unidades = m->Pagina(0);
    // A page sits in its parent's list as a field of its own, and asking for that field's element
    // must give the very same page object, not a copy.
    EXPECT_EQ(m->Retorna_Val_Campo_Elemento(unidades->Campo_Pagina()), unidades);
    EXPECT_TRUE(unidades->PropsGotoParentOk());
    EXPECT_TRUE(m->Busca_Elemento_GPS(*unidades->Pagina(0)));
    EXPECT_EQ(m->Busca_Seccion("nowhere"), nullptr);
    // Finding a section by id also changes it: it ends up with no parent, so the sheet offers no
    // way up, whereas the page reached through Pagina(0) does.
    TConfigManager* profundo = m->Busca_Seccion("deep");
    ASSERT_NE(profundo, nullptr);
    EXPECT_EQ(profundo->GetPadre(), nullptr);
    EXPECT_FALSE(profundo->PropsGotoParentOk());
    // The snapshot the viewer compares on closing.
    Config()->voice = 3;
    // The snapshot is filled only by this call, so the voice must be set before it.
    m->Toma_Instantanea();
    EXPECT_EQ(m->instantanea.voz, 3);
    EXPECT_EQ(m->instantanea.nivel_avanzado, 0);
    // A field no option owns.
    EXPECT_TRUE(m->Campo_Global_Editable(5));
    EXPECT_FALSE(m->PropiedadDeleteable(5));
    TValCampo v;
    TParamsRetValCampo p;
    EXPECT_FALSE(m->Retorna_Val_Campo_Global2(5, v, p));
    // -1 stands for no command.
    EXPECT_EQ(m->GetComandaCampo(5, n), -1);
}

// Follows edits from the page to the option, the viewer, the configuration and finally the file,
// checking the exact text written.
TEST_F(Paginas, SettingOptionsWriteTheSettingsText) {
    Idioma();
    auto m = Carga(std::string(QUORV_TEST_DATA) + "/options.cxml");
    // A colour option.
    Config_EscribeString("Colores", "Rutas", "0x000000FF");
    const int color = Campo_De(*m, "Colour");
    TValCampo leido;
    // Asks the option itself rather than the page. The stored 0x000000FF comes back as the number
    // 255 with no text.
    ASSERT_TRUE(m->Busca_Campo(color)->Retorna_Valor(leido, false));
    EXPECT_STREQ(leido.texto.c_str(), "");
    EXPECT_EQ(leido.valor, 255);
    // 65280 is FF00 in hexadecimal and is stored padded to eight digits, as 0x0000FF00.
    EXPECT_TRUE(Pon(*m, color, 65280));
    // A distance in the user's unit.
    TConfigManager& u = *m->Pagina(0);
    const int anillo = Campo_De(u, "Ring");
    // Typed in the user's unit and stored multiplied by 1000: 2 becomes 2000.0000000. This edit
    // comes before the unit choice below, which would otherwise change how the 2 is read.
    EXPECT_TRUE(Pon(u, anillo, 2));
    // The unit choice.
    TCampos c;
    u.Obten_Campos_Props(c);
    const int unidad = c[0].id;
    VectorP<TValCampo> l;
    ASSERT_TRUE(u.Get_Lista_Campo(nullptr, unidad, l));
    std::vector<std::string> unidades;
    for (int i = 0; i < l.Num_Elem(); ++i) unidades.push_back(l.Elem(i)->texto.c_str());
    EXPECT_EQ(unidades, (std::vector<std::string>{"km", "Mi", "nm", "m", "ft"}));
    // The number is the position in the list just checked, counted from 0: km is 0 and ft is 4.
    EXPECT_TRUE(Pon(u, unidad, 4, "ft"));
    DString t;
    Config()->GetValorStr("Units", "Unidad_Distancia", t);
    EXPECT_STREQ(t.c_str(), "4");
    // Only two entries for three edits: the unit choice reaches the configuration without passing
    // through the viewer's Set_Config_Str.
    EXPECT_EQ(visor_.escritos, (std::vector<std::string>{"Colores/Rutas=0x0000FF00", "Units/Unidad_Anillo=2000.0000000"}));
    // The file is looked at only after Flush, which writes out what the edits changed in memory.
    Config()->Flush();
    EXPECT_NE(Contenido(Ruta("gps.ini")).find("Rutas=0x0000FF00"), std::string::npos);
}

TEST_F(Paginas, EngineValueOptions) {
    Idioma();
    auto m = Carga(std::string(QUORV_TEST_DATA) + "/options.cxml");
    TConfigManager& puertos = *m->Pagina(1);
    const int puerto = Campo_De(puertos, "Port"), protocolo = Campo_De(puertos, "Protocol"),
              velocidad = Campo_De(puertos, "Speed");
    VectorP<TValCampo> l;
    ASSERT_TRUE(puertos.Get_Lista_Campo(nullptr, protocolo, l));
    EXPECT_EQ(l.Num_Elem(), 1);
    // The protocol is chosen before the speed is read, because the speed depends on it: with none
    // chosen yet, 4800 comes from the default speed of NMEA.
    EXPECT_TRUE(Pon(puertos, protocolo, 0, "NMEA"));
    EXPECT_TRUE(Pon(puertos, puerto, 3));
    // The option holds the port's number, 3, and gets the text to show from the list of serial
    // ports.
    EXPECT_EQ(Texto(puertos, puerto), "USB serial");
    EXPECT_EQ(Texto(puertos, velocidad), "4800");
    EXPECT_TRUE(Pon(puertos, velocidad, 9600));
    EXPECT_EQ(Texto(puertos, velocidad), "9600");
    Config()->Flush();
    EXPECT_NE(Contenido(Ruta("gps.ini")).find("NMEA"), std::string::npos);

    TConfigManager& f = *m->Pagina(2);
    // Folder entries appear one by one as the one before is filled.
    Config_EscribeString("Directorios", "Data", "");
    // The folder list is kept apart from the setting's text, so it is read again after the text is
    // cleared; without this the page could still show the earlier folders.
    Config()->Data.Lee_Lista(true);
    EXPECT_EQ(Etiquetas(f)[0], "Data");
    EXPECT_NE(Etiquetas(f)[1], "Data 2");
    EXPECT_TRUE(Pon(f, Campo_De(f, "Data"), 0, "/srv/data"));
    // Filling "Data" is enough for the next entry to appear on the same page.
    EXPECT_EQ(Etiquetas(f)[1], "Data 2");
    EXPECT_TRUE(Pon(f, Campo_De(f, "Data 2"), 0, "/srv/more"));
    EXPECT_TRUE(f.PropiedadDeleteable(Campo_De(f, "Data 2")));
    DString t;
    Config()->GetValorStr("Directorios", "Data", t);
    // All the folder entries share one setting, joined by semicolons in page order.
    EXPECT_STREQ(t.c_str(), "/srv/data;/srv/more");

    // The language filter: -2 reads as the current language and is stored so.
    Config()->num_idioma = 0;
    const int filtro = Campo_De(f, "Track language");
    // Reading the option is what settles the value, so the setting is checked only afterwards.
    // With num_idioma at 0 both the text and the stored number become those of language 0.
    EXPECT_EQ(Texto(f, filtro), "English");
    EXPECT_EQ(static_cast<int>(Config()->Filtro_Categoria_Idioma), 0);
    EXPECT_TRUE(Pon(f, filtro, -1));
    EXPECT_EQ(Texto(f, filtro), "I253");
    // Voices shows its text and ignores edits; the engine value and the flight log are read-only.
    EXPECT_EQ(Texto(f, Campo_De(f, "Voices")), "Voces!!!");
    EXPECT_FALSE(Pon(f, Campo_De(f, "Voices"), 1));
    EXPECT_EQ(Texto(f, 98), "E245");
    EXPECT_FALSE(f.Campo_Global_Editable(98));
    EXPECT_EQ(Texto(f, Campo_De(f, "Flight log")), "2002-03-23-XABC-01.IGC");
    // Colouring runs command 711 after storing.
    EXPECT_TRUE(Pon(f, Campo_De(f, "Colouring"), 6));
    EXPECT_EQ(Texto(f, Campo_De(f, "Colouring")), "Speed");
    // The whole list is compared, so this also shows that none of the earlier edits ran a command
    // and that this one ran it once.
    EXPECT_EQ(visor_.comandas, std::vector<int>{711});
    // Categories come from the tracks: by default none but the "all" entry.
    VectorP<TValCampo> cat;
    ASSERT_TRUE(f.Get_Lista_Campo(nullptr, Campo_De(f, "Activity"), cat));
    EXPECT_EQ(cat.Num_Elem(), 1);
    // An enciphered setting is masked; an edit goes through the setting, not through the viewer.
    const int clave = Campo_De(f, "Password");
    EXPECT_EQ(Texto(f, clave), "");
    // Forgets the edits recorded so far; otherwise the emptiness check below would fail because of
    // them.
    visor_.escritos.clear();
    EXPECT_TRUE(Pon(f, clave, 0, "s3cret"));
    EXPECT_EQ(Texto(f, clave), "********");
    EXPECT_TRUE(visor_.escritos.empty());
    Config()->Flush();
    // The plain text must not be in the file, while the setting in memory, checked next, still
    // gives it back.
    EXPECT_EQ(Contenido(Ruta("gps.ini")).find("s3cret"), std::string::npos);
    EXPECT_STREQ(Config()->DropBoxPass.c_str(), "s3cret");
}

// A bare "i" term asks whether the option's number is not 0; a comparison truncates it first.
TEST_F(Paginas, VisibilityReadsTheNumberOfTheOptionNamed) {
    Idioma();
    // Each case stores a text for "Size", which i1 names, and says whether "Shown" appears. With
    // 0.5, i1 holds because the number is not 0, and i1==0 holds too because it is truncated to 0;
    // -0.5 therefore satisfies both terms joined by &. The number 4294967297 is 2 to the 32nd plus
    // 1: cut to 32 bits it would name option 1, whose 0 would hide "Shown", so being visible
    // proves that it is not cut.
    const struct {
        const char* guardado;
        const char* expresion;
        bool visible;
    } casos[] = {
        {"0.5", "i1", true},     {"0", "i1", false},      {"0.5", "i1==0", true},
        {"0.5", "i1!=0", false}, {"2.9", "i1==2", true},  {"-0.5", "i1&i1==0", true},
        // A number past every option names none, however many digits it has: the term does not count.
        {"0", "i4294967297", true}, {"0", "i99999999999999999999==0", true},
    };
    for (const auto& c : casos) {
        Escribe(Ruta("visible.cxml"), std::string("<TConfigManager name=\"P\"><Property name=\"Size\" type=\"2\" "
                                                  "c1=\"TiempoReal\" c2=\"Cursor_Size\"/><Property name=\"Shown\" "
                                                  "type=\"1\" c1=\"TiempoReal\" c2=\"Track_Reduction\" visible=\"") +
                                          c.expresion + "\"/></TConfigManager>");
        // Sets the value that "Size" reads, before the labels are asked for, since that is when
        // the expression is worked out.
        Config()->SetValorStr("TiempoReal", "Cursor_Size", c.guardado);
        auto m = Carga(Ruta("visible.cxml"));
        const std::vector<std::string> e = Etiquetas(*m);
        // The size is tested first, so e[1] is not touched when "Shown" is hidden.
        EXPECT_EQ(e.size() == 2 && e[1] == "Shown", c.visible) << c.guardado << " " << c.expresion;
    }
}

// Signs are removed first, then the length is brought to between three and four letters: "ab" is
// filled up to "abY", an empty name becomes "YYY" and "abcdef" is cut to "abcd". The accented case
// shows that letters are counted, not bytes: "ñóéx" takes seven bytes in UTF-8 and is kept whole.
TEST_F(Paginas, FlightLogNameCleaning) {
    const std::pair<const char*, const char*> casos[] = {
        {"xYYY", "xYYY"}, {"a-b_c", "abc"}, {"ab", "abY"}, {"", "YYY"}, {"ñ(ó)é¡x", "ñóéx"}, {"abcdef", "abcd"},
    };
    for (const auto& [de, a] : casos) EXPECT_STREQ(TCampoConfigRaro::Limpia_Nombre_IGC(de).c_str(), a) << de;
}

TEST_F(Paginas, DefaultPageAndBrokenFiles) {
    Idioma();
    TConfigManagerMain m(nullptr, &visor_);
    DString e;
    // Needs no file: none has been written in this test so far.
    ASSERT_TRUE(m.Carga_Defecto(e));
    DString n;
    m.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), TIdiomaDefGPS::kProducto);
    EXPECT_EQ(Etiquetas(m), std::vector<std::string>{"Select Language"});
    TConfigManagerMain f(nullptr, &visor_);
    // Fails because there is no "options.cxml" yet; the next attempt finds one that breaks off
    // inside a tag. Both must return false rather than leave the caller with a half-read tree
    // taken as good.
    EXPECT_FALSE(f.Lee_Fichero(e));
    Escribe(Ruta("options.cxml"), "<TConfigManager><Property");
    EXPECT_FALSE(f.Lee_Fichero(e));
}

TEST_F(Paginas, ShippedOptionsNameExistingSettings) {
    Idioma();
    const std::string f = std::string(QUORV_DIST) + "/options.cxml";
    // Runs the external xmllint program, which must be on the path, so that the file is judged by
    // a parser other than the program's own.
    ASSERT_EQ(std::system(("xmllint --noout '" + f + "'").c_str()), 0);
    auto m = Carga(f);
    TItemXML raiz;
    TParserXML p;
    DString e;
    // The XML is read a second time because loading the pages leaves out entries, such as
    // prototypes; the checks below have to see them all.
    ASSERT_TRUE(p.Lee_Fichero(f.c_str(), raiz, &e));
    // Every attribute is one the reader knows: any other is skipped, so what it meant is lost.
    const std::map<std::string, std::set<std::string>> kAtributos = {
        {"TConfigManager", {"name", "id", "upok", "platform", "prodvers", "proto"}},
        {"Property", {"name", "extype", "aux", "campo", "type", "c1", "c2", "c3", "mag", "command", "visible", "adv",
                      "rect", "platform", "prodvers", "proto"}},
        {"Value", {"id", "Text", "unit", "platform", "prodvers", "proto"}},
    };
    // Attributes are stored as children marked leido_atributo, beside the real child elements.
    // Only "Value" children are followed, as the walk below visits pages and options itself. It is
    // a std::function so that it can call itself.
    std::function<void(const TItemXML*)> atributos = [&](const TItemXML* e) {
        for (int j = 0; j < e->Num_Hijos(); ++j) {
            const TItemXML* a = e->Hijo(j);
            // The at() call throws for an element name outside the map, so a new kind of element
            // needs its own set of attributes.
            if (a->leido_atributo) EXPECT_EQ(kAtributos.at(e->nombre.c_str()).count(a->nombre.c_str()), 1u)
                                       << e->nombre.c_str() << " " << a->nombre.c_str();
            else if (a->nombre == "Value") atributos(a);
        }
    };
    int opciones = 0;
    std::vector<const TItemXML*> pila{&raiz};
    while (!pila.empty()) {
        const TItemXML* n = pila.back();
        pila.pop_back();
        for (int i = 0; i < n->Num_Hijos(); ++i) {
            const TItemXML* h = n->Hijo(i);
            if (h->nombre == "TConfigManager" || h->nombre == "Property") atributos(h);
            if (h->nombre == "TConfigManager") pila.push_back(h);
            if (h->nombre != "Property") continue;
            ++opciones;
            // With a start position of 0, rfind can only match at the beginning, so this asks that
            // the name start with "{G".
            EXPECT_EQ(std::string(h->Valor_Hijo("name").c_str()).rfind("{G", 0), 0u);
            const int tipo = h->Valor_Hijo("type").atoi();
            // Special kinds and unit choices may store somewhere other than c1 and c2, so they are
            // not looked up as a setting.
            if (h->Valor_Hijo("extype").atoi() != 0 || tipo == 7) continue;
            TvarConfig* v = Config()->Busca(h->Valor_Hijo("c1").c_str(), h->Valor_Hijo("c2").c_str());
            // Has to stop the test: the last check below expects a failed cast, and a null pointer
            // would pass it.
            ASSERT_NE(v, nullptr) << h->Valor_Hijo("c1").c_str() << "/" << h->Valor_Hijo("c2").c_str();
            const std::string clave = h->Valor_Hijo("c2").c_str();
            const int mag = h->Valor_Hijo("mag").atoi();
            // The order of the branches matters: magnitudes 37 and 15 ask for a setting class of
            // their own and are tested before the general rule for their type. Types not named
            // here are checked only for existing.
            if (tipo == 11) {
                // A colour setting, or a whole number holding a colour.
                EXPECT_NE(dynamic_cast<TintConfig*>(v), nullptr) << clave;
            } else if (mag == 37) {
                EXPECT_NE(dynamic_cast<TFontConfig*>(v), nullptr) << clave;
            } else if (tipo == 3) {
                // A text, or a text per routing profile.
                EXPECT_TRUE(dynamic_cast<TstringConfig*>(v) || dynamic_cast<TstringConfigRtng*>(v)) << clave;
            } else if ((tipo == 1 || tipo == 4) && mag == 15) {
                EXPECT_NE(dynamic_cast<TDifTempsConfig*>(v), nullptr) << clave;
            } else if (tipo == 1 || tipo == 4) {
                // A number or a choice must not be tied to a plain text setting.
                EXPECT_EQ(dynamic_cast<TstringConfig*>(v), nullptr) << clave;
            }
        }
    }
    // Keeps the test from passing without having checked anything, should the walk find no
    // options.
    EXPECT_GT(opciones, 40);
    // The exact number of pages directly under the root; adding or removing one in the shipped
    // file means changing it here.
    EXPECT_EQ(m->TieneHijos(), 11);
    // The id is what Busca_Seccion searches by, so a page without one could not be opened
    // directly.
    for (int i = 0; i < m->Num_Paginas(); ++i) EXPECT_EQ(std::string(m->Pagina(i)->Id().c_str()).empty(), false);
}

TEST_F(Paginas, FieldDefinitionsInstalledForTheElements) {
    Idioma();
    Escribe(Ruta("properties.cxml"),
            "<QuorvGPSPropertiesDef><ElementProperties type=\"2\"><Property field=\"4\" main=\"1\"/>"
            "</ElementProperties></QuorvGPSPropertiesDef>");
    // The definitions file already exists, yet the elements get -1: nothing is read for them until
    // the start installs the hook.
    EXPECT_EQ(CamposXML().Campo_Principal(2, nullptr), -1);
    Paginas_Ajustes_Inicia();
    EXPECT_EQ(CamposXML().Campo_Principal(2, nullptr), 4);
    TCampos c;
    // The definition names no extension, and it still answers for an element that has one.
    EXPECT_TRUE(CamposXML().Obten_Campos(c, 2, 0, "x"));
    Paginas_Ajustes_Libera();
    // After the release the elements are back to having no definitions.
    EXPECT_EQ(CamposXML().Campo_Principal(2, nullptr), -1);
    // A new start reads the file again rather than keeping what the release emptied.
    Escribe(Ruta("properties.cxml"),
            "<QuorvGPSPropertiesDef><ElementProperties type=\"2\"><Property field=\"7\" main=\"1\"/>"
            "</ElementProperties></QuorvGPSPropertiesDef>");
    // The file now names field 7 instead of 4, so getting 7 below proves that it was read again.
    Paginas_Ajustes_Inicia();
    EXPECT_EQ(CamposXML().Campo_Principal(2, nullptr), 7);
    // The hook and the definitions are global, so they are released here to keep them from
    // reaching later tests.
    Paginas_Ajustes_Libera();
}

}  // namespace
