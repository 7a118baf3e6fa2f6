/*
 * Reads a list of abbreviations into pairs and expands the abbreviated words of a name into the
 * full texts it may stand for. Lee must run first, with the same normalisation that the names
 * passed to Variantes have had, because words are matched by exact comparison.
 */
#include "base/strings/abreviaturas.h"

#include <algorithm>

namespace {

std::vector<std::string> Parte(const std::string& t, char separador) {
    std::vector<std::string> r;
    size_t i = 0;
    // The limit is inclusive so that a piece after the last separator counts even when empty: "a;"
    // gives "a" and "", and an empty text gives one empty piece.
    while (i <= t.size()) {
        size_t j = t.find(separador, i);
        if (j == std::string::npos) j = t.size();
        r.push_back(t.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

std::string Recorta(const std::string& t) {
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

}  // namespace

void TAbreviaturas::Lee(const std::string& lista, const Normaliza& normaliza) {
    pares_.clear();
    for (const std::string& item : Parte(lista, ';')) {
        const size_t igual = item.find('=');
        if (igual == std::string::npos) continue;
        std::string corta = Recorta(normaliza(Recorta(item.substr(0, igual))));
        if (!corta.empty() && corta.back() == '.') corta.pop_back();
        std::vector<std::string> largas;
        for (const std::string& l : Parte(item.substr(igual + 1), '|')) {
            const std::string n = Recorta(normaliza(Recorta(l)));
            // Matching and replacement work word by word, so entries that contain a blank are left
            // out, here and for the short form below.
            if (!n.empty() && n.find(' ') == std::string::npos) largas.push_back(n);
        }
        if (corta.empty() || corta.find(' ') != std::string::npos || largas.empty()) continue;
        pares_.emplace_back(std::move(corta), std::move(largas));
    }
}

std::vector<std::string> TAbreviaturas::Variantes(const std::string& nombre, bool ultima_entera) const {
    std::vector<std::string> r;
    if (pares_.empty()) return r;
    // The name's words with the full words each one may stand for (none: it stays).
    const std::vector<std::string> palabras = Parte(nombre, ' ');
    // These point into pares_, which stays unchanged during this const call; null marks a word
    // that is kept.
    std::vector<const std::vector<std::string>*> largas(palabras.size(), nullptr);
    bool alguna = false;
    for (size_t i = 0; i < palabras.size(); ++i) {
        if (i + 1 == palabras.size() && !ultima_entera) break;
        std::string p = palabras[i];
        if (!p.empty() && p.back() == '.') p.pop_back();
        if (p.empty()) continue;
        for (const auto& [corta, l] : pares_)
            if (corta == p) {
                largas[i] = &l;
                alguna = true;
                // When an abbreviation is listed twice, the first pair wins.
                break;
            }
    }
    if (!alguna) return r;
    // Variant v takes, for every abbreviated word, its full word number v (the last one past the
    // list's end): the first full words together, then the second ones, and so on.
    size_t mas = 1;
    for (const auto* l : largas)
        if (l) mas = std::max(mas, l->size());
    // With Av=Avenue and St=Street|Saint, "Av St" gives "Avenue Street" for v = 0 and "Avenue
    // Saint" for v = 1, where Avenue, the only choice, is repeated.
    for (size_t v = 0; v < mas && r.size() < kMaxVariantes; ++v) {
        std::string t;
        for (size_t i = 0; i < palabras.size(); ++i) {
            if (i) t += ' ';
            t += largas[i] ? (*largas[i])[std::min(v, largas[i]->size() - 1)] : palabras[i];
        }
        if (t != nombre && std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
    }
    return r;
}
