// The waypoint list the element model would implement, as the protocol tests use it: what a
// protocol handed over, and what it is to send.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "comms/gps/protocolo.h"

struct TBalizasPrueba : IListaBalizasGPS {
    std::vector<std::pair<std::string, TPuntoCoord>> b;
    int Num_Balizas() const override { return static_cast<int>(b.size()); }
    bool Baliza(int i, DString& n, TPuntoCoord& p) const override {
        n = b[static_cast<size_t>(i)].first.c_str();
        p = b[static_cast<size_t>(i)].second;
        return true;
    }
    void Anyade_Baliza(const char* n, const TPuntoCoord& p) override { b.emplace_back(n, p); }
};
