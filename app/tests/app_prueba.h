// What the application's tests share: a fake engine seam that records and answers without an
// engine, a factory that records the pages asked for, and a private copy of the program folder.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "app/pages/page_main.h"
#include "app/pages/page_splash.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "base/strings/dstring.h"
#include "elements/campos/val_campo.h"
#include "platform/files.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

class TMotorFalso : public TAppEngine {
  public:
    bool Inicializa_Compatible(const uint32_t*, int, const char*, DString& error) override {
        if (!error_compatible.empty()) {
            error = error_compatible.c_str();
            return false;
        }
        return true;
    }
    bool Inicializa2(DString&) override { return true; }
    void Inicializa0() override {}
    void Inicializa2_hWnd(plat::TVentanaUI*) override {}
    void Lee_Menus() override {}
    void Close() override {}
    bool Hay_Visor() override { return false; }
    void Log(const char* t) override { log.push_back(t); }
    int EjecutaComanda(int c, const char* t, int i) override { return Anota("cmd", c, t, i); }
    int EjecutaComandaElemento(int c, const char* t, int i) override { return Anota("elem", c, t, i); }
    int EjecutaComandaActual(int c, const char* t, int i) override { return Anota("elem", c, t, i); }
    bool EstadoComanda(int c) override { return (c == 269 && tres_d) || (c != 269 && marcadas.count(c)); }
    void Estado_Comanda(int c, const char*, int& marcada, bool& visible, bool& activa) override {
        marcada = marcadas.count(c) ? 1 : 0;
        visible = !ocultas.count(c);
        activa = !inactivas.count(c);
    }
    int Get3DMode() override { return modo_3d; }
    void Menu_Contextual_Mapa(TVectorComandas& l) override {
        llamadas.push_back("contextual");
        for (const auto& [c, p] : contextual) l.Anyade_Comanda(c, false, p.c_str(), p.c_str());
    }
    void PauseMovingMapCentering(bool p) override { llamadas.push_back(p ? "pausa 1" : "pausa 0"); }
    TPointIG Punto_Cursor() override { return punto_cursor; }
    std::vector<DString> Ficheros_Recientes() override { return recientes; }
    bool PreparaCierre() override {
        llamadas.push_back("PreparaCierre");
        return acepta_cierre;
    }
    void Raton(int tipo, int x, int y, int b) override {
        llamadas.push_back("raton " + std::to_string(tipo) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(b));
    }
    void Punto_Actual(int x, int y) override {
        llamadas.push_back("punto " + std::to_string(x) + " " + std::to_string(y));
        punto_cursor = TPointIG(x, y);
    }
    bool Menu_Al_Tocar() override { return menu_al_tocar; }
    void Quita_Menu_Al_Tocar() override { menu_al_tocar = false; }
    void ZoomWheel(int pasos, TPointIG p) override {
        llamadas.push_back("zoom " + std::to_string(pasos) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void SetPixelPosMobile(TPointIG a, TPointIG b) override {
        llamadas.push_back("movil " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
                           std::to_string(b.y));
    }
    void Repinta(IDC&, const TRectIG& r, bool) override {
        llamadas.push_back("repinta " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                           std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    void Carga_AutoOpen1(const char* f, int, int, const DString&) override {
        llamadas.push_back(std::string("autoopen1 ") + (f ? f : ""));
    }
    void Carga_AutoOpen2() override { llamadas.push_back("autoopen2"); }
    DString Texto_GPS(int linea) override {
        DString t = "GPS ";
        t << linea;
        return t;
    }
    DString Texto_Menu(int linea) override {
        DString t = "Menu ";
        t << linea;
        return t;
    }
    void PlaySound(const DString& f, int tipo) override { sonidos.push_back(std::string(f.c_str()) + " " + std::to_string(tipo)); }
    bool WakeUpClick() override {
        ++despertares;
        return false;
    }
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        const auto i = campos_texto.find(campo);
        if (i == campos_texto.end()) return false;
        v.SetString(i->second.c_str());
        return true;
    }
    bool Campo_Global(int campo, double& v) override {
        if (campo == 98 && bateria >= -1000) {
            v = bateria;
            return true;
        }
        if (campo == 348 && luz >= 0) {
            v = luz;
            return true;
        }
        const auto i = campos_numero.find(campo);
        if (i == campos_numero.end()) return false;
        v = i->second;
        return true;
    }
    // The map page's questions.
    bool Navegacion_Activada() override { return navegando; }
    bool ControlFlota_EsActivo() override { return navegando; }
    bool IsOkToRepaint() override { return true; }
    bool SetVideoPowerOnIfOff() override {
        llamadas.push_back("SetVideoPowerOnIfOff");
        return pantalla_encendida;
    }
    void CancelPowerOff(int a, int b) override {
        llamadas.push_back("CancelPowerOff " + std::to_string(a) + " " + std::to_string(b));
    }
    TVectorComandas* Comandas_Menu(int i) override { return i >= 0 && i < 7 ? menus[i] : nullptr; }
    // A reload reads the lists again: the old ones' items are gone.
    void ReloadMenus() override {
        llamadas.push_back("ReloadMenus");
        if (recarga) recarga();
    }
    void OnTimerBeat() override {}
    void Actu_Pantalla() override {}
    void Comprobar_Alarmas() override {}
    void EndMessageBox(int b) override { llamadas.push_back("EndMessageBox " + std::to_string(b)); }
    void EndInputText(int r, const char* t) override {
        llamadas.push_back("EndInputText " + std::to_string(r) + " " + (t ? t : ""));
    }
    void EndLists(TElementoGPS* l, int r, TElementoGPS* e) override {
        llamadas.push_back("EndLists " + std::to_string(r) + (l ? " list" : " -") + (e ? " chosen" : " none"));
        elegido = e;
    }
    int GetIdioma_IsRightToLeft() override { return 0; }
    void Sustituye_Id_Idioma(DString&) override {}

    std::string error_compatible;
    std::set<int> marcadas, ocultas, inactivas;
    std::vector<DString> recientes;
    std::vector<std::pair<int, std::string>> contextual;  // command, name and parameter
    TPointIG punto_cursor{0, 0};                          // the viewer's current point
    int modo_3d = 0;
    bool tres_d = false;
    bool menu_al_tocar = false;
    double bateria = -2000;
    double luz = -1;
    std::vector<std::string> log;
    std::vector<std::string> llamadas;
    std::vector<std::string> sonidos;         // each sound played, with its kind
    int despertares = 0;                       // WakeUpClick calls
    std::map<int, std::string> campos_texto;  // global fields answered as texts
    TElementoGPS* elegido = nullptr;
    std::map<int, double> campos_numero;     // global fields answered as numbers
    bool navegando = false;
    bool pantalla_encendida = true;           // SetVideoPowerOnIfOff's answer
    bool acepta_cierre = true;                // PreparaCierre's answer
    TVectorComandas* menus[7] = {};           // the engine's command lists (not owned)
    std::function<void()> recarga;            // what a menu reload does to the lists

  private:
    int Anota(const char* que, int c, const char* t, int i) {
        llamadas.push_back(std::string(que) + " " + std::to_string(c) + " " + (t ? t : "") + " " + std::to_string(i));
        return 1;
    }
};

class TFabricaGrabadora : public TAppPageFactory {
  public:
    TPDAUIEngineElementPage* MessageBox(TZelnorApp&, const TPedidoMessageBox& p) override {
        paginas.push_back("TPageMessageBox " + std::to_string(p.codigo_botones) + (p.sincrono ? " modal" : " pushed"));
        textos_caja.push_back(p.texto.c_str());
        return nullptr;
    }
    TPDAUIEngineElementPage* Advice(TZelnorApp&) override {
        paginas.push_back("TPageAdvice");
        return nullptr;
    }
    TPDAUIEngineElementPage* InitialSteps(TZelnorApp&, const DString& pasos) override {
        paginas.push_back(std::string("TPageInitialSteps ") + pasos.c_str());
        return nullptr;
    }
    TPDAUIEngineElementPage* Dialogo(TZelnorApp&, const char* clase, const DString&) override {
        paginas.push_back(clase);
        return nullptr;
    }
    std::vector<std::string> paginas;
    std::vector<std::string> textos_caja;  // each message box's text
};

// Closes what a test left shown as the shut-down does, before the engine goes: every page on the
// stack is closed and deleted, top first, except those owned elsewhere (the application's splash and
// main pages, the harness's layouts), which only leave the stack.
inline void Cierra_Paginas(TPDAUIEngine& e, std::initializer_list<const TPDAUIEngineElementPage*> ajenas = {}) {
    e.shuttingDown = 1;
    while (TPDAUIEngineElementPage* p = e.TopPage()) {
        if (std::find(ajenas.begin(), ajenas.end(), p) != ajenas.end()) {
            p->Detach();
            while (e.pages.Elimina_Ptr(p)) {
            }
            continue;
        }
        // A page that refuses to close would stay; at the end of a test nothing may refuse.
        p->closeRefused = 0;
        if (!e.ClosePage(p, true)) break;
    }
}

// The folders a test made, removed when the test ends however it ends (a failed assertion's early
// return too).
class TBorraAlSalir {
  public:
    TBorraAlSalir(std::initializer_list<std::string> carpetas) : carpetas_(carpetas) {}
    explicit TBorraAlSalir(std::vector<std::string> carpetas) : carpetas_(std::move(carpetas)) {}
    ~TBorraAlSalir() {
        std::error_code ec;
        for (const std::string& c : carpetas_)
            if (!c.empty()) std::filesystem::remove_all(c, ec);
    }
    TBorraAlSalir(const TBorraAlSalir&) = delete;
    TBorraAlSalir& operator=(const TBorraAlSalir&) = delete;
    void Anyade(const std::string& c) { carpetas_.push_back(c); }

  private:
    std::vector<std::string> carpetas_;
};

#ifdef QUORV_TEST_OUT
// A copy of the program folder without what runs leave there; with enlaza_grandes the files above
// a megabyte (the programs and the engine library, which a run only reads) are linked instead.
inline std::string Copia_Programa(const char* prefijo, bool enlaza_grandes = false) {
    namespace fs = std::filesystem;
    static const std::set<std::string> omite{"gps.ini", "quorvgps_log.txt", "frames", "skins"};
    std::string t;
    std::error_code ec;
    fs::create_directories(QUORV_TEST_OUT, ec);
    if (!plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, prefijo, t)) return "";
    for (const auto& e : fs::directory_iterator(QUORV_DIST)) {
        const std::string n = e.path().filename().string();
        if (omite.count(n)) continue;
        if (enlaza_grandes && e.is_regular_file() && e.file_size() > (1u << 20))
            fs::create_symlink(e.path(), fs::path(t) / n, ec);
        else
            fs::copy(e.path(), fs::path(t) / n, fs::copy_options::recursive, ec);
        // A copy cut short (a full disk) is no program folder: the test says so at once rather than
        // failing later on a missing file.
        if (ec) {
            std::fprintf(stderr, "Copia_Programa: %s: %s\n", n.c_str(), ec.message().c_str());
            fs::remove_all(t, ec);
            return "";
        }
    }
    // A user who has accepted the start-up notice: the advice page would wait for a tap. No night
    // view by the hour the tests run at; a test that wants the night sets it below this section.
    std::FILE* f = std::fopen((fs::path(t) / "gps.ini").c_str(), "w");
    if (f) {
        std::fputs("[Windows]\nShow_Warning=0\nVision_Nocturna__Auto=0\n", f);
        std::fclose(f);
    }
    return t;
}
#endif
