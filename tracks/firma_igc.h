// TFirmaIGC: the running security record of a flight log. An MD5 digest over every byte of the log
// before its G record, extended with the deployment's authenticity key; and the task hook through
// which the C records of a flight log reach the route element that holds a declared task.
#pragma once
#include <cstdint>

#include "base/crypto/md5.h"
#include "base/strings/dstring.h"
#include "tracks/vol_gps.h"

// The prefixes of the system's own records: the current one, which verifies, and an older one.
constexpr const char* kFirmaIGCPropia = "GAA23DE96";
constexpr const char* kFirmaIGCAntigua = "GAA23DE95";

class TFirmaIGC : public IFirmaTrack {
  public:
    TFirmaIGC();
    ~TFirmaIGC() override;
    TFirmaIGC(const TFirmaIGC&) = delete;
    TFirmaIGC& operator=(const TFirmaIGC&) = delete;

    void Reinicia();
    // Every byte written into the log before its G record passes through here.
    bool Actualiza(const char* datos, int longitud);
    // "GAA23DE96" and the 32 upper-case hexadecimal digits of the digest so far with the key; the
    // running digest is not changed. Empty when no valid key is configured (signing is off).
    DString Escribe_Registro_G() const;
    static bool Verifica(const char* datos, int64_t longitud, const char* registro);
    static bool Es_Linea_Firma(const char* texto);
    // The authenticity key of the setting "Tracks"/"IGC_Authenticity_Key", kept enciphered under
    // the settings key ("General"/"Clave_Cifrado") like the other secret settings, when it deciphers
    // to 18 digits; false otherwise (said once in the engine log, never the key).
    static bool Clave(DString& clave);
    // Stores the key enciphered under the settings key; false when there is no settings key.
    static bool Pon_Clave(const char* digitos);

    int32_t estado = -1;
    // Where the G record of the file being appended to begins (0: not written yet).
    int64_t posicion_g = 0;

  private:
    TContextoMD5* contexto_;
};

// The C records of a flight log (its declared task). The route element that holds tasks installs
// itself here; until then the lines are kept with the log and written back unchanged.
class ITareaIGC {
  public:
    virtual ~ITareaIGC() = default;
    // One C line of a log being read; first is true for the log's first C line. False: not taken.
    virtual bool Lee_C_IGC(TVolGPS& track, const char* linea, bool primera) = 0;
    // The C lines of the track's task, each ended by CR LF; false when the track has none.
    virtual bool Escribe_C_IGC(TVolGPS& track, DString& out) = 0;
};
void Set_Tarea_IGC(ITareaIGC* t);
