// TAlarmaCampo: one field alarm, watching a data field of the current mobile for a value above an
// upper limit or below a lower one, with the sound that announces it. The fleet keeps the alarms
// and stores them in the settings; the alarms manager edits one in the host's property sheet.
#pragma once
#include <cstdint>

#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TAlarmaCampo {
  public:
    explicit TAlarmaCampo(const char* seccion = "Alarms") : section(seccion) {}

    // Sets the watched field and reads the alarm's settings string (key: the field id).
    void Set_Campo(int32_t campo);
    // Writes the settings string: "1," then the seven values joined by ",".
    void Guarda();
    // The limit test; a value back in range re-arms an alarm that sounded once.
    bool Dispara(double v);

    // Narrows a range of values to the limits that are on: the upper value to limitHigh when the
    // alarm above is on, the lower one to limitLow when the alarm below is on.
    void Limita(double& bajo, double& alto) const;

    double limitHigh = 0;  // in the field's metric unit
    double limitLow = 0;
    uint8_t aboveOn = 0;
    uint8_t belowOn = 0;
    int32_t fieldId = 0;
    uint8_t soundOn = 0;
    TStringNomFitx soundFile;
    // Seconds between sounds while the alarm holds; 0 sounds once; negative: the single sound has
    // played and the alarm is silent until the value leaves the alarm range.
    int32_t repeatSeconds = 0;
    DString section;
};

// When any alarm sound was last queued (ms tick; 0: never). One value for the whole engine: every
// alarm waits its own interval after the last sound of any of them.
uint32_t& Tick_Sonido_Alarmas();
