// The property sheet on a real waypoint: its rows, a name edit written back with the focus
// returning, OK's answer, a waypoint deleted under the sheet, a coordinate edited on the
// coordinate page and the settings section "audio" with its volume slider.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/dialogs/page_coordinates.h"
#include "app/dialogs/page_file_open.h"
#include "app/dialogs/page_viewers.h"
#include "app/tests/datos_prueba.h"
#include "elements/elementos_inicio.h"
#include "elements/exchange/intercambio.h"
#include "engine/alarmas/alarma_campo.h"
#include "engine/alarmas/alarms_manager.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/gestores/gestores.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/mapa/mapa.h"
#include "settings/pages/campo_config.h"
#include "settings/pages/config_manager.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/trackbar/trackbar.h"

namespace {

class Propiedades : public Datos {
  protected:
    void SetUp() override {
        Datos::SetUp();
        Gestores_Inicia();
        Lee_Gpx(gpx_);
        balizas_ = dynamic_cast<TBalizas*>(gpx_.Elem(0));
        ASSERT_NE(balizas_, nullptr);
        baliza_ = balizas_->GetBaliza(1);
        ASSERT_NE(baliza_, nullptr);
    }
    void TearDown() override {
        Datos::TearDown();
        Gestores_Libera();
    }
    TPageProperties* Abre(TElementoGPS* e, int modo) {
        motor_->llamadas.clear();
        app_->ShowProperties(e, modo);
        Avanza(50);
        return dynamic_cast<TPageProperties*>(UI().TopPage());
    }
    // Each row as its title and its editor's tag and text.
    std::vector<std::string> Filas(TPageProperties& p) {
        std::vector<std::string> r;
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p.FindElementByName("boxFields", true));
        for (int i = 0; caja && i < caja->GetNumChildren(); ++i) {
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(caja->GetChildAt(i));
            auto* valor = fila ? dynamic_cast<TPDAUIEngineElementBox*>(fila->FindElementByName("boxFieldValue", false)) : nullptr;
            TPDAUIEngineElement* t = fila ? fila->FindElementByName("lblFieldTitle", false) : nullptr;
            TPDAUIEngineElement* ed = valor && valor->GetNumChildren() ? valor->GetChildAt(0) : nullptr;
            std::string s = t ? t->label.c_str() : "";
            s += " ";
            s += ed ? ed->tag.c_str() : "-";
            if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(ed)) s += std::string(" ") + c->value.c_str() + " [" + c->beforeShowListCommand.c_str() + "]";
            else if (auto* x = dynamic_cast<TPDAUIEngineElementTextBox*>(ed)) s += std::string(" ") + x->text.c_str();
            else if (ed) s += std::string(" ") + ed->label.c_str();
            r.push_back(s);
        }
        return r;
    }
    // The first coordinate row's editor.
    TPDAUIEngineElementComboBox* Coordenada(TPageProperties& p) {
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        p.FindElementByName("boxFields", true)->CollectElements(todos);
        for (int i = 0; i < todos.Num_Elem(); ++i)
            if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(todos.Elem(i));
                c && c->beforeShowListCommand == "showCoordinatesInputBox")
                return c;
        return nullptr;
    }
    TListaElementosIntercambio gpx_;
    TBalizas* balizas_ = nullptr;
    TBaliza* baliza_ = nullptr;
};

