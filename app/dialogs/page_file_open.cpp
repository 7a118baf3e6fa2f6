#include "app/dialogs/page_file_open.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/dialogs/page_message_box.h"
#include "app/pages/common/formato_idioma.h"
#include "app/shell/zelnor_app.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/files/iterador_fitx.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "platform/files.h"
#include "platform/tarjetas.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// The text split at the separator; with vacias the empty parts are kept.
std::vector<DString> Parte(const DString& texto, char sep, bool vacias) {
    std::vector<DString> r;
    std::string parte;
    for (const char* s = texto.c_str();; ++s) {
        if (*s == sep || !*s) {
            if (vacias || !parte.empty()) r.emplace_back(parte.c_str());
            parte.clear();
            if (!*s) break;
        } else {
            parte += *s;
        }
    }
    return r;
}

bool Admite(const std::vector<DString>& patrones, const TStringNomFitx& fichero) {
    for (const DString& p : patrones) {
        const char* t = p.c_str();
        while (*t == ' ') ++t;
        if (std::strcmp(t, "*.*") == 0 || std::strcmp(t, "*") == 0) return true;
        if (std::strncmp(t, "*.", 2) == 0) t += 2;
        if (*t && fichero.es_extension(t)) return true;
    }
    return false;
}

// A mounted storage card's rows say so before their name.
bool Es_Tarjeta(const std::vector<std::string>& tarjetas, const DString& ruta) {
    for (const std::string& t : tarjetas)
        if (strcasecmp(Con_Separador(DString(t.c_str())).c_str(), Con_Separador(ruta).c_str()) == 0)
            return true;
    return false;
}

DString Texto_De(TPDAUIEngine* e, const char* referencia) {
    return e ? e->TranslateText(DString(referencia)) : DString(referencia);
}

}  // namespace

DString Con_Separador(const DString& carpeta) {
    DString r = carpeta;
    if (r.IsEmpty() || !Es_Separador_Nombre(r.Ultimo_Caracter())) r += kSeparadorNombre;
    return r;
}

DString Carpeta_Superior(const DString& carpeta) {
    std::string s = carpeta.c_str();
    while (s.size() > 1 && Es_Separador_Nombre(s.back())) s.pop_back();
    const size_t k = s.find_last_of("/\\");
    if (k == std::string::npos || k == 0) return DString(kCarpetaRaiz);
    s.resize(k + 1);
    return DString(s.c_str());
}

bool Dentro_De_Carpeta(const DString& carpeta, const DString& ruta) {
    const DString b = Con_Separador(carpeta), r = Con_Separador(ruta);
    const size_t n = std::strlen(b.c_str());
    return std::strlen(r.c_str()) >= n && strncasecmp(r.c_str(), b.c_str(), n) == 0;
}

bool Dialogos_Muestran_Ocultas() {
    return Config_LeeBool("Files", "Show_Hidden", false);
}

bool Lista_Carpeta_Dialogo(const DString& carpeta, const std::vector<DString>& patrones,
                           std::vector<TEntradaDialogo>& entradas, bool ocultas) {
    entradas.clear();
    const DString base = Con_Separador(carpeta);
    if (!plat::Es_Carpeta(TStringNomFitx(base).Nombre_Sistema().c_str())) return false;
    TIteradorFitx it(TStringNomFitx(base + "*"));
    it.Con_Ocultos = ocultas;
    while (it.Siguiente()) {
        // A link whose target is gone cannot be opened.
        if (it.Es_Enlace && !plat::Existe(it.Fitx_Actual.Nombre_Sistema().c_str())) continue;
        const char* hoja = it.Fitx_Actual.nom_fitx_ext();
        if (it.Es_Carpeta) {
            if (!std::strcmp(hoja, ".") || !std::strcmp(hoja, "..")) continue;
        } else if (!Admite(patrones, it.Fitx_Actual)) {
            continue;
        }
        entradas.push_back({it.Fitx_Actual, it.Es_Carpeta, hoja[0] == '.'});
    }
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const TEntradaDialogo& a, const TEntradaDialogo& b) { return a.ruta < b.ruta; });
    return true;
}

// ---- the file dialog -----------------------------------------------------------------------------

