// make_demo_maps OUTDIR [--fixtures DIR]: writes the demo maps of the program folder
// (demo_detail.rmap, demo_topo.png with demo_topo.map, the JPEG tile set demo_tiles.rtile with its
// tiles and demo_tiles.imp) deterministically; with --fixtures, the
// small files of the map tests into DIR instead.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/fixtures_demo.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

// OziExplorer calibration of the topographic map: its four corners in degrees, WGS 84.
bool Escribe_MAP(const std::string& fichero, int w, int h) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "OziExplorer Map Data File Version 2.2\r\ndemo_topo\r\ndemo_topo.png\r\n1 ,Map Code,\r\n"
                    "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\n"
                    "Magnetic Variation,,,E\r\nMap Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n");
    const double px[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    for (int i = 0; i < 30; ++i) {
        if (i < 4) {
            double lon = kDemoOeste + (kDemoEste - kDemoOeste) * px[i][0] / w;
            double lat = kDemoNorte - (kDemoNorte - kDemoSur) * px[i][1] / h;
            int la = static_cast<int>(lat), lo = static_cast<int>(lon);
            std::fprintf(f, "Point%02d,xy,%5d,%5d,in, deg,%4d,%8.4f,N,%4d,%8.4f,E, grid,   ,           ,           ,N\r\n",
                         i + 1, static_cast<int>(px[i][0]), static_cast<int>(px[i][1]), la, (lat - la) * 60.0, lo,
                         (lon - lo) * 60.0);
        } else {
            std::fprintf(f, "Point%02d,xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,           ,           ,N\r\n",
                         i + 1);
        }
    }
    std::fprintf(f, "Projection Setup,,,,,,,,,,\r\nMap Feature = MF ; Map Comment = MC     These follow if they exist\r\n"
                    "Track File = TF      These follow if they exist\r\nMoving Map Parameters = MM?    These follow if they exist\r\n"
                    "MM0,Yes\r\nMMPNUM,4\r\n");
    for (int i = 0; i < 4; ++i)
        std::fprintf(f, "MMPXY,%d,%d,%d\r\n", i + 1, static_cast<int>(px[i][0]), static_cast<int>(px[i][1]));
    for (int i = 0; i < 4; ++i)
        std::fprintf(f, "MMPLL,%d,%11.6f,%11.6f\r\n", i + 1, kDemoOeste + (kDemoEste - kDemoOeste) * px[i][0] / w,
                     kDemoNorte - (kDemoNorte - kDemoSur) * px[i][1] / h);
    std::fprintf(f, "IWH,Map Image Width/Height,%d,%d\r\n", w, h);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fixtures") == 0) {
        std::string error;
        if (!Escribe_Fixtures(argv[2], error)) {
            std::fprintf(stderr, "make_demo_maps: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "use: make_demo_maps OUTDIR | make_demo_maps --fixtures DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    const int lado = 4096;
    TOpcionesRMAP o;
    o.version = 10;
    o.bits = 16;
    o.celda = 256;
    o.niveles = 6;
    o.con_extra = true;
    o.extra = Calibracion_Detalle(lado, "demo_detail.rmap");
    std::string error;
    if (!Escribe_RMAP((dir + "/demo_detail.rmap").c_str(), Imagen_Detalle(lado), o, nullptr, error)) {
        std::fprintf(stderr, "make_demo_maps: %s\n", error.c_str());
        return 1;
    }
    TImagenDemo topo = Imagen_Topo(1024, 768);
    if (!Escribe_PNG_RGB(dir + "/demo_topo.png", topo) || !Escribe_MAP(dir + "/demo_topo.map", 1024, 768)) {
        std::fprintf(stderr, "make_demo_maps: cannot write the topographic map\n");
        return 1;
    }
    if (!Escribe_Demo_Teselas(dir, error)) {
        std::fprintf(stderr, "make_demo_maps: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