TEST_F(Propiedades, AWaypointsRowsStepToItsGroupsAndANameEditWritesBackWithTheFocusOnIt) {
    TPageProperties* p = Abre(baliza_, 0);
    ASSERT_NE(p, nullptr);
    // The waypoint's groups are buttons to pages of their own; the head steps through the file.
    const std::vector<std::string> grupos = Filas(*p);
    ASSERT_GE(grupos.size(), 3u);
    EXPECT_EQ(grupos[0], " button General");
    EXPECT_EQ(grupos[1], " button Position");
    EXPECT_TRUE(p->FindElementByName("boxHead", true)->visible);
    EXPECT_STREQ(p->FindElementByName("lblElementTitle", true)->label.c_str(), "Palace 2/3");
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->visible);
    EXPECT_FALSE(p->FindElementByName("btnCancel", true)->visible);

    TPDAUIEngineCommand general(p->Editor(732), "showElement");
    p->OnCommand(general);
    // The group's page is titled by its waypoint and the group, as its row was.
    EXPECT_STREQ(p->FindElementByName("lblTitle", true)->label.c_str(), "Palace > General");
    const std::vector<std::string> filas = Filas(*p);
    ASSERT_FALSE(filas.empty());
    EXPECT_EQ(filas[0], "Name: textbox Palace");
    auto* nombre = dynamic_cast<TPDAUIEngineElementTextBox*>(p->Editor(701));
    ASSERT_NE(nombre, nullptr);
    EXPECT_FALSE(nombre->onlyAcceptKeyCharNumbers);
    nombre->text = "Royal palace";
    TPDAUIEngineCommand cambio(nombre, "textBoxValueChanged");
    p->OnCommand(cambio);
    DString n;
    baliza_->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Royal palace");
    // The rows were built again: the field's editor shows the new name and has the focus.
    ASSERT_NE(p->Editor(701), nullptr);
    EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementTextBox*>(p->Editor(701))->text.c_str(), "Royal palace");
    EXPECT_EQ(p->focused, p->Editor(701));

    // OK on a group steps back to its waypoint's groups, answering nothing yet.
    TPDAUIEngineCommand ok(p, "ok");
    p->OnCommand(ok);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_EQ(p->current, baliza_);
    EXPECT_EQ(Filas(*p), grupos);
    EXPECT_EQ(Cuenta("EndProperties 0"), 0);
    EXPECT_EQ(Cuenta("EndProperties 1"), 0);

    // OK on the requested waypoint accepts it, the edit made in its group with it.
    p->OnCommand(ok);
    Avanza(50);
    EXPECT_EQ(Cuenta("EndProperties 1"), 1);
    EXPECT_EQ(motor_datos_->respondido, baliza_);
    EXPECT_EQ(UI().TopPage(), base_);
}

// Tab walks the focus forward through the sheet; with Shift held it walks back.
TEST_F(Propiedades, ShiftTabMovesTheFocusBack) {
    TPageProperties* p = Abre(baliza_, 0);
    ASSERT_NE(p, nullptr);
    TPDAUIEngineElement* primero = p->Editor(732);
    ASSERT_NE(primero, nullptr);
    p->SetFocus(primero, 1);
    auto pulsa = [&](int vk, bool abajo) {
        Ventana().Entrada_Tecla(vk, abajo);
        Avanza(20);
    };
    pulsa(9, true);
    pulsa(9, false);
    TPDAUIEngineElement* segundo = p->focused;
    ASSERT_NE(segundo, nullptr);
    EXPECT_NE(segundo, primero);
    pulsa(16, true);
    pulsa(9, true);
    pulsa(9, false);
    EXPECT_EQ(p->focused, primero);
    pulsa(16, false);
    pulsa(9, true);
    pulsa(9, false);
    EXPECT_EQ(p->focused, segundo);
}

// Which of OK and Cancel show, and which answer, by the mode and the skin: the partner skin keeps
// both buttons on the bar and disables the one that does not apply.
TEST_F(Propiedades, ThePartnerSkinShowsTheButtonsThatDoNotApplyDisabled) {
    struct Caso {
        const char* skin;
        int modo;
        bool grupo;  // stepped into one of the waypoint's groups
        bool ok_visible, ok_activo, cancel_visible, cancel_activo;
    } const casos[] = {
        {"default", 0, false, true, true, false, false},
        {"dorvex_blue", 0, false, true, true, true, false},
        {"default", 1, false, true, true, true, true},
        {"default", 1, true, false, false, true, true},
        {"dorvex_blue", 1, true, true, false, true, true},
        {"dorvex_blue", 1, false, true, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.skin) + " mode " + std::to_string(c.modo) + (c.grupo ? " group" : ""));
        UI().skinSettings.name = c.skin;
        TPageProperties* p = Abre(baliza_, c.modo);
        ASSERT_NE(p, nullptr);
        if (c.grupo) {
            TPDAUIEngineCommand general(p->Editor(732), "showElement");
            p->OnCommand(general);
        }
        const TPDAUIEngineElement* ok = p->FindElementByName("btnOk", true);
        const TPDAUIEngineElement* cancel = p->FindElementByName("btnCancel", true);
        EXPECT_EQ(ok->visible != 0, c.ok_visible);
        EXPECT_EQ(ok->enabled != 0, c.ok_activo);
        EXPECT_EQ(cancel->visible != 0, c.cancel_visible);
        EXPECT_EQ(cancel->enabled != 0, c.cancel_activo);
        p->Close(0);
        Avanza(50);
        ASSERT_EQ(UI().TopPage(), base_);
    }
}

