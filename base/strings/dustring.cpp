#include "base/strings/dustring.h"

#include <cstring>

#include "base/strings/dstring.h"
#include "base/strings/unicode.h"

DUString::DUString(const char* t, int len, int cp) {
    if (len < 0) len = t ? static_cast<int>(std::strlen(t)) : 0;
    capacidad_ = len + 20;
    texto_ = new char16_t[static_cast<size_t>(capacidad_)];
    texto_[0] = 0;
    if (cp == 0) cp = GetCodepageGlobal();
    if (t && len > 0 && CodePage_a_UTF16(cp, t, len, texto_, capacidad_) <= 0) texto_[0] = 0;
    texto_[capacidad_ - 1] = 0;
}

DUString::DUString(int capacidad) {
    capacidad_ = capacidad > 0 ? capacidad : 1;
    texto_ = new char16_t[static_cast<size_t>(capacidad_)];
    texto_[0] = 0;
}

DUString::~DUString() {
    delete[] texto_;
}

DUString& DUString::operator=(const char* t) {
    DUString tmp(t, -1, GetCodepageGlobal());
    int n = tmp.strlen();
    if (n > capacidad_ - 1) n = capacidad_ - 1;
    std::memcpy(texto_, tmp.texto_, static_cast<size_t>(n) * sizeof(char16_t));
    texto_[n] = 0;
    return *this;
}

int DUString::wcslen(const char16_t* u) {
    return UTF16_strlen(u);
}

void DUString::to_UTF16(char16_t* buffer) const {
    std::memcpy(buffer, texto_, static_cast<size_t>(strlen() + 1) * sizeof(char16_t));
}

int DUString::IndexOf(char16_t c, int inicio) const {
    int n = strlen();
    if (inicio < 0) inicio = 0;
    for (int i = inicio; i < n; ++i)
        if (texto_[i] == c) return i;
    return -1;
}

bool DUString::Es_RTL(char16_t c) {
    return (c >= 0x0590 && c <= 0x06FF) || (c >= 0xFB10 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

void DUString::Reverse(int primero, int ultimo) {
    int n = strlen();
    if (ultimo < 0 || ultimo >= n) ultimo = n - 1;
    if (primero < 0 || ultimo < primero) return;
    for (; primero < ultimo; ++primero, --ultimo) {
        char16_t c = texto_[primero];
        texto_[primero] = texto_[ultimo];
        texto_[ultimo] = c;
    }
}

void DUString::ReverseFrase() {
    ReverseFrase(0, strlen() - 1);
}

void DUString::ReverseFrase(int primero, int ultimo) {
    int n = strlen();
    if (ultimo < 0 || ultimo >= n) ultimo = n - 1;
    if (primero < 0) primero = 0;
    if (ultimo < primero) return;
    Reverse(primero, ultimo);
    if (ultimo == primero) return;
    // Runs that are not right to left read forwards again. The blanks at a run's ends separate it
    // from the right-to-left words around it and stay where they are.
    int inicio = -1;
    auto cierra = [&](int fin) {
        while (fin > inicio && texto_[fin] == u' ') --fin;
        Reverse(inicio, fin);
        inicio = -1;
    };
    for (int i = primero; i <= ultimo; ++i) {
        if (!Es_RTL(texto_[i])) {
            if (inicio < 0 && texto_[i] != u' ') inicio = i;
        } else if (inicio >= 0) {
            cierra(i - 1);
        }
    }
    if (inicio >= 0) cierra(ultimo);
}
