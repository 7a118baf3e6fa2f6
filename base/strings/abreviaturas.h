// The abbreviations of street words that a language writes ("Bd" for "Boulevard", "St" for
// "Street" or "Saint"), read from one language-file line of the form
//   Bd=Boulevard;Av=Avenue;St=Street|Saint
// and the texts a street name typed or tagged with them may stand for. Words are compared after
// the caller's normalisation (capitals and simplified accents), with one trailing '.' dropped.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TAbreviaturas {
  public:
    using Normaliza = std::function<std::string(const std::string&)>;
    // At most this many texts are given for one name: each expansion is a search of its own.
    static constexpr size_t kMaxVariantes = 4;

    // The list's pairs, each word normalised; items without "=" or with an empty side are left out.
    void Lee(const std::string& lista, const Normaliza& normaliza);
    bool Vacia() const { return pares_.empty(); }
    // The texts a normalised name stands for, its abbreviations written out, first with the first
    // full word of each, then with the others; the name itself is not among them. Without
    // ultima_entera a last word with no blank after it is being typed and is kept as it is.
    std::vector<std::string> Variantes(const std::string& nombre, bool ultima_entera) const;

  private:
    std::vector<std::pair<std::string, std::vector<std::string>>> pares_;
};