TEST_F(Propiedades, AWaypointDeletedUnderTheSheetClosesItWithoutAnAnswer) {
    TPageProperties* p = Abre(baliza_, 1);
    ASSERT_NE(p, nullptr);
    motor_listas_->quitados = {baliza_};
    p->Refresh();
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("EndProperties 0"), 0);
    EXPECT_EQ(Cuenta("EndProperties 1"), 0);
}

// The engine holds the file's waypoints, never the group pages the sheet makes of them: a group
// stays open while its waypoint is held, and closes unanswered once the waypoint is deleted.
TEST_F(Propiedades, AWaypointsGroupStaysOpenWhileTheEngineHoldsTheWaypoint) {
    motor_listas_->conocidos = {balizas_, baliza_, balizas_->GetBaliza(0), balizas_->GetBaliza(2)};
    TPageProperties* p = Abre(baliza_, 0);
    ASSERT_NE(p, nullptr);
    TPDAUIEngineCommand general(p->Editor(732), "showElement");
    p->OnCommand(general);
    Avanza(50);
    ASSERT_EQ(UI().TopPage(), p);
    const std::vector<std::string> filas = Filas(*p);
    ASSERT_FALSE(filas.empty());
    EXPECT_EQ(filas[0], "Name: textbox Palace");
    EXPECT_FALSE(motor_listas_->IsElementKnown(p->current));

    motor_listas_->quitados = {baliza_};
    p->Refresh();
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Cuenta("EndProperties 0"), 0);
    EXPECT_EQ(Cuenta("EndProperties 1"), 0);
}

// A waypoint file's sheet shows its file name, its waypoint count, the presentation group of its
// waypoints and its attachments; the group's page edits every waypoint at once, and its OK steps
// back to the file.
TEST_F(Propiedades, AWaypointFilesSheetShowsItsNameCountPresentationAndAttachments) {
    TPageProperties* p = Abre(balizas_, 0);
    ASSERT_NE(p, nullptr);
    const std::vector<std::string> filas = Filas(*p);
    ASSERT_EQ(filas.size(), 4u);
    for (int campo : {1802, 1803, 1806, 717}) EXPECT_NE(p->Editor(campo), nullptr) << campo;
    EXPECT_NE(filas[0].find("walk.gpx"), std::string::npos) << filas[0];
    EXPECT_NE(filas[1].find(" " + std::to_string(balizas_->Num_Balizas())), std::string::npos) << filas[1];
    TPDAUIEngineCommand grupo(p->Editor(1806), "showElement");
    p->OnCommand(grupo);
    EXPECT_NE(p->current, balizas_);
    EXPECT_NE(p->Editor(703), nullptr);
    TPDAUIEngineCommand ok(p, "ok");
    p->OnCommand(ok);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_EQ(p->current, balizas_);
    EXPECT_EQ(Filas(*p), filas);
    EXPECT_EQ(Cuenta("EndProperties 0"), 0);
}