TPageFileOpen::TPageFileOpen(TZelnorApp& app, const TOpenFileNameQuorv& r)
    : waitFlag(r.sincrono),
      kind(r.tipo_dialogo),
      chosenPath(r.fichero),
      title(r.titulo),
      folders(r.carpeta_inicial),
      filters(r.filtro),
      filterFolders(r.carpetas_tipos),
      chosenType(r.tipo_seleccionado - 1),
      restrictFlag(r.carpetas_fijas),
      listCallback(r.lista),
      listUserData(r.usuario_lista),
      app_(app) {
    name = "pageFileOpen";
}

TPageFileOpen::~TPageFileOpen() = default;

DString TPageFileOpen::Nombre_Sin_Extension(const DString& nombre) const {
    // Only the last extension goes: "2024.05.01 walk.gpx" proposes "2024.05.01 walk".
    return TStringNomFitx(nombre).nom_fitx_sinext();
}

std::vector<DString> TPageFileOpen::Patrones() const {
    const std::vector<DString> f = Parte(filters, '|', false);
    const size_t i =
        static_cast<size_t>(2 * (cbbFileType_ ? std::max(0, cbbFileType_->GetSelectedIndex()) : 0) + 1);
    return i < f.size() ? Parte(f[i], ';', false) : std::vector<DString>();
}

void TPageFileOpen::Pon_Carpeta(const DString& carpeta) {
    carpeta_ = Con_Separador(carpeta);
}

void TPageFileOpen::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                         TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageFileOpen");
    name = "pageFileOpen";
    lblTitle_ = FindElementByName("lblTitle", true);
    boxFile_ = FindElementByName("boxFile", true);
    txtFolder_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtFolder", true));
    txtFile_ = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementByName("txtFile", true));
    cbbFileType_ = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementByName("cbbFileType", true));
    lstElements_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstElements", true));
    btnOk_ = FindElementByName("btnOk", true);
    FindElementByName("btnCancel", true);
    btnOpenFolderParent_ = FindElementByName("btnOpenFolderParent", true);
    if (!txtFolder_ || !txtFile_ || !cbbFileType_ || !lstElements_) std::abort();
    TranslateLabel();

    const std::vector<DString> f = Parte(filters, '|', false);
    if (TPDAUIEngineElementListBox* tipos = cbbFileType_->List()) {
        tipos->ClearItems();
        for (size_t i = 0; i < f.size(); i += 2) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = f[i];
            tipos->InsertItem(&it);
        }
        if (chosenType < 0 || chosenType >= tipos->NumItems()) chosenType = 0;
    }
    chosenPath = TStringNomFitx(chosenPath).nom_fitx_ext();
    cbbFileType_->SetSelectedIndex(chosenType);
    lblTitle_->label = title;
    if (folders.IsEmpty()) {
        TStringNomFitx exe;
        exe.Set_Path_Exe();
        folders = exe.d_str();
    }
    permitidas_.clear();
    for (const DString& c : Parte(folders, ';', false)) {
        TStringNomFitx x(c);
        x.ExpandePathMyDocs();
        permitidas_.push_back(Con_Separador(x.d_str()));
    }
    Pon_Carpeta(permitidas_.empty() ? DString(kCarpetaRaiz) : permitidas_[0]);
    txtFile_->text = Nombre_Sin_Extension(chosenPath);
    txtFile_->cursor = static_cast<int32_t>(std::strlen(txtFile_->text.c_str()));
    if (!(kind == kDialogoGuardarComo && !txtFile_->text.IsEmpty())) SetFocus(lstElements_, 1);
    if (kind == 0) boxFile_->visible = false;
    if (kind == kDialogoGuardarComo) {
        lstElements_->raiseCommandOnMouseDown = true;
        btnOk_->onCommand = "ok2";
    }
}

