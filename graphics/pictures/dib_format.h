// TDibIGformat: a bitmap that loads itself from any picture source the system reads (BMP, CBMP,
// DEM9, GIF, the own raster and tile formats, plug-in formats, "http://" addresses) and saves BMP
// and PNG. Small pictures become the pixels of the TDibIG part; large rasters stay dynamic: the
// bitmap keeps a large-image source and answers size, pixel and zone requests through it.
//
// Options are one text of blank-separated switches found by substring search: "/ftype=" (the
// extension that chooses the reader, up to ";" or a carriage return), "/OnlyHeader", "/nocache",
// "/forcetiles", "/notiles", "/nobits", and " /x=", " /y=" for SVG sizes. Any other option is
// handed on unchanged to the source that opens the file.
#pragma once
#include <memory>

#include "base/files/nom_fitx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/pictures/grandes_bitmaps.h"

class TItemXML;
class TMonitorProc;

class TDibIGformat : public TDibIG {
public:
    TDibIGformat() = default;
    ~TDibIGformat() override;

    int Width() const override;
    int Height() const override;
    TColorIG GetPixel(int x, int y) const override;
    TColorIG GetPixel_Ex(int x, int y, TParamsSubTDib& params) const override;
    int MemoriaUsada() const override;
    void Deletea() override;
    bool Genera_SubTdib2(TRectIG& origen, TRectIG& destino, TParamsSubTDib& params) override;
    bool EsDinamico() const override { return fuente_ != nullptr; }
    int Bits_Per_Pixel() const override;
    void Aplica_Filtro(const std::shared_ptr<TFiltroDib>& filtro) override;
    void ResetFiltro() override;
    void PrepareToPaint(int ancho, int alto) override;
    void SetTransparentColor(TParansTransparentColor& t) override;
    virtual bool EsTransparente() const;

    using TDibIG::Guarda_CBMP;
    using TDibIG::Lee_CBMP;

    bool Lee(const char* nombre, DString* error, TMonitorProc* monitor = nullptr, const char* opciones = nullptr);
    bool Lee_XML(TItemXML& item, const char* nombre, DString* error, const char* opciones = nullptr);
    static bool Lee_Cabecera_File(const char* nombre, int& ancho, int& alto, int& bits);
    bool Guarda(const char* nombre, DString* error, TMonitorProc* monitor = nullptr);
    int GetNumLevels() const { return fuente_ ? fuente_->GetNumLevels() : -1; }
    bool FragmentaEnCeldas();

    TVisorGrandesBitmaps* Fuente() const { return fuente_.get(); }
    // A hold on the source for a worker that reads it on another thread: the source lives until
    // the last hold goes, even when the bitmap (its map closed meanwhile) is gone before.
    std::shared_ptr<TVisorGrandesBitmaps> Comparte_Fuente() const { return fuente_; }
    // Takes over a large-image source that serves the bitmap's zones (deleted with the bitmap and
    // the last hold); a holder that opened it itself marks it open.
    void Pon_Fuente(TVisorGrandesBitmaps* fuente);
    const TStringNomFitx& Nombre() const { return nombre_; }

private:
    bool Lee2(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones);
    bool Lee_CBMP(const char* nombre, DString* error);
    bool Lee_DEM9(const char* nombre, DString* error);
    bool Lee_GIF(const char* nombre, DString* error);
    bool Lee_PlugIn(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones);
    bool Lee_QuorvGPS_Format(const char* nombre, DString* error, TMonitorProc* monitor, const char* opciones);
    bool Lee_Tiles_Format(const char* nombre, TItemXML* item, DString* error, TMonitorProc* monitor,
                          const char* opciones);
    bool Lee_GranBitmap(const char* nombre, DString* error, TMonitorProc* monitor, int modo, const char* opciones);
    bool Carga_GranBitmapEntero(DString* error);
    bool Guarda_PlugIn(const char* nombre, DString* error, TMonitorProc* monitor);
    bool Guarda_CBMP(const char* nombre, DString* error);

    std::shared_ptr<TVisorGrandesBitmaps> fuente_;
    TStringNomFitx nombre_;
    DString opciones_;
};

// A picture already in memory served in pieces as a large-image source.
class TDibIGFragmenterGrandesBitmaps : public TVisorGrandesBitmaps {
public:
    // Takes the pixels of the bitmap over.
    explicit TDibIGFragmenterGrandesBitmaps(TDibIG& dib);
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char*) override { return true; }
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override;
    bool Cabe_Entero() override { return true; }
    int Bits_Per_Pixel() override { return dib_.Bits_Per_Pixel(); }
    TColorIG GetPixel(int x, int y, int) override { return dib_.GetPixel(x, y); }
    int MemoriaUsada() override { return dib_.MemoriaUsada(); }

private:
    TDibIG dib_;
};
