// The zip reader as the file utilities see archives: existence of members, listings and the
// directory walk of the folder iterator.
#pragma once

class TListadorArchivos;

// The reader over the zip directory cache; installed with the zip back-end.
TListadorArchivos* Listador_Zip();
