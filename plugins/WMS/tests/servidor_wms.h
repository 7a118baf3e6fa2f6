// A real WMS server for the web-map tests and benchmark: Debian's mapserv run as a CGI program per
// request behind the loopback test server, serving one GeoTIFF in UTM zone 32 N that gdal_translate
// makes over Monaco, and a token service at "/getToken?key=" that knows the key K.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comms/web/tests/servidor_prueba.h"

namespace wms_prueba {

// Builds a small georeferenced map on disk and answers WMS requests for it by running mapserv anew
// for each one. The constructor works in a fixed order: image, GeoTIFF, map file, configuration,
// and last the server, whose handler passes those files to mapserv by path. When a tool is missing
// it stops early with a text in error and no server, and Base() and Peticiones() then answer
// empty, so error is to be looked at first. The corner constants and the side in pixels give the
// one extent that the GeoTIFF, the map file and both client descriptions share.
inline std::string Ejecuta(const std::string& orden, int& estado) {
    std::string r;
    FILE* f = popen(orden.c_str(), "r");
    if (!f) {
        estado = -1;
        return r;
    }
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) r.append(b, n);
    int s = pclose(f);
    // A program ended by a signal has no exit code and gives -1, the same as a failed popen.
    estado = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

// A CGI program run with its environment only; its standard output.
inline std::string CGI(const std::string& programa, const std::vector<std::string>& entorno) {
    int tubo[2];
    if (pipe(tubo) != 0) return "";
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // In the child the pipe's write end becomes standard output. Standard error goes to /dev/null,
    // so diagnostics cannot mix with the CGI answer.
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    // The pointers lead into the strings of entorno, which outlive the spawn; the null entry marks
    // the end of the list.
    std::vector<char*> env;
    for (const auto& e : entorno) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* args[] = {const_cast<char*>(programa.c_str()), nullptr};
    pid_t pid = 0;
    int r = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, args, env.data());
    // Next the parent's own write end is closed, before reading: while it stayed open, read would
    // never reach the end of the data.
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    std::string salida;
    if (r == 0) {
        char b[65536];
        ssize_t n;
        while ((n = ::read(tubo[0], b, sizeof b)) > 0) salida.append(b, size_t(n));
        int st = 0;
        // The wait comes after the pipe is drained. Waiting first could hang, with the child
        // blocked on a full pipe.
        waitpid(pid, &st, 0);
    }
    ::close(tubo[0]);
    return salida;
}

// Colours whose channels a 5-6-5 frame gives back exactly.
inline uint8_t Q5(int v) {
    // Keeps the top five bits and repeats the highest of them below: 200 gives 25, then 200 | 6 =
    // 206. Values past 255 wrap round first.
    int r = (v & 255) >> 3;
    return uint8_t((r << 3) | (r >> 2));
}
inline uint8_t Q6(int v) {
    // The same with six bits: 100 gives 25, then 100 | 1 = 101.
    int g = (v & 255) >> 2;
    return uint8_t((g << 2) | (g >> 4));
}

// The map's upper-left corner in UTM 32 N; pixels of 10 m.
constexpr double kX0 = 368000, kY1 = 4844120;