void TPageFileOpen::Lista(bool con_padre) {
    filas_.clear();
    rutas_filas_.clear();
    lstElements_->ClearItems();
    lstElements_->selectedIndex = -1;
    std::vector<TEntradaDialogo> entradas;
    if (modo_lista_) {
        for (const DString& c : permitidas_) entradas.push_back({TStringNomFitx(c), true});
    } else {
        TStringNomFitx mostrada(carpeta_);
        mostrada.ReducePathMyDocs();
        txtFolder_->text = mostrada.d_str();
        Lista_Carpeta_Dialogo(carpeta_, Patrones(), entradas, Dialogos_Muestran_Ocultas());
        if (con_padre) entradas.insert(entradas.begin(), {TStringNomFitx(carpeta_ + ".."), true});
    }
    if (listCallback) Pasa_Por_Llamada(entradas);
    std::vector<std::string> tarjetas;
    plat::Lista_Tarjetas(tarjetas);
    TDibIG* carpeta = resourceManager.GetBitmap(DString("commonFolder"));
    TDibIG* fichero = resourceManager.GetBitmap(DString("commonFile"));
    filas_.reserve(entradas.size());
    for (const TEntradaDialogo& e : entradas) {
        TPDAUIEngineElementListBox::ListBoxItem it;
        // A folder of the folder list is named by its whole path.
        DString nombre = modo_lista_ ? e.ruta.d_str() : DString(TStringNomFitx(e.ruta).nom_fitx_ext());
        if (modo_lista_) {
            std::string s = nombre.c_str();
            while (s.size() > 1 && Es_Separador_Nombre(s.back())) s.pop_back();
            nombre = s.c_str();
        }
        it.label = nombre;
        if (e.carpeta) {
            if (nombre != ".." && Es_Tarjeta(tarjetas, e.ruta.d_str())) {
                DString l = "[Storage Card] ";
                l << nombre;
                it.label = l;
            }
            it.image = carpeta;
        } else {
            it.image = fichero;
        }
        filas_.push_back(nombre);
        rutas_filas_.push_back(e.ruta.d_str());
        lstElements_->InsertItem(&it);
    }
    if (!filas_.empty()) lstElements_->selectedIndex = 0;
}

void TPageFileOpen::Pasa_Por_Llamada(std::vector<TEntradaDialogo>& entradas) {
    std::vector<TStringNomFitx> rutas;
    rutas.reserve(entradas.size());
    for (const TEntradaDialogo& e : entradas) rutas.push_back(e.ruta);
    listCallback(listUserData, rutas);
    std::vector<TEntradaDialogo> vistas;
    vistas.reserve(rutas.size());
    for (const TStringNomFitx& r : rutas) {
        // A listed path keeps what the listing found; one the caller added is looked at.
        bool carpeta = false, hallada = false;
        for (const TEntradaDialogo& e : entradas)
            if (e.ruta.d_str() == r.d_str()) {
                carpeta = e.carpeta;
                hallada = true;
                break;
            }
        if (!hallada) carpeta = plat::Es_Carpeta(r.nom_total());
        vistas.push_back({r, carpeta});
    }
    entradas.swap(vistas);
}

void TPageFileOpen::Refresca() {
    const bool raiz = carpeta_ == kCarpetaRaiz;
    Lista(!raiz);
    btnOpenFolderParent_->enabled = !raiz || modo_lista_;
    if (lstElements_->selectedIndex >= 0) lstElements_->EnsureVisible(lstElements_->selectedIndex);
    if (kind != kDialogoGuardarComo) {
        TPDAUIEngineCommand c(lstElements_, "listBoxElementSelectedChanged");
        OnCommand(c);
    }
    Relayout();
    Invalidate();
}

void TPageFileOpen::Sube() {
    const DString antes = carpeta_;
    Pon_Carpeta(Carpeta_Superior(carpeta_));
    if (!restrictFlag || permitidas_.empty()) return;
    int dentro = 0;
    for (const DString& c : permitidas_)
        if (Dentro_De_Carpeta(c, carpeta_)) ++dentro;
    if (dentro == 0) {
        modo_lista_ = true;
        carpeta_ = antes;
    } else {
        modo_lista_ = false;
    }
}

