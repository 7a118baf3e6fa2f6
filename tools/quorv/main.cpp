// quorv FAMILY SUBCOMMAND [options]: reads one record a line from standard input and writes one line
// for each; a failing line prints "error: " and the message, and the exit status becomes 1.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/quorv/quorv.h"

namespace {
void Uso() {
    std::fprintf(stderr,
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
                 "       quorv osm2map IN.osm.pbf|IN.osm OUT.mpvf [--name TEXT]\n"
                 "       quorv net info FILE [--blocks] | dump FILE NET | snap FILE NET LAT LON [--node] [--road]\n"
                 "       quorv route MAP.mpvf[,MAP...] LAT1 LON1 LAT2 LON2 [--fastest|--shortest] [--vehicle N] [--heading RAD]\n"
                 "       quorv route MAP.mpvf[,MAP...] - [options]   (pairs LAT1 LON1 LAT2 LON2 a line on standard input)\n"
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

int main(int argc, char** argv) {
    if (argc < 2) {
        Uso();
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    if (std::strcmp(argv[1], "coord") == 0) return Familia_Coord(args);
    if (std::strcmp(argv[1], "view") == 0) return Familia_View(args);
    if (std::strcmp(argv[1], "nmea") == 0) return Familia_Nmea(args);
    if (std::strcmp(argv[1], "elem") == 0) return Familia_Elem(args);
    if (std::strcmp(argv[1], "map") == 0) return Familia_Map(args);
    if (std::strcmp(argv[1], "track") == 0) return Familia_Track(args);
    if (std::strcmp(argv[1], "dem") == 0) return Familia_Dem(args);
    if (std::strcmp(argv[1], "engine") == 0) return Familia_Engine(args);
    if (std::strcmp(argv[1], "ui") == 0) return Familia_UI(args);
    if (std::strcmp(argv[1], "osm2map") == 0) return Familia_Osm2map(args);
    if (std::strcmp(argv[1], "sound") == 0) return Familia_Sound(args);
    if (std::strcmp(argv[1], "net") == 0) return Familia_Net(args);
    if (std::strcmp(argv[1], "route") == 0) return Familia_Route(args);
    if (std::strcmp(argv[1], "address") == 0) return Familia_Address(args);
    Uso();
    return 2;
}
