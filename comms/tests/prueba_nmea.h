// Sentence helpers of the protocol tests.
#pragma once
#include <cstdio>
#include <string>

#include "comms/gps/mensaje_nmea.h"

inline std::string Con_Checksum(const std::string& cuerpo) {
    char b[8];
    std::snprintf(b, sizeof b, "*%02X", TMensajeNMEA::Calcula_Checksum(cuerpo.c_str(), -1));
    return "$" + cuerpo + b + "\r\n";
}

// Reads a sentence body (checksum added); false when it does not split.
inline bool Lee_Cuerpo(TMensajeNMEA& m, const std::string& cuerpo) {
    TErrorPr e;
    return m.Lee(Con_Checksum(cuerpo).c_str(), e);
}

inline std::string Genera(const TMensajeNMEA& m) {
    DString s;
    m.Genera(s);
    return s.c_str();
}