// The server's handler holds this object's address, so the object must stay where it is while the
// server runs.
class TServidorWMS {
  public:
    // The GeoTIFF of lado x lado pixels is made in the folder; error says why when it is not.
    TServidorWMS(const std::string& carpeta, int lado) : dir_(carpeta), lado_(lado) {
        std::string ppm = "P6\n" + std::to_string(lado) + " " + std::to_string(lado) + "\n255\n";
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x) {
                // Red follows x, green follows y and blue both, so an image with its axes swapped
                // has other colours.
                ppm += char(Q5(x * 7));
                ppm += char(Q6(y * 5));
                ppm += char(Q5((x + y) * 3));
            }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // gdal_translate reads it.
        std::ofstream(dir_ + "/in.ppm", std::ios::binary) << ppm;
        int e = 0;
        // The folder stands between single quotes in the command, so its name must not contain
        // one. The tool's output is dropped and only the exit code counts.
        Ejecuta("gdal_translate -q -of GTiff -a_srs EPSG:32632 -a_ullr " + Caja() + " '" + dir_ + "/in.ppm' '" + dir_ +
                    "/monaco.tif' 2>&1",
                e);
        if (e != 0) {
            error = "gdal_translate (gdal-bin) is needed";
            return;
        }
        struct stat st;
        if (stat("/usr/lib/cgi-bin/mapserv", &st) != 0) {
            error = "mapserv (cgi-mapserver) is needed";
            return;
        }
        // EXTENT wants the lower-left corner first, unlike Caja(). The stream's default format
        // keeps six significant digits, enough here because the northings end in 0: 4844120 goes
        // out as 4.84412e+06.
        std::ofstream(dir_ + "/monaco.map")
            << "MAP\n NAME \"monaco\"\n EXTENT " << X0() << " " << Y0() << " " << X1() << " " << Y1()
            << "\n SIZE 256 256\n PROJECTION \"init=epsg:32632\" END\n"
               " OUTPUTFORMAT NAME \"png\" DRIVER \"AGG/PNG\" MIMETYPE \"image/png\" IMAGEMODE RGB EXTENSION \"png\" END\n"
               " WEB METADATA \"wms_title\" \"monaco\" \"wms_srs\" \"EPSG:32632\" \"wms_enable_request\" \"*\""
               " \"wms_onlineresource\" \"http://127.0.0.1/wmsc?\" END END\n"
               " LAYER NAME \"monaco\" TYPE RASTER STATUS ON DATA \""
            << dir_
            << "/monaco.tif\" PROCESSING \"RESAMPLE=NEAREST\"\n  PROJECTION \"init=epsg:32632\" END\n"
               "  METADATA \"wms_title\" \"monaco\" END\n END\nEND\n";
        // MapServer 8 does not start without its configuration file.
        std::ofstream(dir_ + "/mapserver.conf") << "CONFIG\n ENV\n  MS_MAP_PATTERN \".\"\n END\nEND\n";
        servidor_ = std::make_unique<TServidorPrueba>([this](const TPeticionPrueba& p, TConexionPrueba& c) {
            if (p.destino.find("/getToken?key=") != std::string::npos) {
                // The key must end the address: "?key=K" gets the token, "?key=K1" an answer
                // without one, also with status 200.
                const bool buena = p.destino.size() >= 6 && p.destino.compare(p.destino.size() - 6, 6, "?key=K") == 0;
                c.Envia(Respuesta(200, buena ? "<answer><token>T1</token></answer>" : "<answer></answer>",
                                  "Content-Type: text/xml\r\n"));
                return;
            }
            // The path is not looked at: whatever is not a token request goes to mapserv, with an
            // empty query when there is no question mark.
            size_t q = p.destino.find('?');
            std::string salida = CGI("/usr/lib/cgi-bin/mapserv",
                                     {"REQUEST_METHOD=GET",
                                      "QUERY_STRING=" + (q == std::string::npos ? "" : p.destino.substr(q + 1)),
                                      "MS_MAPFILE=" + dir_ + "/monaco.map",
                                      "MAPSERVER_CONFIG_FILE=" + dir_ + "/mapserver.conf"});
            size_t fin = salida.find("\r\n\r\n");
            if (fin == std::string::npos) {
                c.Envia(Respuesta(500, "mapserv failed"));
                return;
            }
            // The cut at fin + 2 keeps the line end of the last CGI header, and the body starts
            // after the blank line. The status is 200 whatever mapserv answered.
            c.Envia(Respuesta(200, salida.substr(fin + 4), salida.substr(0, fin + 2)));
        });
    }

    std::string Base() const { return servidor_ ? servidor_->Base() : std::string(); }
    std::vector<TPeticionPrueba> Peticiones() { return servidor_ ? servidor_->Peticiones() : std::vector<TPeticionPrueba>(); }
    double X0() const { return kX0; }
    // With 512 pixels the east edge is 368000 + 5120 = 373120 and the south edge 4844120 - 5120 =
    // 4839000.
    double X1() const { return kX0 + 10.0 * lado_; }
    double Y0() const { return kY1 - 10.0 * lado_; }
    double Y1() const { return kY1; }
    std::string Caja() const {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(0);
        s << X0() << " " << Y1() << " " << X1() << " " << Y0();
        return s.str();
    }
    // Each call assigns tif_ again, which is why it is mutable; the reference lives as long as the
    // object.
    const std::string& Tif() const { return tif_ = dir_ + "/monaco.tif"; }
    // A description of the map for the plug-in, its WEB under base + "/wmsc".
    std::string Descripcion() const {
        // Fixed format without decimals writes the northings in full digits. LON1 and LAT1 take
        // the lower-left corner and LON2 and LAT2 the upper-right, here in metres.
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(0);
        s << "WEB=" << Base() << "/wmsc?SERVICE=WMS&VERSION=1.1.1&REQUEST=GetMap&LAYERS=monaco&STYLES=&SRS=EPSG:32632\n"
          << "PARAMS=&FORMAT=image/png\nCOORDS=0\nZONE=32T\nPROJECTION=0,UTM,32,N,\nLON1=" << X0() << "\nLAT1=" << Y0()
          << "\nLON2=" << X1() << "\nLAT2=" << Y1() << "\nSCALE=10\nFORMAT=png\n";
        return s.str();
    }
    // GDAL's WMS driver over the same server and window, in 256-pixel blocks.
    std::string Descripcion_GDAL() const {
        // This window is given by its upper-left and lower-right corners, so Y1 comes before Y0.
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(0);
        s << "<GDAL_WMS><Service name=\"WMS\"><Version>1.1.1</Version><ServerUrl>" << Base()
          << "/wmsc?</ServerUrl><SRS>EPSG:32632</SRS><ImageFormat>image/png</ImageFormat><Layers>monaco</Layers>"
             "</Service><DataWindow><UpperLeftX>"
          << X0() << "</UpperLeftX><UpperLeftY>" << Y1() << "</UpperLeftY><LowerRightX>" << X1()
          << "</LowerRightX><LowerRightY>" << Y0() << "</LowerRightY><SizeX>" << lado_ << "</SizeX><SizeY>" << lado_
          << "</SizeY></DataWindow><BlockSizeX>256</BlockSizeX><BlockSizeY>256</BlockSizeY><BandsCount>3</BandsCount>"
             "</GDAL_WMS>\n";
        return s.str();
    }

    // Empty when the server was started.
    std::string error;

  private:
    std::string dir_;
    int lado_;
    mutable std::string tif_;
    // Declared last, so it is destroyed first, while the dir_ that its handler reads still exists.
    std::unique_ptr<TServidorPrueba> servidor_;
};

}  // namespace wms_prueba
