// The own destinations (the home and the favourites): the page that lists them under a filter to go
// to one or hand one back, the manager that adds, renames and deletes them, and the new-entry page
// that asks whether a new place is the home or another destination with a name.
#pragma once
#include "app/pages/destinations/destinos_comun.h"

class TListaGeoCodes;
class TPDAUIEngineElementListBox;

class TPageMenuMyDestinations : public TPaginaListaDestinos {
  public:
    TPageMenuMyDestinations(TZelnorApp& app, int modo);
    ~TPageMenuMyDestinations() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    void Rellena(const DString& filtro);
    void Botones();

    int tipo_lista_ = 0;
    // The shown entries, copied from the engine's list in its sorted order.
    VectorP<TGeoCode> lugares_{10, 10, true};
    TPDAUIEngineElement* txtFilter_ = nullptr;
};

class TPageMenuMyDestinationsManager : public TPaginaDestinos {
  public:
    enum : int { kGestiona = 0, kPonCasa = 1 };
    TPageMenuMyDestinationsManager(TZelnorApp& app, int modo);
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

  private:
    // Refills under the filter, highlighting the entry at the place, else the one at list position n.
    void Rellena(const DString& filtro, const TGeoCode* lugar, int n);
    void Rellena_Actual(const TGeoCode* lugar, int n);
    // Saves the list; false after showing the error.
    bool Guarda();
    // The list entry of the highlighted item; null when none.
    TGeoCode* Entrada_Marcada(int* posicion = nullptr);

    int tipo_lista_ = 0;
    int modo_;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElement* txtFilter_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* lblInfo_ = nullptr;
    TPDAUIEngineElement* btnAdd_ = nullptr;
    TPDAUIEngineElement* btnGo_ = nullptr;
    TPDAUIEngineElement* btnDelete_ = nullptr;
    TPDAUIEngineElement* btnRename_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

class TPageMenuMyDestinationsManagerNew : public TPaginaDestinos {
  public:
    enum : int { kPregunta = 0, kGuarda = 1 };
    // The name the page reports for the home.
    static constexpr const char* kNombreCasa = "###HOME";
    TPageMenuMyDestinationsManagerNew(TZelnorApp& app, const TGeoCode& lugar, int modo);
    ~TPageMenuMyDestinationsManagerNew() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TGeoCode lugar;
    DString nombre;
    // The place is to become the home: the manager reads this, never the name.
    bool es_casa = false;

  private:
    bool Casa_Marcada() const;
    DString Nombre_Escrito() const;
    int modo_;
    int tipo_lista_ = 0;
    TPDAUIEngineElement* rdbIsHome_ = nullptr;
    TPDAUIEngineElement* rdbIsOther_ = nullptr;
    TPDAUIEngineElement* boxName_ = nullptr;
    TPDAUIEngineElement* txtName_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};

// Stores a new own destination with the place's content: as the only home, named with the home
// word, or appended under the name; then saves. False with the reason.
bool Guarda_Destino_Nuevo(TZelnorApp& app, TPDAUIEngine* e, int tipo, const TGeoCode& lugar, bool casa,
                          const DString& nombre, DString& error, TGeoCode** nuevo = nullptr);
