// A page of coloured elements for the engine's tests on the harness, and the frame helpers they share.
#pragma once
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/harness/ui_harness.h"

// A filled rectangle that raises its command when tapped and counts its timer and long presses.
class TElementoColor : public TPDAUIEngineElement {
  public:
    TElementoColor(TColorIG c, const char* comando, int x, int y, int w, int h) : color(c) {
        onCommand = comando;
        left = x, top = y, width = w, height = h;
    }
    void Paint(IDC& dc) override {
        dc.SetBrush(color);
        dc.SetPen(color, 1, 0);
        dc.Rectangle(GetScreenRect());
    }
    void OnTimer() override { ++disparos; }
    bool OnLongPress(int x, int y, bool& handled) override {
        ++pulsaciones_largas;
        return TPDAUIEngineElement::OnLongPress(x, y, handled);
    }
    TColorIG color;
    int disparos = 0;
    int pulsaciones_largas = 0;
};

// A page filled with one colour holding its elements; it records the commands that reach it.
class TPaginaColores : public TPDAUIEngineElementPage {
  public:
    explicit TPaginaColores(TColorIG fondo, const char* nombre = "prueba") : fondo_(fondo) { name = nombre; }
    TElementoColor* Anyade(TColorIG c, const char* comando, int x, int y, int w, int h) {
        hijos.push_back(std::make_unique<TElementoColor>(c, comando, x, y, w, h));
        return hijos.back().get();
    }
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* n,
              TFicheroKVX* f = nullptr) override {
        TPDAUIEngineElementPage::Load(e, p, padre, n, f);
        for (auto& h : hijos) {
            const TRectIG r(h->left, h->top, h->width, h->height);
            h->Load(e, this, this, nullptr);
            h->left = r.left, h->top = r.top, h->width = r.right, h->height = r.bottom;
        }
    }
    void Paint(IDC& dc) override {
        dc.SetBrush(fondo_);
        dc.SetPen(fondo_, 1, 0);
        dc.Rectangle(TRectIG(left, top, left + width, top + height));
        for (auto& h : hijos) h->Paint(dc);
    }
    TPDAUIEngineElement* HitTest(int x, int y) override {
        if (x < left || x >= left + width || y < top || y >= top + height) return nullptr;
        for (auto& h : hijos)
            if (TPDAUIEngineElement* e = h->HitTest(x - left, y - top)) return e;
        return this;
    }
    TPDAUIEngineElement* FindById(int n) override {
        if (id == n) return this;
        for (auto& h : hijos)
            if (h->id == n) return h.get();
        return nullptr;
    }
    void CollectElements(VectorP<TPDAUIEngineElement>& lista) override {
        for (auto& h : hijos) lista.Inserta(h.get());
    }
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back(c.command.c_str());
        remitentes.push_back(c.sender);
        if (c.command == "load") cargas++;
        else c.handled = true;
        if (!tomar) c.taken = false;
    }
    bool OnDoubleClick(int, int, int) override {
        ++dobles;
        return true;
    }
    bool tomar = true;
    int cargas = 0;
    int dobles = 0;
    std::vector<std::string> comandos;
    std::vector<TPDAUIEngineElement*> remitentes;
    std::vector<std::unique_ptr<TElementoColor>> hijos;

  private:
    TColorIG fondo_;
};

// The two-element page of the tests: red at (20, 20, 80 x 60), blue at (120, 200, 100 x 80), on grey.
inline std::unique_ptr<TPaginaColores> Pagina_Dos_Colores() {
    auto p = std::make_unique<TPaginaColores>(TColorIG(128, 128, 128), "principal");
    p->fullScreen = 1;
    p->left = 0, p->top = 0, p->width = 240, p->height = 320;
    p->Anyade(TColorIG(255, 0, 0), "rojo", 20, 20, 80, 60);
    p->Anyade(TColorIG(0, 0, 255), "azul", 120, 200, 100, 80);
    return p;
}

inline uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// Reads an 8-bit RGB PNG into RGB565; false when it cannot be read.
inline bool Lee_PNG_565(const std::string& fichero, std::vector<uint16_t>& px, int& w, int& h) {
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, fichero.c_str())) return false;
    im.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr)) return false;
    w = static_cast<int>(im.width);
    h = static_cast<int>(im.height);
    px.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = Rgb565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return true;
}

inline bool Escribe_PNG_565(const std::string& fichero, const std::vector<uint16_t>& px, int w, int h) {
    std::vector<png_byte> rgb(px.size() * 3);
    for (size_t i = 0; i < px.size(); ++i) {
        const uint16_t v = px[i];
        rgb[i * 3] = static_cast<png_byte>(((v >> 11) & 31) * 255 / 31);
        rgb[i * 3 + 1] = static_cast<png_byte>(((v >> 5) & 63) * 255 / 63);
        rgb[i * 3 + 2] = static_cast<png_byte>((v & 31) * 255 / 31);
    }
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    im.width = static_cast<png_uint_32>(w);
    im.height = static_cast<png_uint_32>(h);
    im.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&im, fichero.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Compares a frame with a golden picture of tests/data/golden: every channel within tolerancia
// (in 8-bit steps). With QUORV_GOLDEN_NUEVO set the frame becomes the golden picture instead.
inline void Compara_Con_Golden(const std::vector<uint16_t>& px, int w, int h, const std::string& nombre,
                               int tolerancia = 8) {
    const std::string golden = std::string(QUORV_TEST_DATA) + "/golden/" + nombre;
    if (std::getenv("QUORV_GOLDEN_NUEVO")) {
        ASSERT_TRUE(Escribe_PNG_565(golden, px, w, h));
        return;
    }
    std::vector<uint16_t> g;
    int gw = 0, gh = 0;
    ASSERT_TRUE(Lee_PNG_565(golden, g, gw, gh)) << golden;
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    int peores = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const int dr = std::abs(((px[i] >> 11) & 31) - ((g[i] >> 11) & 31)) * 8;
        const int dg = std::abs(((px[i] >> 5) & 63) - ((g[i] >> 5) & 63)) * 4;
        const int db = std::abs((px[i] & 31) - (g[i] & 31)) * 8;
        if (dr > tolerancia || dg > tolerancia || db > tolerancia) ++peores;
    }
    if (peores) ::mkdir(QUORV_TEST_OUT, 0755);
    if (peores) Escribe_PNG_565(std::string(QUORV_TEST_OUT) + "/" + nombre, px, w, h);
    EXPECT_EQ(peores, 0) << nombre << ": the frame is in " << QUORV_TEST_OUT;
}