TEST_F(Propiedades, ACoordinateEditedOnTheCoordinatePageIsWrittenBack) {
    TPageProperties* p = Abre(baliza_, 0);
    ASSERT_NE(p, nullptr);
    TPDAUIEngineCommand posicion(p->Editor(705), "showElement");
    p->OnCommand(posicion);
    auto* lat = Coordenada(*p);
    ASSERT_NE(lat, nullptr);
    EXPECT_EQ(lat->beforeShowListCommand, DString("showCoordinatesInputBox"));
    const std::string inicial = lat->value.c_str();
    // The combo's list never opens: the coordinate page takes its place.
    EXPECT_FALSE(lat->RaiseCommand("showCoordinatesInputBox", 0, 0, false));
    Avanza(50);
    auto* coordenadas = dynamic_cast<TPageCoordinatesInputBox*>(UI().TopPage());
    ASSERT_NE(coordenadas, nullptr);
    EXPECT_EQ(coordenadas->title, DString("LAT"));
    EXPECT_EQ(coordenadas->value, DString(inicial.c_str()));
    coordenadas->result = "43\xc2\xba" "44.500'N";
    coordenadas->Close(1);
    Avanza(50);
    EXPECT_NEAR(baliza_->coord.Lat_Grados(), 43.0 + 44.5 / 60.0, 1e-6);
    ASSERT_NE(Coordenada(*p), nullptr);
    EXPECT_STREQ(Coordenada(*p)->value.c_str(), "43\xc2\xba" "44.500'N");
    EXPECT_EQ(p->focused, Coordenada(*p));
}

TEST_F(Propiedades, AFileFieldOpensTheFileDialogThatTheRegistryFilled) {
    const std::string opciones = carpeta_ + "/files.cxml";
    std::ofstream(opciones) << "<TConfigManager name=\"Files\" id=\"files\">"
                               "<Property name=\"Track file\" type=\"9\" c1=\"Files\" c2=\"Track\"/>"
                               "</TConfigManager>";
    TConfigManagerMain ajustes(nullptr, nullptr);
    ajustes.nombre = TStringNomFitx(opciones.c_str());
    DString error;
    ASSERT_TRUE(ajustes.Lee_Fichero(error)) << error.c_str();
    motor_datos_->actual = &ajustes;
    TPageProperties* p = Abre(&ajustes, 0);
    ASSERT_NE(p, nullptr);
    VectorP<TPDAUIEngineElement> todos(10, 10, false);
    p->FindElementByName("boxFields", true)->CollectElements(todos);
    TPDAUIEngineElementComboBox* fichero = nullptr;
    for (int i = 0; i < todos.Num_Elem(); ++i)
        if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(todos.Elem(i)); c && c->beforeShowListCommand == "showFileOpen")
            fichero = c;
    ASSERT_NE(fichero, nullptr);
    EXPECT_FALSE(fichero->RaiseCommand("showFileOpen", 0, 0, false));
    Avanza(50);
    auto* dialogo = dynamic_cast<TPageFileOpen*>(UI().TopPage());
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(Cuenta("GetOpenDataCampo " + std::to_string(ajustes.Opcion(0)->campo)), 1);
    EXPECT_EQ(dialogo->filters, DString("Tracks|*.gpx;*.trk"));
    EXPECT_EQ(dialogo->title, DString("Track file"));
}

// The sheet the alarm command opens through the engine's properties callback: the alarms manager
// over one of the fleet's alarms. A limit typed in and a tick change what the alarm holds.
TEST_F(Propiedades, AnAlarmsSheetEditsWhatTheAlarmHolds) {
    TAlarmaCampo alarma;
    alarma.fieldId = 1;
    alarma.aboveOn = 1;
    alarma.limitHigh = 100;
    TAlarmsManager gestor;
    gestor.Set_Alarma(&alarma);
    motor_datos_->actual = &gestor;
    TPageProperties* p = Abre(&gestor, 1);
    ASSERT_NE(p, nullptr);
    auto* maximo = dynamic_cast<TPDAUIEngineElementTextBox*>(p->Editor(kCampoAlarmaMaximo));
    ASSERT_NE(maximo, nullptr);
    EXPECT_TRUE(maximo->onlyAcceptKeyCharNumbers);
    maximo->text = "120.5";
    TPDAUIEngineCommand cambio(maximo, "textBoxValueChanged");
    p->OnCommand(cambio);
    EXPECT_DOUBLE_EQ(alarma.limitHigh, 120.5);
    // The tick below opens the lower limit's row.
    EXPECT_EQ(p->Editor(kCampoAlarmaMinimo), nullptr);
    auto* debajo = dynamic_cast<TPDAUIEngineElementCheckBox*>(p->Editor(kCampoAlarmaDebajo));
    ASSERT_NE(debajo, nullptr);
    debajo->checked = true;
    TPDAUIEngineCommand tick(debajo, "checkBoxValueChanged");
    p->OnCommand(tick);
    EXPECT_EQ(alarma.belowOn, 1);
    EXPECT_NE(p->Editor(kCampoAlarmaMinimo), nullptr);
    TPDAUIEngineCommand cancela(p, "cancel");
    p->OnCommand(cancela);
    Avanza(50);
    EXPECT_EQ(Cuenta("EndProperties 0"), 1);
    EXPECT_EQ(UI().TopPage(), base_);
}

