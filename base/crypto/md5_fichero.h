// MD5 of a text prefix and a byte range of a file, with appending and checking of the digest
// stored at the file's end.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

// 0: the digest of the range; 1: also appended to the file; 2: computed over the range less the
// trailing 16 bytes and compared with them.
enum FileCheckAction { FILECHECK_CALCULA = 0, FILECHECK_ANYADE = 1, FILECHECK_VERIFICA = 2 };

// The digest goes into `digest` as 16 raw bytes followed by a zero. An end below 0 means the file
// size. False for a file that cannot be opened, an invalid range, a failed read, or a mismatch on
// check.
bool FileMd5(const char* fichero, DString& digest, const DString& prefijo, int accion, int64_t inicio, int64_t fin);
