// TIteradorFitx: the wildcard iterator over a folder ("\maps\*.gpx") or over the entries of an
// archive ("\maps\pack.zip!\*.png", through the installed archive listing).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "platform/files.h"

class TListadoArchivo;

class TIteradorFitx {
  public:
    // Prepares the search; nothing is read before the first Siguiente.
    explicit TIteradorFitx(const TStringNomFitx& patron);
    ~TIteradorFitx();
    TIteradorFitx(const TIteradorFitx&) = delete;
    TIteradorFitx& operator=(const TIteradorFitx&) = delete;

    // Moves to the next matching entry; false at the end.
    bool Siguiente();
    operator const char*() const { return Fitx_Actual.nom_total(); }

    TStringNomFitx Fitx_Actual;  // the entry found last, as a whole name
    TTemps Fecha;                // its last-write date, only with Con_Fecha
    bool Es_Carpeta = false;
    bool Es_Enlace = false;  // a symbolic link (Es_Carpeta and the rest describe its target)
    uint32_t Tamanyo = 0;  // 0 for folders and archive entries
    bool Con_Fecha = false;
    bool Con_Ocultos = false;

  private:
    bool Paso_Carpeta(bool& oculto);
    bool Paso_Archivo();

    TStringNomFitx patron_;  // slashes turned into backslashes
    TStringNomFitx base_;    // the pattern as given: found names resolve against its folder
    int32_t modo_ = 0;       // 0 folder search, 1 archive listing, 2 archive listing ended
    // The folder search: the entries read when it started and the next one to look at.
    bool buscando_ = false;
    bool acabado_ = false;
    std::vector<plat::TEntradaCarpeta> entradas_;
    size_t siguiente_ = 0;
    std::string hoja_patron_;
    // The archive listing.
    TStringNomFitx archivo_;
    DString patron_miembro_;
    std::unique_ptr<TListadoArchivo> listado_;
};
