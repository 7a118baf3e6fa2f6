// TDibIGyMask: an icon, a file name with a bitmap whose bottom-right colour became transparent when
// it was loaded (pictures that carry their own alpha keep it).
#pragma once
#include "base/files/nom_fitx.h"
#include "graphics/bitmaps/dib_ig.h"

class TFicheroKVX;

class TDibIGyMask {
public:
    // Icons no wider than this get their bottom-right colour made transparent.
    static constexpr int kAnchoMaxTransparente = 64;

    TDibIGyMask() = default;
    TDibIGyMask(const TDibIGyMask& o);
    TDibIGyMask& operator=(const TDibIGyMask& o);
    ~TDibIGyMask() = default;

    // A memory bitmap, with a new transparency plane when asked.
    bool Crea(int ancho, int alto, int bits, bool con_plano);
    int Width() const { return dib_.Width(); }
    int Height() const { return dib_.AHeight(); }
    int MemoriaUsada() const;

    // Reads any picture the picture reader knows. A name that does not exist is still tried when it
    // lies in a track container ("btrk") or in a zip archive.
    bool Lee(const char* nombre, DString* error);
    // A BMP with its file header from an open file.
    bool Lee_BMP(TFicheroKVX& f);
    // Draws the other icon of the same size over this one, in the rasteriser's 16-bit form.
    void Superpone(TDibIGyMask& otro);

    TDibIG& Dib() { return dib_; }
    const TDibIG& Dib() const { return dib_; }

    TStringNomFitx nombre;

private:
    TDibIG dib_;
};
