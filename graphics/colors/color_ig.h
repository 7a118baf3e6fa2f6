// TColorIG: the system's one colour value, a 32-bit word with red in the low byte, then green,
// blue and alpha (the low three bytes are the device's colour-reference layout). TColoresIG: the
// named colours, the device's system colours and the default colour cycle of new elements.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class TColorIG {
public:
    TColorIG() = default;
    TColorIG(int r, int g, int b) : c_(Empaqueta(r, g, b, 0)) {}
    TColorIG(int r, int g, int b, int a) : c_(Empaqueta(r, g, b, a)) {}
    // The word as it is: its top byte becomes the alpha.
    explicit TColorIG(uint32_t palabra) : c_(palabra) {}
    void Set24(uint32_t palabra) { c_ = palabra; }
    uint32_t Palabra() const { return c_; }

    int Red() const { return c_ & 0xFF; }
    int Green() const { return (c_ >> 8) & 0xFF; }
    int Blue() const { return (c_ >> 16) & 0xFF; }
    int Alpha() const { return (c_ >> 24) & 0xFF; }
    void SetAlpha(int a) { c_ = (c_ & 0xFFFFFFu) | (static_cast<uint32_t>(a & 0xFF) << 24); }

    bool operator==(const TColorIG& o) const { return c_ == o.c_; }
    bool operator!=(const TColorIG& o) const { return c_ != o.c_; }

    // Red and blue exchanged, alpha dropped: a 24- or 32-bit pixel read as a little-endian word.
    uint32_t Col24inv() const { return ((c_ & 0xFF) << 16) | (c_ & 0xFF00) | ((c_ >> 16) & 0xFF); }
    uint16_t Col16bits_565() const {
        return static_cast<uint16_t>(((Red() >> 3) << 11) | ((Green() >> 2) << 5) | (Blue() >> 3));
    }
    uint16_t Col16bits_555() const {
        return static_cast<uint16_t>(((Red() >> 3) << 10) | ((Green() >> 3) << 5) | (Blue() >> 3));
    }
    uint16_t Col16bits() const { return Col16bits_565(); }
    uint16_t Col16bits(int formato) const { return formato == 555 ? Col16bits_555() : Col16bits_565(); }
    // From a 16-bit pixel; the low bits stay 0 and the alpha is 0.
    void Lee16bits_565(uint16_t v) { c_ = Empaqueta((v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3, 0); }
    void Lee16bits(uint16_t v) { Lee16bits_565(v); }
    void Lee16bits_555(uint16_t v) {
        c_ = Empaqueta(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, 0);
    }

    // Hexadecimal "RRGGBB" or "#RRGGBB", or "AARRGGBB" whose alpha goes only to *alpha.
    // A null text gives the device's button-face colour.
    void DecodeFromString(const char* texto, int* alpha = nullptr);
    void Invierte_Rojo_Azul() { c_ = Col24inv(); }
    void SetRandom();
    void MultiplicaPor(float f);
    void SumaPor(int n);
    int MediaGris() const;
    int MediaGrisQuick() const { return (11 * Red() + 16 * Green() + 5 * Blue()) >> 5; }
    TColorIG Negative() const { return TColorIG(c_ ^ 0xFFFFFFu); }
    TColorIG Negative2() const;
    TColorIG OppositeBW() const;

    // System-colour markers: top byte 0x80 + n, channels 0, for system colour n of the device.
    void LeeColorSistemaWin(int n) { c_ = static_cast<uint32_t>(n | 0x80) << 24; }
    void DescodificaColorSistema();
    void GetColorName(DString& nombre) const;

    // Pre-multiplication by the alpha (255 opaque).
    void Set_Premultiplied();
    void Cancel_Premultiplied();

private:
    static uint32_t Empaqueta(int r, int g, int b, int a) {
        return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
               (static_cast<uint32_t>(b & 0xFF) << 16) | (static_cast<uint32_t>(a & 0xFF) << 24);
    }
    uint32_t c_ = 0;
};

// Tolerance 0: the whole words must be equal. Otherwise each of red, green and blue may differ by
// at most the tolerance (alpha ignored).
bool Compara_Colores(const TColorIG& a, const TColorIG& b, uint8_t tolerancia);

class TColoresIG {
public:
    static TColorIG F_Black() { return TColorIG(0x000000u); }
    static TColorIG F_White() { return TColorIG(0xFFFFFFu); }
    static TColorIG F_Gray() { return TColorIG(0x777777u); }
    static TColorIG F_LtGray() { return TColorIG(0x999999u); }
    static TColorIG F_LtRed() { return TColorIG(0x0000FFu); }
    static TColorIG F_LtGreen() { return TColorIG(0x00FF00u); }
    static TColorIG F_LtBlue() { return TColorIG(0xFF0000u); }
    static TColorIG F_DarkRed() { return TColorIG(0x000077u); }
    static TColorIG F_DarkGreen() { return TColorIG(0x007700u); }
    static TColorIG F_DarkBlue() { return TColorIG(0x770000u); }
    static TColorIG F_LtCyan() { return TColorIG(0xFFFF00u); }
    static TColorIG F_DarkCyan() { return TColorIG(0x777700u); }
    static TColorIG F_Yellow() { return TColorIG(0x00FFFFu); }
    static TColorIG F_DarkYellow() { return TColorIG(0x007777u); }
    static TColorIG F_Magenta() { return TColorIG(0xFF00FFu); }
    static TColorIG F_Brown() { return TColorIG(0x004080u); }
    static TColorIG F_clBtnFace() { return Sistema(15); }
    static TColorIG F_clHighlight() { return Sistema(13); }
    static TColorIG F_clHighlightText() { return Sistema(14); }
    static TColorIG F_clMenuText() { return Sistema(7); }

    static TColorIG Siguiente_Color_Predeterminado();
    // As above; a white draw is followed by one further draw, whatever it gives.
    static TColorIG Siguiente_Color_Predeterminado_NoW();
    // The cycle from a comma-separated list of hexadecimal words in the word's own order
    // (blue-green-red); at most 16 are kept. The cursor is not reset.
    static void Lee_Predeterminados(const char* lista);

    // The device's current value of system colour n.
    static TColorIG Sistema(int n);

    static constexpr int kMaxPredeterminados = 16;
    static TColorIG predeterminados[kMaxPredeterminados];
    static int32_t num_colores_predeterminados;
    static int32_t num_predeterminado_select;
};

// Setting that holds the default colour cycle, and its default.
constexpr const char* SECCION_COLORES = "Colores";
constexpr const char* CLAVE_COLORES_BASICOS = "Basic__Colors";
constexpr const char* COLORES_BASICOS_DEFECTO =
    "000000,FFFFFF,FF0000,00FF00,0000FF,FFFF00,FF00FF,00FFFF,770000,007700,000077,777700,770077,007777";
// Reads the cycle from the setting; the engine calls it at start-up and after a reset to defaults.
void Lee_Colores_Predeterminados_Config();