void TPageFileOpen::Rellena_Nombre() {
    const int i = lstElements_->selectedIndex;
    if (i < 0 || i >= static_cast<int>(filas_.size()) || modo_lista_) return;
    const DString& nombre = filas_[static_cast<size_t>(i)];
    if (nombre == "..") return;
    const TStringNomFitx ruta(rutas_filas_[static_cast<size_t>(i)]);
    if (plat::Es_Carpeta(ruta.Nombre_Sistema().c_str())) return;
    txtFile_->text = kind == kDialogoGuardarComo ? Nombre_Sin_Extension(nombre) : nombre;
    txtFile_->cursor = static_cast<int32_t>(std::strlen(txtFile_->text.c_str()));
}

void TPageFileOpen::Abre_Fila() {
    const int i = lstElements_->selectedIndex;
    if (i < 0 || i >= static_cast<int>(filas_.size())) return;
    const DString nombre = filas_[static_cast<size_t>(i)];
    if (nombre == ".." && !modo_lista_) {
        TPDAUIEngineCommand c(this, "openFolderParent");
        OnCommand(c);
        return;
    }
    TStringNomFitx ruta;
    if (modo_lista_) {
        ruta.Set_nom_total(Con_Separador(rutas_filas_[static_cast<size_t>(i)]));
        modo_lista_ = false;
    } else {
        // The row's own path: a list callback may list entries of other folders.
        ruta.Set_nom_total(rutas_filas_[static_cast<size_t>(i)]);
        if (!plat::Es_Carpeta(ruta.Nombre_Sistema().c_str()) && Con_Separador(ruta.npath()) != carpeta_)
            Pon_Carpeta(ruta.npath());
    }
    if (plat::Es_Carpeta(ruta.Nombre_Sistema().c_str())) {
        if (chosenPath.IsEmpty()) txtFile_->text = "";
        Pon_Carpeta(ruta.d_str());
        Refresca();
        carpeta_cambiada_ = true;
    } else {
        txtFile_->text = nombre;
        // Every open kind answers with the chosen file at once (the viewer's open commands ask
        // with kind 1, which shows the name box): only the save kinds wait for the name.
        if (!Es_Dialogo_Guardar(kind)) {
            TPDAUIEngineCommand c(this, "ok2");
            OnCommand(c);
            return;
        }
        if (kind == kDialogoGuardarComo) txtFile_->text = Nombre_Sin_Extension(nombre);
    }
    TPDAUIEngineCommand r(this, "refreshbuttons");
    OnCommand(r);
}

void TPageFileOpen::Confirma() {
    TStringNomFitx ruta;
    ruta.Set_Path_y_Fitx(carpeta_.c_str(), txtFile_->text.c_str());
    if (!txtFile_->text.IsEmpty() && plat::Es_Carpeta(ruta.Nombre_Sistema().c_str())) {
        Pon_Carpeta(ruta.d_str());
        txtFile_->text = "";
        Refresca();
        return;
    }
    if (txtFile_->text.IsEmpty()) return;
    // A saved name shown without its extension gets the chosen type's back, so that the question
    // before replacing a file asks about the file that would be written.
    if (kind == kDialogoGuardarComo) {
        const std::vector<DString> p = Patrones();
        if (!p.empty() && !Admite(p, ruta) && std::strncmp(p[0].c_str(), "*.", 2) == 0 && p[0] != "*.*")
            ruta.Set_nom_total(ruta.d_str() + (p[0].c_str() + 1));
    }
    tecleada_ = ruta.d_str();
    const DString nombre(ruta.nom_fitx_ext());
    const bool existe = TFitxUtils::Verifica_Existencia_Archivo(ruta);
    if (kind == 0 && !existe) {
        const DString t = Formatea_Texto_Idioma(Texto_De(engine, "{E50}"), nombre);
        app_.ShowMessageBox(t.c_str(), lblTitle_->label.c_str(), 0x1000, 0, nullptr, nullptr);
        return;
    }
    if (kind == kDialogoGuardarComo && existe) {
        const DString t = Formatea_Texto_Idioma(Texto_De(engine, "{E14}"), nombre);
        const DString titulo = Texto_De(engine, "{E1}");
        app_.ShowMessageBox(t.c_str(), titulo.c_str(), 0x1004, 0, nullptr, "ok2Overwrite");
        return;
    }
    Acepta();
}

