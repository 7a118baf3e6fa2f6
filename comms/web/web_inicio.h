// Start and release of the web stack's global services, after the graphics library's.
#pragma once

// Puts the HTTP file download into the picture reader, so that "http://" pictures load.
void Web_Inicia();
// Takes it out again and forgets the mail binding.
void Web_Libera();
