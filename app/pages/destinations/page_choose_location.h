// TPageChooseLocation: the hub of destination entry. Its list names the ways to give a place (the
// present position, the current destination, an address, a point on the map, a waypoint,
// coordinates, bearing and distance, a POI, a favourite); a way either yields the place at once or
// opens the page that finds it, and what that page returns becomes the chooser's result. It answers
// the engine's geocode question itself when it was opened for one.
#pragma once
#include <memory>

#include "app/pages/destinations/geocode_resultado.h"
#include "ui/elements/page/page.h"

class TBaliza;
class TElementoGPS;
class TGeoCode;
class TPDAUIEngineElementListBox;
class TZelnorApp;

class TPageChooseLocation : public TPDAUIEngineElementPage, public TPaginaConGeocode {
  public:
    // The list rows' data values, which stay the same whichever rows are shown.
    enum : int {
        kPosicionActual = 0,
        kDestinoActual = 1,
        kDireccion = 2,
        kMapa = 3,
        kCoordenadas = 4,
        kBaliza = 5,
        kRumboDistancia = 6,
        kPOI = 7,
        kFavorito = 8
    };
    TPageChooseLocation(TZelnorApp& app, const DString& titulo, bool contesta_engine, bool oculta_actuales);
    ~TPageChooseLocation() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    TGeoCode& Resultado() override { return *resultado_; }
    // The waypoint of an open coordinate entry; null otherwise.
    TElementoGPS* Baliza_Temporal() const { return temporal_; }

  private:
    void Ejecuta_Via(int via);
    void Empuja(TPDAUIEngineElementPage* pagina, const char* fin);
    // A child's result taken as ours, then "okEnd".
    void Toma_Hijo(TPDAUIEngineCommand& c, bool resultado);
    void Borra_Temporal();
    void Termina(int resultado);

    TZelnorApp& app_;
    DString titulo_;
    bool contesta_engine_;
    bool oculta_actuales_;
    std::unique_ptr<TGeoCode> resultado_;
    TElementoGPS* temporal_ = nullptr;
    TPDAUIEngineElement* lblTitle_ = nullptr;
    TPDAUIEngineElementListBox* lstItems_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnCancel_ = nullptr;
};
