// What the destination pages share: a candidate's list row, the placeholder that is never taken,
// pushing a child page and answering the engine's geocode question.
#pragma once
#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "ui/elements/list/listbox.h"

class TGeoCode;
class TAppEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;

// A distance in metres in the user's fitting length unit.
DString Texto_Distancia(double metros);
// The row of a candidate: its POI name, its distance (when known) and extra text, and with
// con_cuenta its POI count when above 1; its symbol; the candidate as data.
void Fila_Candidato(TGeoCode& g, bool con_cuenta, TPDAUIEngineElementListBox::ListBoxItem& fila);
// A "..." row stands for more than the search gave; OK never takes it.
bool Es_Marcador(const TGeoCode& g);
// The hub's current element is cleared when it is that geocode, before the geocode goes.
void Suelta_Elemento_Actual(TAppEngine& m, const TGeoCode* g);
// The child page shown above the page, its return command fin read with the child as sender.
void Empuja_Hijo(TPDAUIEngineElementPage& padre, TPDAUIEngineElementPage* hijo, const char* fin);
// The engine's question answered: with the place on 1, with nothing on 0.
void Contesta_Geocode(TAppEngine& m, int resultado, TGeoCode& lugar);
// A candidate list emptied before a search fills it again, with nothing selected.
void Vacia_Candidatos(TPDAUIEngineElementListBox& lista, Vector<TGeoCode>& candidatos);
// The candidates' rows, the footer (the count format with the number of rows, in brackets with
// entre_parentesis), and the focus on the first row, or on cancel when there is none; the selection
// change is raised so that the page's buttons follow it.
void Muestra_Candidatos(TPDAUIEngineElementPage& pagina, TPDAUIEngineElementListBox& lista,
                        Vector<TGeoCode>& candidatos, bool con_cuenta, TPDAUIEngineElement* pie,
                        bool entre_parentesis, TPDAUIEngineElement* cancelar);
