#include "app/pages/editors/page_menu_skin_manager.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell/zelnor_app.h"
#include "base/files/fichero_kvx.h"
#include "base/files/iterador_fitx.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The text of a skin's description, when it opens and is of a sane size.
bool Lee_Descripcion(const DString& fichero, DString& texto) {
    TFicheroKVX f;
    if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_TEXTO, nullptr)) return false;
    const int64_t n = f.FileSize64();
    bool ok = n >= 0 && n <= TPageMenuSkinManager::kMaxDescripcion;
    if (ok) f.Lee_Todo_Str(texto);
    f.Cierra();
    return ok;
}

bool Es_Skin_En_Uso(const DString& fichero, const DString& en_uso) {
    if (fichero == en_uso) return true;
    DString con(en_uso);
    con << ".cskin";
    return fichero == con;
}

}  // namespace

TPageMenuSkinManager::TPageMenuSkinManager(TZelnorApp& app) : app_(app) {
    name = "pageMenuSkinManager";
}

TPageMenuSkinManager::~TPageMenuSkinManager() = default;

bool TPageMenuSkinManager::Nombre_Imagen_Valido(const DString& nombre) {
    const char* s = nombre.c_str();
    if (!*s || *s == '/' || *s == '\\' || std::strchr(s, ':')) return false;
    // A ".." component, between separators or at either end.
    for (const char* p = s; (p = std::strstr(p, "..")) != nullptr; ++p) {
        const bool inicio = p == s || p[-1] == '/' || p[-1] == '\\';
        const bool fin = p[2] == 0 || p[2] == '/' || p[2] == '\\';
        if (inicio && fin) return false;
    }
    return true;
}

void TPageMenuSkinManager::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageMenuSkinManager");
    name = "pageMenuSkinManager";
    FindElementByName("lblTitle", true);
    lista_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    cancelar_ = FindElementByName("btnCancel", true);
    if (!lista_ || !cancelar_) std::abort();
    FillList();
    if (skinNames.empty()) SetFocus(cancelar_, 1);
}

void TPageMenuSkinManager::FillList() {
    lista_->ClearItems();
    lista_->selectedIndex = -1;
    skinNames.clear();
    const TPDAUIEngineSkinSettings& s = engine->skinSettings;
    DString carpeta(engine->skinsPath);
    if (!carpeta.IsEmpty() && carpeta.Ultimo_Caracter() != '\\' && carpeta.Ultimo_Caracter() != '/')
        carpeta << "\\";
    carpeta << "*";
    TIteradorFitx it{TStringNomFitx(carpeta)};
    int en_uso = -1;
    while (it.Siguiente()) {
        const DString fichero = it.Fitx_Actual.nom_fitx_ext();
        if (!it.Fitx_Actual.es_extension("cskin") || fichero == "." || fichero == ".." || fichero == ".svn")
            continue;
        DString ruta = it.Fitx_Actual.d_str();
        ruta << "\\skin.xml";
        DString titulo(fichero), descripcion, imagen, extension(s.bitmapExtension);
        int version = 0;
        DString texto;
        if (Lee_Descripcion(ruta, texto)) {
            TPDAUIEngineXml raiz;
            std::string copia = texto.c_str();
            raiz.Parse(copia.data());
            titulo = raiz.GetAttribute("title", "");
            descripcion = raiz.GetAttribute("description", "");
            imagen = raiz.GetAttribute("image", "");
            version = raiz.GetAttributeInt("version", 0, 1.0f);
            extension = raiz.GetChildAttribute("bitmapExtension", "value", extension.c_str());
        }
        if (version != s.requiredVersion) continue;
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.label = titulo;
        item.description = descripcion;
        item.description << " (compiled)";
        item.hasDescription = true;
        item.hasCheckBox = true;
        if (!imagen.IsEmpty() && Nombre_Imagen_Valido(imagen)) {
            DString r(it.Fitx_Actual.d_str());
            r << "\\" << imagen;
            TStringNomFitx b(r);
            b.Anyade_Ext_sinohay(extension.c_str());
            item.image = resourceManager.GetBitmap(b.d_str());
        }
        item.checked = Es_Skin_En_Uso(fichero, s.name);
        if (item.checked && en_uso < 0) en_uso = static_cast<int>(skinNames.size());
        lista_->InsertItem(&item);
        skinNames.push_back(fichero);
    }
    if (en_uso >= 0) {
        lista_->selectedIndex = en_uso;
        SetFocus(lista_, 1);
    }
    Relayout();
}

void TPageMenuSkinManager::Elige() {
    const int i = lista_->selectedIndex;
    if (i < 0 || i >= static_cast<int>(skinNames.size())) return;
    DString nombre = skinNames[static_cast<size_t>(i)];
    const DString tema(engine->skinSettings.theme), tema2(engine->skinSettings.theme2);
    DString error;
    // A skin that fails keeps the one in use and the setting: no default skin stands in for it.
    if (engine->Carga_Skin_Exacta(nombre, tema, tema2, tema, error)) {
        Config_EscribeString("Windows", "UISkin_Name", nombre.c_str());
        MarkForReload();
    } else {
        engine->ShowErrorMessage(error, DString());
    }
}

void TPageMenuSkinManager::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
        if (lista_->selectedIndex >= 0) lista_->EnsureVisible(lista_->selectedIndex);
        Invalidate();
    } else if (t == "listBoxElementSelected") {
        Elige();
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
