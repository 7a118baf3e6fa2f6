// make_demo_maps OUTDIR [--fixtures DIR]: writes the demo maps of the program folder
// (demo_detail.rmap, demo_topo.png with demo_topo.map, the elevation model demo_dem.cdem, the JPEG tile set demo_tiles.rtile with its
// tiles and demo_tiles.imp) and the demo drive along a road of the detailed map (demo_drive.gpx,
// demo_drive.nmea) deterministically, and the workspace the main program starts with
// (demo_drive.cjt: the detailed map and the drive's track) with the demonstrations' workspaces
// (../Off-Road/prof.cjt and ../On-Road/prof.cjt, the same lists); with --fixtures, the
// small files of the map tests into DIR instead.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/perfil/cjto_fitx_perfil.h"
#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/fixtures_demo.h"
#include "tools/demo_maps/mundo_demo.h"
#include "tools/demo_maps/recorrido_demo.h"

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
    if (!Escribe_PNG_RGB(dir + "/demo_topo.png", topo) || !Escribe_MAP_Ozi(dir + "/demo_topo.map", "demo_topo.png", 1024, 768, kDemoOeste, kDemoSur,
                                                                     kDemoEste, kDemoNorte)) {
        std::fprintf(stderr, "make_demo_maps: cannot write the topographic map\n");
        return 1;
    }
    if (!Escribe_Demo_Teselas(dir, error) || !Escribe_Recorrido_Demo(dir, error) ||
        !Escribe_Demo_Dem(dir + "/demo_dem.cdem", error)) {
        std::fprintf(stderr, "make_demo_maps: %s\n", error.c_str());
        return 1;
    }
    // Names inside the workspace's folder are written relative to it: the folder can move.
    TCjtoFitxPerfil espacio;
    espacio.mapas.Anyade_Nuevo()->nombre = (dir + "/demo_detail.rmap").c_str();
    *espacio.tracks.Anyade_Nuevo() = TStringNomFitx((dir + "/demo_drive.gpx").c_str());
    DString error_espacio;
    if (!espacio.Guarda(TStringNomFitx((dir + "/demo_drive.cjt").c_str()), error_espacio)) {
        std::fprintf(stderr, "make_demo_maps: %s\n", error_espacio.c_str());
        return 1;
    }
    // The demonstrations' workspaces beside the demo folder list the same maps and drive, named
    // relative to their own folders (written from there, so that the names resolve as they are).
    for (const char* modo : {"Off-Road", "On-Road"}) {
        const std::filesystem::path carpeta = std::filesystem::path(dir).parent_path() / modo;
        std::error_code ec;
        std::filesystem::create_directories(carpeta, ec);
        const std::filesystem::path antes = std::filesystem::current_path(ec);
        std::filesystem::current_path(carpeta, ec);
        if (ec) {
            std::fprintf(stderr, "make_demo_maps: cannot enter %s\n", carpeta.c_str());
            return 1;
        }
        TCjtoFitxPerfil demo;
        demo.mapas.Anyade_Nuevo()->nombre = "../demo/demo_detail.rmap";
        *demo.tracks.Anyade_Nuevo() = TStringNomFitx("../demo/demo_drive.gpx");
        const bool ok = demo.Guarda(TStringNomFitx((carpeta / "prof.cjt").c_str()), error_espacio);
        std::filesystem::current_path(antes, ec);
        if (!ok) {
            std::fprintf(stderr, "make_demo_maps: %s\n", error_espacio.c_str());
            return 1;
        }
    }
    return 0;
}
