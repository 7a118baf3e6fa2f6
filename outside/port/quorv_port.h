// QuorvPORT: our stand-in for the outside forwarding library the engine loads by name when a second
// start has a file to hand to the running instance. It sends the file as one open-file frame over
// the user's instance socket (platform/instancia.h).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Before the first forwarding; answers 1.
__attribute__((visibility("default"))) int QuorvGPSPort_Init(void);
// The command line of the second start, 8-bit text: quotes stripped, a relative name made absolute
// in the working folder, converted to UTF-8 (text that is not UTF-8 is taken as Windows-1252), sent
// to the running instance. 1 when sent; 0 for an empty text (nothing is sent), a path longer than
// PATH_MAX bytes or no running instance.
__attribute__((visibility("default"))) int QuorvGPSPort_OpenFile(const char* linea);

#ifdef __cplusplus
}
#endif