// The demo map's sheet: each row's title names what its value shows (the map's kind, the image's
// size, the datum, the tie points, the memory estimate, the visibility tick).
TEST_F(Propiedades, TheMapSheetsRowsAreTitledByWhatTheyShow) {
    TMapa mapa(nullptr);
    DString error;
    ASSERT_TRUE(mapa.Lee(TStringNomFitx(QUORV_DIST "/maps/demo/demo_topo.map"), error, nullptr))
        << error.c_str();
    motor_datos_->actual = &mapa;
    TPageProperties* p = Abre(&mapa, 0);
    ASSERT_NE(p, nullptr);
    const std::vector<std::string> filas = Filas(*p);
    std::string todas;
    for (const std::string& f : filas) todas += f + "\n";
    for (const char* fila :
         {"Map type: label Raster Map", "Image size: label 1024 x 768", "Datum: label WGS 84",
          "Tie points: label 4", "Visible: checkbox ", "Transparent: trackbar "}) {
        bool hay = false;
        for (const std::string& f : filas) hay = hay || f.rfind(fila, 0) == 0;
        EXPECT_TRUE(hay) << fila << "\n" << todas;
    }
    bool memoria = false;
    for (const std::string& f : filas)
        memoria = memoria || (f.rfind("Memory: label ", 0) == 0 && f.substr(f.size() - 3) == " Mb");
    EXPECT_TRUE(memoria) << todas;
    TPDAUIEngineCommand cancela(p, "cancel");
    p->OnCommand(cancela);
    Avanza(50);
}

// "Map information" shows the active map's sheet; with no map loaded nothing opens.
TEST_F(Propiedades, MapInformationShowsTheActiveMapsSheet) {
    TElementoGPS raiz(TOG_Visor, nullptr);
    TDatos_QuorvGPS_Pocket hub(&raiz);
    motor_datos_->datos = &hub;
    app_->ExecuteUICommand(359, nullptr, -1, DString());
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    auto* mapa = new TMapa(nullptr);
    DString error;
    ASSERT_TRUE(mapa->Lee(TStringNomFitx(QUORV_DIST "/maps/demo/demo_topo.map"), error, nullptr))
        << error.c_str();
    ASSERT_TRUE(hub.mapSet.Anyade_Mapa(mapa, error, nullptr, nullptr)) << error.c_str();
    app_->ExecuteUICommand(359, nullptr, -1, DString());
    Avanza(50);
    auto* p = dynamic_cast<TPageProperties*>(UI().TopPage());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->current, mapa);
    bool tamanyo = false;
    for (const std::string& f : Filas(*p)) tamanyo = tamanyo || f == "Image size: label 1024 x 768";
    EXPECT_TRUE(tamanyo);
    TPDAUIEngineCommand cancela(p, "cancel");
    p->OnCommand(cancela);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    motor_datos_->datos = nullptr;
}

