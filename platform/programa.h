// The running program's own folder: the program folder, where the default data lives.
#pragma once

namespace plat {

// The folder of the running executable, without a trailing separator; "." when it cannot be told.
const char* Carpeta_Programa();

}  // namespace plat
