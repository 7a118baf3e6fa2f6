// Every bit of an element's 32-bit flag word, named by the class that owns it. A class takes only
// bits that its bases leave free, so a new owner adds its bit here, beside the others.
#pragma once
#include <cstdint>

// ---- TElementoGPS (every element) ---------------------------------------------------------------
// No file of its own format yet: saving goes through save-as.
constexpr uint32_t bNuevo = 0x01;
// May be saved to its own file without asking.
constexpr uint32_t bGuardarDirecto = 0x02;
// Visible; for map files: loaded.
constexpr uint32_t bVisible = 0x04;
// The element itself is read-only (the base never clears it).
constexpr uint32_t bSoloLectura = 0x10;
// Unsaved changes.
constexpr uint32_t bModificado = 0x20;

// ---- bits of wider classes ----------------------------------------------------------------------
// The file managers of the data pages (bit 3, free in the base).
constexpr uint32_t bManagerFiles = 0x08;
// The waypoint (bit 7).
constexpr uint32_t bBaliza80 = 0x80;
// A layer of a hipermap, of any element kind (bit 8: bit 4 is taken by read-only here).
constexpr uint32_t bCapaHipermapa = 0x100;

// The bits the element base gives a meaning to.
constexpr uint32_t kFlagsBaseElemento = bNuevo | bGuardarDirecto | bVisible | bSoloLectura | bModificado;
static_assert((kFlagsBaseElemento & (bManagerFiles | bBaliza80)) == 0, "a class takes only free bits");
static_assert((bManagerFiles & bBaliza80) == 0, "two owners of one bit");
static_assert(((kFlagsBaseElemento | bManagerFiles | bBaliza80) & bCapaHipermapa) == 0,
              "two owners of one bit");