// A demo waypoint renamed on its sheet and saved is read back by gpsbabel under its new name.
TEST_F(Propiedades, ADemoWaypointRenamedOnItsSheetAndSavedIsReadBackByGpsbabel) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    // The saver is the element library's, which the program starts with the elements.
    struct Elementos {
        Elementos() { Elementos_Inicia(); }
        ~Elementos() { Elementos_Libera(); }
    } elementos;
    ASSERT_NE(FicherosElementos(), nullptr);
    const std::string copia = carpeta_ + "/demo_drive.gpx";
    std::filesystem::copy_file(QUORV_DIST "/maps/demo/demo_drive.gpx", copia);
    TBalizas demo;
    DString error;
    ASSERT_TRUE(demo.Lee(TStringNomFitx(copia.c_str()), error, nullptr)) << error.c_str();
    const std::vector<std::string> antes = Nombres_Gpsbabel(copia);
    ASSERT_EQ(antes.size(), 5u);
    TPageProperties* p = Abre(demo.GetBaliza(2), 0);
    ASSERT_NE(p, nullptr);
    TPDAUIEngineCommand general(p->Editor(732), "showElement");
    p->OnCommand(general);
    auto* nombre = dynamic_cast<TPDAUIEngineElementTextBox*>(p->Editor(701));
    ASSERT_NE(nombre, nullptr);
    nombre->text = "Lighthouse";
    TPDAUIEngineCommand cambio(nombre, "textBoxValueChanged");
    p->OnCommand(cambio);
    TPDAUIEngineCommand ok(p, "ok");
    p->OnCommand(ok);
    Avanza(50);
    EXPECT_TRUE(demo.Flag(bModificado));
    VectorP<TElementoGPS> lista(2, 2, false);
    lista.Inserta(&demo);
    ASSERT_TRUE(FicherosElementos()->Guarda_Elementos(lista, false));
    std::vector<std::string> esperados = antes;
    esperados[2] = "Lighthouse";
    EXPECT_EQ(Nombres_Gpsbabel(copia), esperados);
}

// The sliders of the settings section "audio" take the volume slider's template; elsewhere the plain one.
TEST_F(Propiedades, TheAudioSectionsSlidersAreVolumeSliders) {
    const std::string opciones = carpeta_ + "/sliders.cxml";
    std::ofstream(opciones) << "<TConfigManager name=\"All\">"
                               "<TConfigManager name=\"Sound\" id=\"audio\">"
                               "<Property name=\"Voices\" type=\"10\" c1=\"Vistas\" c2=\"Volumen_Voces\"/>"
                               "</TConfigManager>"
                               "<TConfigManager name=\"Map\" id=\"map\">"
                               "<Property name=\"Opacity\" type=\"10\" c1=\"Vistas\" c2=\"Opacidad\"/>"
                               "</TConfigManager></TConfigManager>";
    TConfigManagerMain ajustes(nullptr, nullptr);
    ajustes.nombre = TStringNomFitx(opciones.c_str());
    DString error;
    ASSERT_TRUE(ajustes.Lee_Fichero(error)) << error.c_str();
    for (const char* id : {"audio", "map"}) {
        TConfigManager* seccion = ajustes.Busca_Seccion(id);
        ASSERT_NE(seccion, nullptr) << id;
        motor_datos_->actual = seccion;
        TPageProperties* p = Abre(seccion, 0);
        ASSERT_NE(p, nullptr);
        auto* plantilla = dynamic_cast<TPDAUIEngineElementTrackBar*>(
            p->FindElementByName(std::string(id) == "audio" ? "tkbTrackBarVolume" : "tkbTrackBar", true));
        ASSERT_NE(plantilla, nullptr);
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        p->FindElementByName("boxFields", true)->CollectElements(todos);
        TPDAUIEngineElementTrackBar* barra = nullptr;
        for (int i = 0; i < todos.Num_Elem(); ++i)
            if (auto* t = dynamic_cast<TPDAUIEngineElementTrackBar*>(todos.Elem(i))) barra = t;
        ASSERT_NE(barra, nullptr) << id;
        EXPECT_EQ(barra->onCommand, DString("trackBarValueChanged"));
        // Only the volume template shows its value as text.
        EXPECT_EQ(barra->showValueAsText, std::string(id) == "audio") << id;
        EXPECT_EQ(barra->showValueAsText, plantilla->showValueAsText) << id;
        TPDAUIEngineCommand ok(p, "ok");
        p->OnCommand(ok);
        Avanza(50);
    }
}

