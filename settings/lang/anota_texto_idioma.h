// The activity log's record of the text on screen: every fetched language line is announced here.
// Nothing listens until the usage log installs its recorder.
#pragma once

using TFuncAnotaTextoIdioma = void (*)(char letra, int linea);
void SetAnotaTextoIdioma(TFuncAnotaTextoIdioma f);
void Anota_Texto_Idioma(char letra, int linea);