void TPageFileOpen::Acepta() {
    chosenPath = tecleada_;
    chosenType = cbbFileType_->GetSelectedIndex();
    if (!waitFlag) app_.Engine().EndFileOpen(1, chosenPath.c_str(), chosenType);
    Close(1);
}

bool TPageFileOpen::OnKeyDown(int key, bool& handled, bool& swallow) {
    // Backspace goes up and Return opens, except while a text box takes them.
    const bool texto = focused == txtFile_ || focused == txtFolder_;
    if ((key == 8 || key == 13) && !texto) {
        TPDAUIEngineCommand c(this, key == 8 ? "openFolderParent" : "ok");
        OnCommand(c);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

bool TPageFileOpen::OnKeyUp(int key, bool& handled, unsigned ms) {
    if (handled) return true;
    return TPDAUIEngineElementPage::OnKeyUp(key, handled, ms);
}

void TPageFileOpen::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        Refresca();
    } else if (t == "fileTypeChanged") {
        const int i = cbbFileType_->GetSelectedIndex();
        cbbFileType_->SetSelectedIndex(i);
        const std::vector<DString> por_tipo = Parte(filterFolders, '|', true);
        if (i >= 0 && i < static_cast<int>(por_tipo.size())) {
            std::vector<DString> lista;
            for (const DString& x : Parte(por_tipo[static_cast<size_t>(i)], ';', false)) {
                TStringNomFitx n(x);
                n.ExpandePathMyDocs();
                lista.push_back(Con_Separador(n.d_str()));
            }
            if (!lista.empty()) {
                permitidas_ = lista;
                bool dentro = false;
                for (const DString& p : permitidas_) dentro = dentro || Dentro_De_Carpeta(p, carpeta_);
                if (!dentro) Pon_Carpeta(permitidas_[0]);
            }
        }
        Refresca();
    } else if (t == "openFolderParent") {
        if (!modo_lista_) Sube();
        Refresca();
        carpeta_cambiada_ = true;
    } else if (t == "listBoxElementSelectedChanged") {
        if (!nombre_tecleado_) Rellena_Nombre();
        TPDAUIEngineCommand r(this, "refreshbuttons");
        OnCommand(r);
    } else if (t == "refreshbuttons" || t == "fileNameChanged") {
        Invalidate();
    } else if (t == "folderNameChanged") {
        TStringNomFitx n(txtFolder_->text);
        n.ExpandePathMyDocs();
        // A typed folder is honoured even where the restrict flag would not go.
        if (plat::Es_Carpeta(n.Nombre_Sistema().c_str())) {
            tecleada_ = n.d_str();
            modo_lista_ = false;
            Pon_Carpeta(n.d_str());
            SetFocus(txtFile_, 1);
            Refresca();
        }
    } else if (t == "fileNameChangedAndLeaved") {
        nombre_tecleado_ = true;
    } else if (t == "ok") {
        Abre_Fila();
    } else if (t == "ok2") {
        Confirma();
    } else if (t == "ok2Overwrite") {
        const auto* caja = dynamic_cast<const TPageMessageBox*>(c.sender);
        if (caja && caja->answer == TPageMessageBox::kSi) Acepta();
    } else if (t == "cancel") {
        if (!waitFlag) app_.Engine().EndFileOpen(0, "", 0);
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the folder dialog ---------------------------------------------------------------------------

namespace {
// Deeper than this the tree is not opened.
constexpr int kMaxNivelesCarpetas = 64;
}  // namespace

TPageFolderOpen::TPageFolderOpen(TZelnorApp& app, const DString& inicial) : app_(app) {
    name = "pageFolderOpen";
    TStringNomFitx n(inicial);
    n.ExpandePathMyDocs();
    if (n.IsEmpty()) n.Set_Path_Exe();
    currentFolder = n.d_str();
}

TPageFolderOpen::~TPageFolderOpen() = default;

void TPageFolderOpen::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageFolderOpen");
    name = "pageFolderOpen";
    lblFolder_ = FindElementByName("lblFolder", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    FindElementByName("btnOk", true);
    FindElementByName("btnCancel", true);
    btnOpenFolderParent_ = FindElementByName("btnOpenFolderParent", true);
    if (!lstItems_) std::abort();
    TranslateLabel();
    Refresca();
}

void TPageFolderOpen::Arbol(const std::vector<DString>& partes, int nivel) {
    if (nivel >= kMaxNivelesCarpetas) return;
    DString prefijo = kCarpetaRaiz;
    for (int i = 0; i <= nivel && i < static_cast<int>(partes.size()); ++i)
        prefijo << partes[static_cast<size_t>(i)] << "/";
    if (nivel > 0 && nivel >= static_cast<int>(partes.size())) return;
    Anyade_Carpetas(prefijo, nivel, [&](const DString& ruta) {
        if (!Dentro_De_Carpeta(ruta, currentFolder)) return;
        lstItems_->selectedIndex = lstItems_->NumItems() - 1;
        Arbol(partes, nivel + 1);
    });
}

void TPageFolderOpen::Anyade_Carpetas(const DString& carpeta, int nivel,
                                      const std::function<void(const DString&)>& tras_fila) {
    std::vector<TEntradaDialogo> entradas;
    // Hidden folders are read always: one on the way to the current folder is shown whatever the
    // setting, or the way down would break (maps kept in a dot-folder of the home folder).
    Lista_Carpeta_Dialogo(carpeta, {}, entradas, true);
    const bool ocultas = Dialogos_Muestran_Ocultas();
    TDibIG* icono = resourceManager.GetBitmapCell(DString("toolbar_quorv_zl2"), 9, 32, 32, false);
    for (const TEntradaDialogo& e : entradas) {
        if (!e.carpeta) continue;
        const DString ruta = Con_Separador(e.ruta.d_str());
        if (e.oculta && !ocultas && !Dentro_De_Carpeta(ruta, currentFolder)) continue;
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = e.ruta.nom_fitx_ext();
        it.level = nivel;
        it.image = icono;
        lstItems_->InsertItem(&it);
        rutas_.push_back(ruta);
        if (tras_fila) tras_fila(ruta);
    }
}

void TPageFolderOpen::Refresca() {
    lstItems_->ClearItems();
    lstItems_->selectedIndex = -1;
    rutas_.clear();
    currentFolder = Con_Separador(currentFolder);
    TStringNomFitx mostrada(currentFolder);
    mostrada.ReducePathMyDocs();
    lblFolder_->label = mostrada.d_str();
    std::vector<DString> partes = [&] {
        std::vector<DString> r;
        std::string parte;
        for (const char* s = currentFolder.c_str();; ++s) {
            if (!*s || Es_Separador_Nombre(*s)) {
                if (!parte.empty()) r.emplace_back(parte.c_str());
                parte.clear();
                if (!*s) break;
            } else {
                parte += *s;
            }
        }
        return r;
    }();
    // The root alone lists its own folders; any other folder lists those of its first folder.
    if (partes.empty()) {
        Anyade_Carpetas(DString(kCarpetaRaiz), 0, nullptr);
    } else {
        Arbol(partes, 0);
    }
    btnOpenFolderParent_->enabled = currentFolder != kCarpetaRaiz;
    Relayout();
    const int h = lstItems_->selectedIndex;
    if (h >= 0) {
        const int alto = std::max(1, lstItems_->ItemHeight());
        const int n = std::max(1, lstItems_->height / alto);
        lstItems_->EnsureVisible(h);
        int ultimo = h;
        const TPDAUIEngineElementListBox::ListBoxItem* base = lstItems_->Item(h);
        for (int i = h + 1; i < lstItems_->NumItems(); ++i) {
            const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(i);
            if (!it || !base || it->level <= base->level) break;
            ultimo = i;
        }
        lstItems_->EnsureVisible(std::min(ultimo, h + n - 2 > h ? h + n - 2 : h));
    }
    Invalidate();
}

void TPageFolderOpen::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
    } else if (t == "listBoxElementSelected") {
        const int i = lstItems_->selectedIndex;
        if (i >= 0 && i < static_cast<int>(rutas_.size())) {
            currentFolder = rutas_[static_cast<size_t>(i)];
            Refresca();
        }
    } else if (t == "openFolderParent") {
        currentFolder = Carpeta_Superior(Con_Separador(currentFolder));
        Refresca();
    } else if (t == "ok") {
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