// An element with one list field whose writes fail without a reason.
class TListaTerca : public TElementoGPS {
  public:
    TListaTerca() : TElementoGPS(TOG_Contenedor, nullptr) { nombre.Set_nom_total("Stubborn"); }
    void Obten_Campos_Props(TCampos& c) override { c.Anyade(1); }
    bool Hay_Lista_Campo(TEnumCampo) override { return true; }
    bool Campo_Global_Editable(TEnumCampo) const override { return true; }
    bool Get_Lista_Campo(IDCcoord*, TEnumCampo, VectorP<TValCampo>& l) override {
        l.Inserta(new TValCampo(0, "North", nullptr));
        l.Inserta(new TValCampo(1, "South", nullptr));
        return true;
    }
    bool Retorna_Val_Campo_Global2(TEnumCampo, TValCampo& v, TParamsRetValCampo&) override {
        v.SetString("North");
        return true;
    }
    bool Modifica_Campo_Global2(TEnumCampo, TValCampo&, DString&) override {
        ++escrituras;
        return false;
    }
    int escrituras = 0;
};

// A combo change the element refuses, without saying why, is reported and the row shows again what
// the element holds, never a blank box.
TEST_F(Propiedades, ARefusedComboChangeIsReportedAndTheRowShowsTheElementsValue) {
    std::vector<std::string> cajas;
    fabrica_.caja = [&](TZelnorApp& app, const TPedidoMessageBox& m) {
        cajas.push_back(m.texto.c_str());
        return fabrica_.TAppPageFactory::MessageBox(app, m);
    };
    TListaTerca e;
    motor_datos_->actual = &e;
    TPageProperties* p = Abre(&e, 0);
    ASSERT_NE(p, nullptr);
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(p->Editor(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_STREQ(combo->value.c_str(), "North");
    EXPECT_TRUE(combo->RaiseCommand("fillElementFieldOptionsCombo", 0, 0, false));
    ASSERT_EQ(combo->List()->NumItems(), 2);
    EXPECT_EQ(combo->List()->selectedIndex, 0);
    combo->List()->selectedIndex = 1;
    combo->value = "";
    TPDAUIEngineCommand cambio(combo, "comboBoxValueChanged");
    p->OnCommand(cambio);
    EXPECT_EQ(e.escrituras, 1);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_FALSE(cajas[0].empty());
    ASSERT_NE(p->Editor(1), nullptr);
    EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementComboBox*>(p->Editor(1))->value.c_str(), "North");
}

// An element with one enciphered field (a service password).
class TClave : public TElementoGPS {
  public:
    TClave() : TElementoGPS(TOG_Contenedor, nullptr) { nombre.Set_nom_total("Account"); }
    void Obten_Campos_Props(TCampos& c) override { c.Anyade(2); }
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo) override { return 100; }
    bool Campo_Global_Editable(TEnumCampo) const override { return true; }
    bool Retorna_Val_Campo_Global2(TEnumCampo, TValCampo& v, TParamsRetValCampo&) override {
        v.SetString("s3cret-key");
        return true;
    }
};

// The enciphered value shows only when its button is pressed, on a page of its own.
TEST_F(Propiedades, AnEncipheredValueShowsOnlyOnItsButton) {
    TClave e;
    motor_datos_->actual = &e;
    TPageProperties* p = Abre(&e, 0);
    ASSERT_NE(p, nullptr);
    VectorP<TPDAUIEngineElement> todos(10, 10, false);
    p->CollectElements(todos);
    for (int i = 0; i < todos.Num_Elem(); ++i) {
        EXPECT_EQ(std::string(todos.Elem(i)->label.c_str()).find("s3cret"), std::string::npos);
        if (auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(todos.Elem(i))) {
            EXPECT_EQ(std::string(t->text.c_str()).find("s3cret"), std::string::npos);
        }
    }
    TPDAUIEngineElement* boton = p->Editor(2);
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->tag, DString("button"));
    EXPECT_EQ(boton->label, DString("Warning"));
    TPDAUIEngineCommand ver(boton, "showStringEncriptValue");
    p->OnCommand(ver);
    Avanza(50);
    auto* visor = dynamic_cast<TPageTextViewer*>(UI().TopPage());
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->text, DString("s3cret-key"));
}

}  // namespace
