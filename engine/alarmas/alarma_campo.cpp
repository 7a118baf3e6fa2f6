/*
 * Keeps a field's alarm limits, sound and repeat interval as one comma-separated settings entry,
 * and tests values against them. Set_Campo picks the key that Guarda later writes under, so it
 * comes first.
 */
#include "engine/alarmas/alarma_campo.h"

#include <vector>

#include "settings/config/config.h"

namespace {

// The words of a settings string, empty ones kept.
std::vector<DString> Palabras(const DString& texto) {
    // Starting with one word keeps positions fixed: "a,,b" gives three words, an empty text one.
    std::vector<DString> v(1);
    for (const char* c = texto.c_str(); *c; ++c) {
        if (*c == ',')
            v.emplace_back();
        else
            v.back() << *c;
    }
    return v;
}

}  // namespace

void TAlarmaCampo::Limita(double& bajo, double& alto) const {
    if (aboveOn && alto > limitHigh) alto = limitHigh;
    if (belowOn && bajo < limitLow) bajo = limitLow;
}

void TAlarmaCampo::Set_Campo(int32_t campo) {
    fieldId = campo;
    DString clave;
    clave << campo;
    TConfig* c = Config();
    DString texto;
    // Without an entry the earlier limits and sound stay; only fieldId has changed.
    if (!c || !c->GetPrivateProfileString2(texto, section.c_str(), clave.c_str()) || texto.IsEmpty()) return;
    const std::vector<DString> w = Palabras(texto);
    const size_t n = w.size();
    if (n < 5) return;
    aboveOn = w[1].atoi() != 0 ? 1 : 0;
    limitHigh = w[2].atof();
    belowOn = w[3].atoi() != 0 ? 1 : 0;
    limitLow = w[4].atof();
    if (n < 7) {
        soundOn = 0;
        return;
    }
    soundOn = w[5].atoi() != 0 ? 1 : 0;
    // A file name with commas of its own spans several words: the repeat interval is the last one.
    DString fichero(w[6]);
    // With "1,1,80,0,0,1,a,b.wav,5" n is 9: words 6 and 7 rejoin as "a,b.wav", and word 8 is the
    // interval.
    for (size_t i = 7; i + 1 < n; ++i) fichero << "," << w[i];
    soundFile.Set_nom_total(fichero);
    repeatSeconds = n >= 8 ? w[n - 1].atoi() : 5;
}

void TAlarmaCampo::Guarda() {
    DString clave, texto;
    clave << fieldId;
    // Set_Campo ignores the leading 1 but counts on its place.
    texto.Dsprintf("1,%d,%.8f,%d,%.8f,%d,", aboveOn ? 1 : 0, limitHigh, belowOn ? 1 : 0, limitLow,
                   soundOn ? 1 : 0);
    texto << soundFile.nom_total() << "," << repeatSeconds;
    if (TConfig* c = Config()) c->WritePrivateProfileString2(section.c_str(), clave.c_str(), texto.c_str());
}

bool TAlarmaCampo::Dispara(double v) {
    // The comparisons are strict: a value equal to a limit does not fire.
    if ((aboveOn && v > limitHigh) || (belowOn && v < limitLow)) return true;
    if (repeatSeconds < 0) repeatSeconds = 0;
    return false;
}

uint32_t& Tick_Sonido_Alarmas() {
    static uint32_t tick = 0;
    return tick;
}
