// E-mail through the system's simple mail interface: the files go as attachments of a new message
// that the mail program shows for the user to complete and send.
#pragma once
#include "base/strings/dstring.h"

// Binds the mail library once; later calls succeed at once.
bool Carga_MAPI(DString* error);
// Forgets the binding (library end).
void Libera_MAPI();
// An empty or null sender address, recipient or attachment leaves that part out. The attachment
// must be an existing file named by its absolute path.
bool Envia_Correo_MAPI(const char* remitente, const char* nombre_remitente, const char* destinatario,
                       const char* asunto, const char* cuerpo, const char* adjunto, DString* error);
