// TPageFileOpen: the file open and save dialog of the engine's file requests and of the property
// sheet's file fields. It browses folders ("/" is the top), lists the folders and the files of the
// chosen type in name order without regard to case, lets the user type a name, and checks that an
// opened file exists and that a saved one may be replaced. TPageFolderOpen chooses a folder from a
// tree: the folders on the way down to the current one, each opened one level deeper.
//
// Entries that cannot be read (a link to nothing) are not listed, nor hidden ones; a folder that
// cannot be read lists nothing and leaves the page usable.
#pragma once
#include <functional>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "ui/elements/page/page.h"

class TZelnorApp;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;

// The top of the folder tree.
constexpr const char* kCarpetaRaiz = "/";

// One listed entry: its full path, whether it is a folder and whether it is hidden (its name
// starts with a dot).
struct TEntradaDialogo {
    TStringNomFitx ruta;
    bool carpeta = false;
    bool oculta = false;
};

// The entries of a folder (ending in a separator) that a file dialog lists: every readable folder
// and every file whose extension one of the patterns allows ("*.*" every file), sorted by name
// without regard to case. Links to nothing are left out, and hidden entries unless asked for; false
// when the folder cannot be read.
bool Lista_Carpeta_Dialogo(const DString& carpeta, const std::vector<DString>& patrones,
                           std::vector<TEntradaDialogo>& entradas, bool ocultas = false);
// Whether the dialogs list hidden entries: the setting "Show_Hidden" of section "Files".
bool Dialogos_Muestran_Ocultas();
// The folder above one ("/a/b/" gives "/a/"); the top stays the top.
DString Carpeta_Superior(const DString& carpeta);
// The folder with its closing separator.
DString Con_Separador(const DString& carpeta);
// Whether the path is the folder or lies inside it (without regard to case).
bool Dentro_De_Carpeta(const DString& carpeta, const DString& ruta);

class TPageFileOpen : public TPDAUIEngineElementPage {
  public:
    TPageFileOpen(TZelnorApp& app, const TOpenFileNameQuorv& peticion);
    ~TPageFileOpen() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The request's fields as the page uses them.
    bool waitFlag = false;
    int kind = 0;  // 0 open an existing file, 3 save with the overwrite question, else any name
    DString chosenPath;
    DString title;
    DString folders;
    DString filters;
    DString filterFolders;
    int chosenType = 0;  // counted from 0
    bool restrictFlag = false;
    FuncionListaDialogo listCallback = nullptr;
    void* listUserData = nullptr;

    const DString& CurrentFolder() const { return carpeta_; }
    const std::vector<DString>& RowNames() const { return filas_; }
    bool FolderListMode() const { return modo_lista_; }

  private:
    void Refresca();
    void Lista(bool con_padre);
    // The listing as the request's list callback leaves it.
    void Pasa_Por_Llamada(std::vector<TEntradaDialogo>& entradas);
    void Sube();
    void Rellena_Nombre();
    void Abre_Fila();
    void Confirma();
    void Acepta();
    DString Nombre_Sin_Extension(const DString& nombre) const;
    std::vector<DString> Patrones() const;
    void Pon_Carpeta(const DString& carpeta);

    TZelnorApp& app_;
    DString carpeta_;
    DString tecleada_;
    std::vector<DString> filas_;
    std::vector<DString> rutas_filas_;  // each row's whole path
    std::vector<DString> permitidas_;
    bool nombre_tecleado_ = false;
    bool carpeta_cambiada_ = false;
    bool modo_lista_ = false;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* boxFile_ = nullptr;
    TPDAUIEngineElementTextBox* txtFolder_ = nullptr;
    TPDAUIEngineElementTextBox* txtFile_ = nullptr;
    TPDAUIEngineElementComboBox* cbbFileType_ = nullptr;
    TPDAUIEngineElementListBox* lstElements_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnOpenFolderParent_ = nullptr;
};

class TPageFolderOpen : public TPDAUIEngineElementPage {
  public:
    TPageFolderOpen(TZelnorApp& app, const DString& inicial);
    ~TPageFolderOpen() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The chosen folder, with its closing separator after the first refresh.
    DString currentFolder;
    const std::vector<DString>& RowPaths() const { return rutas_; }

  private:
    void Refresca();
    void Arbol(const std::vector<DString>& partes, int nivel);
    // The rows of the folders inside carpeta at the indent level; tras_fila runs after each row
    // with its path.
    void Anyade_Carpetas(const DString& carpeta, int nivel, const std::function<void(const DString&)>& tras_fila);

    TZelnorApp& app_;
    std::vector<DString> rutas_;
    TPDAUIEngineElement* lblFolder_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* btnOpenFolderParent_ = nullptr;
};
