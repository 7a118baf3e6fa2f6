/* The waypoint record that data plug-ins and the external receiver protocol exchange with the
 * engine. A plain C header of fixed-width fields, shared with code outside the engine.
 *
 * Layout on 64-bit Linux (little-endian, natural alignment):
 *   offset  0  double   lon      WGS 84 degrees
 *   offset  8  double   lat      WGS 84 degrees
 *   offset 16  double   alt      metres
 *   offset 24  uint8_t  reservado[8]   zero when the engine fills the record; never read
 *   offset 32  const char* nombre      zero-terminated
 *   offset 40  const char* comentario  zero-terminated
 *   offset 48  const char* simbolo     zero-terminated, or null when absent
 *   offset 56  int32_t  radio    proximity radius in metres
 *   offset 60  4 bytes of padding; sizeof = 64
 * Texts are read at most QUORV_MAX_TEXTO_REGISTRO bytes long; a longer text is cut there. */
#ifndef QUORV_REGISTRO_BALIZA_EXTERNO_H
#define QUORV_REGISTRO_BALIZA_EXTERNO_H

#include <stddef.h>
#include <stdint.h>

#define QUORV_MAX_TEXTO_REGISTRO 4096

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TRegistroBalizaExterno {
    double lon;
    double lat;
    double alt;
    uint8_t reservado[8];
    const char* nombre;
    const char* comentario;
    const char* simbolo;
    int32_t radio;
} TRegistroBalizaExterno;

#ifdef __cplusplus
}
static_assert(sizeof(TRegistroBalizaExterno) == 64, "the record is 64 bytes");
static_assert(offsetof(TRegistroBalizaExterno, nombre) == 32, "name at 32");
static_assert(offsetof(TRegistroBalizaExterno, radio) == 56, "radius at 56");
#endif

#endif
