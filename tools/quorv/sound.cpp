// quorv sound: the sound and guidance code as the program runs it.
//   quorv sound ogg2wav IN OUT               decodes a voice file; prints
//                                            "wav CHANNELS RATE BYTERATE ALIGN BITS DATABYTES"
//   quorv sound words METRES CODE [SECOND]   the words of an announcement at that distance: a
//                                            "word NAME" line per word file, then
//                                            "icon DAY NIGHT" (members of the icon archives) or "icon -"
//   quorv sound install DIR                  installs the voice pack into the program folder DIR;
//                                            prints "installed ID PACK FILES" or "current ID"
//   quorv sound signpost TEXT OUT.png [--scale 2]  draws the signpost on its plate; prints
//                                            "signpost W H ITEMS LINES"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "base/files/nom_fitx.h"
#include "graphics/dc/idc.h"
#include "graphics/graficos_inicio.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/pictures/png_escritura.h"
#include "platform/draw/dibujo.h"
#include "routing/guidance/signpost.h"
#include "settings/lang/idioma_gps.h"
#include "platform/files.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/sound/ogg_wav.h"
#include "routing/sound/pack_sonidos.h"
#include "tools/quorv/quorv.h"

namespace {

uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

int Ogg2Wav(const std::vector<std::string>& a) {
    if (a.size() != 3) {
        std::fprintf(stderr, "use: quorv sound ogg2wav IN OUT\n");
        return 2;
    }
    if (!plat::Existe(a[1].c_str())) {
        std::fprintf(stderr, "error: cannot open %s\n", a[1].c_str());
        return 1;
    }
    if (!Convierte_OGG_a_WAV(a[1].c_str(), a[2].c_str())) {
        std::fprintf(stderr, "error: %s is not an Ogg Vorbis file\n", a[1].c_str());
        return 1;
    }
    FILE* f = plat::Abre_Stream(a[2].c_str(), "rb");
    unsigned char h[44];
    const bool ok = f && std::fread(h, 1, 44, f) == 44;
    if (f) std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "error: cannot read %s\n", a[2].c_str());
        return 1;
    }
    std::printf("wav %u %u %u %u %u %u\n", Le(h + 22, 2), Le(h + 24, 4), Le(h + 28, 4), Le(h + 32, 2), Le(h + 34, 2),
                Le(h + 40, 4));
    return 0;
}

bool Entero(const std::string& t, int& v) {
    char* fin = nullptr;
    const int64_t n = std::strtoll(t.c_str(), &fin, 10);
    if (t.empty() || *fin || n < -1000000 || n > 1000000) return false;
    v = static_cast<int>(n);
    return true;
}

int Words(const std::vector<std::string>& a) {
    int codigo = 0, segundo = 0;
    char* fin = nullptr;
    const double metros = a.size() > 1 ? std::strtod(a[1].c_str(), &fin) : 0;
    if (a.size() < 3 || a.size() > 4 || !fin || *fin || !Entero(a[2], codigo) ||
        (a.size() == 4 && !Entero(a[3], segundo))) {
        std::fprintf(stderr, "use: quorv sound words METRES CODE [SECOND]\n");
        return 2;
    }
    Vector<TStringNomFitx> lista;
    // As the moving map announces: the distance only when it is worth saying.
    if (metros > 100.0) Palabras_Distancia(metros, lista);
    Palabras_Maniobra(codigo, lista, segundo);
    for (int i = 0; i < lista.Num_Elem(); ++i) std::printf("word %s\n", lista[i].nom_fitx_ext());
    const char* m = Miembro_Icono_Maniobra(codigo);
    if (m)
        std::printf("icon navigation.zip/%s navigation_night.zip/%s\n", m, m);
    else
        std::printf("icon -\n");
    return 0;
}

