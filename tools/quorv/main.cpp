// quorv FAMILY SUBCOMMAND [options]: reads one record a line from standard input and writes one line
// for each; a failing line prints "error: " and the message, and the exit status becomes 1.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
void Uso() {
    std::fprintf(
        stderr,
        "use: quorv coord utm [-z ZONE] [-d DATUM] [-i]\n"
        "       quorv coord proj DEF [-i] [-g] [-d DATUM] [-m]\n"
        "       quorv coord mgrs [-d DATUM] [-i]\n"
        "       quorv coord list\n"
        "       quorv coord datum FROM TO\n"
        "       quorv coord dist [-m N]\n"
        "       quorv coord dest\n"
        "       quorv coord sun\n"
        "       quorv view ll2px|px2ll --proj DEF --center LON,LAT --scale PPM [--rot DEG] [--tilt RAD]\n"
        "                  [--mode 0|1] [--size WxH]\n"
        "       quorv nmea decode [--datum N] [--geoide 0|1] [FILE]\n"
        "       quorv nmea replay FILE [--ms N | --speed S]\n"
        "       quorv elem dump FILE\n"
        "       quorv elem convert [--format CODE] [--kind wpt|rte|trk] IN OUT\n"
        "       quorv track info [--points] FILE\n"
        "       quorv track convert IN OUT\n"

        "       quorv map info FILE\n"
        "       quorv map zone FILE L T R B W H OUT.ppm\n"
        "       quorv map catalogue --maps DIR[,DIR...] [--index FILE] [--force]\n"
        "       quorv map cell FILE LEVEL COL ROW [--ll]\n"
        "       quorv map near FILE [--links] < lonlat.txt | quorv map pois FILE CATEGORY LAT LON [NAME]\n"
        "       quorv osm2map IN.osm.pbf|IN.osm OUT.mpvf [--name TEXT] [--layer-set N --layer-set-revision "
        "R]\n"
        "                     [--ground PICTURE W S E N]\n"
        "       quorv net info FILE [--blocks] | dump FILE NET | snap FILE NET LAT LON [--node] [--road]\n"
        "       quorv route MAP.mpvf[,MAP...] LAT1 LON1 LAT2 LON2 [--fastest|--shortest] [--vehicle N] "
        "[--heading RAD]\n"
        "       quorv route MAP.mpvf[,MAP...] - [options]   (pairs LAT1 LON1 LAT2 LON2 a line on standard "
        "input)\n"
        "       quorv address MAP.mpvf[,MAP...] TEXT... | address MAP.mpvf --at LAT LON\n"
        "       quorv engine intake [--folder DIR] LOG\n"
        "       quorv sound ogg2wav IN OUT | words METRES CODE [SECOND] | install DIR\n"
        "       quorv dem alt FILE[,FILE...] [--kind K]\n"
        "       quorv dem shade FILE OUT.png [--direction S] [--step M] [--contours] [--grey]\n"
        "       quorv dem convert IN.hdr OUT.cdem\n"
        "       quorv dem gradient FILE.hipcolrs|--default\n"
        "       quorv map render --maps A[,B...] --center LON,LAT --ppm P --size WxH OUT.ppm\n"
        "       quorv ui tree [--skin DIR] [--screen WxH] [--scale S] [--landscape] [--rtl] NAME\n"
        "       quorv ui compile [options] NAME OUT\n"
        "       quorv ui shot [options] [--theme NAME] NAME OUT.png\n");
}
}  // namespace

// Each family is a module beside the program ("quorv_FAMILY.so"), loaded when its command runs, so
// that a command links the libraries of its own family only (a route no window, sound or web
// library) and the bare command none: this file holds no C++ library object, so that the program
// itself needs only the C library.
int main(int argc, char** argv) {
    if (argc < 2) {
        Uso();
        return 2;
    }
    static const char* const kFamilias[] = {"coord", "view", "nmea",  "elem", "map", "track",  "dem",
                                            "engine", "ui",  "osm2map", "sound", "net", "route", "address"};
    const char* familia = nullptr;
    for (const char* f : kFamilias)
        if (std::strcmp(argv[1], f) == 0) familia = f;
    if (!familia) {
        Uso();
        return 2;
    }
    // The module beside the program, as trusted as the program; a copy of the program alone
    // elsewhere finds it in the build's program folder, which its run path also names.
    char exe[4096];
    char modulo[sizeof exe + 32];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    char* barra = std::strrchr(exe, '/');
    if (barra) barra[1] = 0;
    std::snprintf(modulo, sizeof modulo, "%squorv_%s.so", barra ? exe : "", familia);
    if (!barra || access(modulo, F_OK) != 0) {
#ifdef QUORV_CARPETA_MODULOS
        std::snprintf(modulo, sizeof modulo, "%s/quorv_%s.so", QUORV_CARPETA_MODULOS, familia);
        if (access(modulo, F_OK) != 0)
#endif
            std::snprintf(modulo, sizeof modulo, "quorv_%s.so", familia);
    }
    void* lib = dlopen(modulo, RTLD_LAZY | RTLD_LOCAL);
    using TFamilia = int (*)(int, char**);
    auto ejecuta = lib ? reinterpret_cast<TFamilia>(dlsym(lib, "Quorv_Familia")) : nullptr;
    if (!ejecuta) {
        const char* e = dlerror();
        std::fprintf(stderr, "error: %s: %s\n", modulo, e ? e : "no Quorv_Familia");
        return 1;
    }
    // The module stays loaded to the end: its static objects go down with the process.
    return ejecuta(argc - 2, argv + 2);
}
