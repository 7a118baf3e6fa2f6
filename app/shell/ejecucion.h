// The program's run as the entry function drives it: the command line's own options, the single
// instance, the services, the application with its window (SDL2, or the memory back-end writing PNG
// frames), the NMEA replay into the moving map, SIGINT and SIGTERM, and the close.
#pragma once
#include <string>
#include <vector>

#include "comms/gps/replay_nmea.h"

struct TArgumentosZelnor {
    bool version = false;
    bool ayuda = false;          // --help, -h: the options listed
    std::string root;            // --root DIR: the program folder
    bool headless = false;       // --headless: the memory back-end
    int ancho = 0, alto = 0;     // --screen WxH
    std::string frames;          // --frames DIR
    int frame_ms = 200;          // --frame-ms N
    double quit_after = -1;      // --quit-after S
    std::string replay;          // --gps-replay FILE[:SPEED]
    double velocidad = 1.0;
    // The rest, joined into one command line (words with blanks quoted).
    std::string linea;
    // A "zelnor://" link among them (a desktop's link handler starts the program so): the start-up
    // text, kept out of the command line, which names files.
    std::string texto_inicio;
};

// Strips the program's own options; false with the reason on a bad one.
bool Lee_Argumentos(const std::vector<std::string>& args, TArgumentosZelnor& a, std::string& error);

// What --help prints: the options, one a line.
extern const char* const kAyudaZelnor;

// The whole run; the process's exit code.
int Ejecuta_Zelnor(const TArgumentosZelnor& a);
