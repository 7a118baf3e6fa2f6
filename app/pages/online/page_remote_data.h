// TPageRemoteDataDownloader: browses what the online data providers offer and downloads a chosen
// file into the data or map folder. A slider walks providers, a provider's results (folders are
// entered and left through the path stack), the filters and one result's details.
#pragma once
#include <vector>

#include "app/pages/online/visor_paginas.h"
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "comms/online/proveedores.h"
#include "ui/elements/page/page.h"

class TElementoGPS;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementSliderBox;
class TZelnorApp;

class TPageRemoteDataDownloader : public TPDAUIEngineElementPage {
  public:
    explicit TPageRemoteDataDownloader(TZelnorApp& app);
    ~TPageRemoteDataDownloader() override;
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override;
    void OnCommand(TPDAUIEngineCommand& c) override;

    // The folders entered within the current provider, the root ("") first.
    const std::vector<DString>& Ruta() const { return ruta_; }
    // The name of the slider's child shown.
    DString Caja_Mostrada() const;

  private:
    void Lanza(const char* comando);
    void Lista_Proveedores();
    void Lista_Resultados();
    void Pide_Resultados(const DString& carpeta, const char* filtro);
    void Detalle();
    void Descarga();
    void Ok();
    void Cancela();
    void Caja(const char* nombre, const char* subtitulo);
    void Mensaje(const DString& texto);
    bool Seleccion(TPDAUIEngineElementListBox* l) const;

    TZelnorApp& app_;
    TVisorOnlineApp visor_;
    DownloadRemoteData cliente_;
    VectorP<TElementoGPS> proveedores_;
    VectorP<TElementoGPS> resultados_;
    DString proveedor_, resultado_;
    std::vector<DString> ruta_;
    bool flag_ = false;

    TPDAUIEngineElement* lblSubtitle_ = nullptr;
    TPDAUIEngineElementSliderBox* slider_ = nullptr;
    TPDAUIEngineElementListBox* lstProviders_ = nullptr;
    TPDAUIEngineElementListBox* lstResults_ = nullptr;
    TPDAUIEngineElementListBox* lstFilters_ = nullptr;
    TPDAUIEngineElement* btnOk_ = nullptr;
    TPDAUIEngineElement* btnShowFilters_ = nullptr;
    TPDAUIEngineElement* lblDetailTitle_ = nullptr;
    TPDAUIEngineElement* lblDetailDetails_ = nullptr;
};