int Install(const std::vector<std::string>& a) {
    if (a.size() != 2) {
        std::fprintf(stderr, "use: quorv sound install DIR\n");
        return 2;
    }
    if (!plat::Es_Carpeta(a[1].c_str())) {
        std::fprintf(stderr, "error: no folder %s\n", a[1].c_str());
        return 1;
    }
    const DString id = Identidad_Pack_Sonidos();
    if (Pack_Sonidos_Instalado(a[1].c_str(), id)) {
        std::printf("current %s\n", id.c_str());
        return 0;
    }
    DString error;
    TResultadoPack r;
    if (!Instala_Pack_En(a[1].c_str(), id, error, nullptr, &r)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    std::printf("installed %s %s %d\n", id.c_str(), TStringNomFitx(r.pack).nom_fitx_ext(), r.ficheros);
    return 0;
}

// A 32-bit surface with its drawing context, black until drawn.
struct TSuperficieSignpost {
    TSuperficieSignpost(int w, int h, int escala) : w(w), h(h) {
        plat::TInfoDib info;
        info.cab.ancho = w;
        info.cab.alto = -h;
        info.cab.bits = 32;
        void* px = nullptr;
        sup = plat::Superficie_Crea_Seccion(nullptr, info, 0, &px);
        mdc = plat::Contexto_Crea_Compatible(nullptr);
        antes = plat::Contexto_Selecciona(mdc, sup);
        dc.BeginPaint(mdc);
        dc.SetViewSize(w, h);
        dc.escala_dispositivo = escala;
    }
    ~TSuperficieSignpost() {
        dc.EndPaint();
        plat::Contexto_Selecciona(mdc, antes);
        plat::Contexto_Borra(mdc);
        plat::Superficie_Borra(sup);
    }
    int w, h;
    IDC dc;
    plat::TSuperficie* sup = nullptr;
    plat::TSuperficie* antes = nullptr;
    plat::TContexto* mdc = nullptr;
};

int Signpost(const std::vector<std::string>& a) {
    int escala = 1;
    std::vector<std::string> p;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--scale" && i + 1 < a.size()) {
            if (!Entero(a[++i], escala) || escala < 1 || escala > 4) {
                std::fprintf(stderr, "error: the scale is 1 to 4\n");
                return 2;
            }
        } else {
            p.push_back(a[i]);
        }
    }
    if (p.size() != 2) {
        std::fprintf(stderr, "use: quorv sound signpost TEXT OUT.png [--scale 2]\n");
        return 2;
    }
    Base_Inicia();
    Graficos_Inicia();
    if (!DibCache()) Crea_DibCache();
    // The type-'4' prefix is a line of the program folder's language file; without it the line
    // reads as missing.
    DString error_idioma;
    Inicia_Idioma_GPS(error_idioma);
    struct TLibera {
        ~TLibera() { Libera_Idioma_GPS(); }
    } libera;
    TSignPostPaint s;
    int w = 0, h = 0;
    {
        TSuperficieSignpost medida(1, 1, escala);
        s.NewSignPost(medida.dc, DString(p[0].c_str()), nullptr, 14, 1, TColoresIG::F_Black(), 0, 2);
        w = std::max(1, s.Size().width);
        h = std::max(1, s.Size().height);
    }
    TSuperficieSignpost l(w, h, escala);
    // The painter keeps the font it made with the measuring context; the same text again is not
    // measured twice.
    s.NewSignPost(l.dc, DString(p[0].c_str()), nullptr, 14, 1, TColoresIG::F_Black(), 0, 2);
    s.Pinta(l.dc, TPointIG(0, 0), false, true, 0, 0, TColoresIG::F_Black(), 0, 2);
    std::vector<uint8_t> fila(static_cast<size_t>(w) * 3);
    DString error;
    const bool ok = Escribe_PNG_Filas(
        p[1].c_str(), w, h, false,
        [&](int y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = l.dc.GetPixel(TPointIG(x, y)).Palabra();
                fila[3 * x] = static_cast<uint8_t>(c & 0xFF);
                fila[3 * x + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
                fila[3 * x + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
            }
            return fila.data();
        },
        &error);
    if (!ok) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    std::printf("signpost %d %d %d %d\n", w, h, s.Num_Items(), s.Num_Lineas());
    return 0;
}

}  // namespace

int Familia_Sound(const std::vector<std::string>& args) {
    const std::string sub = args.empty() ? "" : args[0];
    if (sub == "ogg2wav") return Ogg2Wav(args);
    if (sub == "words") return Words(args);
    if (sub == "install") return Install(args);
    if (sub == "signpost") return Signpost(args);
    std::fprintf(stderr, "use: quorv sound ogg2wav IN OUT | words METRES CODE [SECOND] | install DIR | signpost TEXT OUT.png "
                 "[--scale 2]\n");
    return 2;
}
