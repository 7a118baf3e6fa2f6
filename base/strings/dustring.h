// DUString: the UTF-16 text handed to system calls, with the right-to-left reordering used to
// draw lines of right-to-left languages.
#pragma once
#include <cstdint>

class DUString {
  public:
    // The text decoded from the code page (0: the global default); a negative length means up to
    // the terminator. The capacity is the length plus 20 units.
    DUString(const char* t, int len = -1, int cp = 0);
    // An empty text with that capacity in units.
    explicit DUString(int capacidad);
    ~DUString();
    DUString(const DUString&) = delete;
    DUString& operator=(const DUString&) = delete;

    // The text decoded in the global default code page, cut to the capacity.
    DUString& operator=(const char* t);

    int strlen() const { return wcslen(texto_); }
    static int wcslen(const char16_t* u);
    int Capacidad() const { return capacidad_; }
    // Copies the text and its terminator into a buffer of at least strlen() + 1 units.
    void to_UTF16(char16_t* buffer) const;
    // First position of the unit at or after the start, -1 when none.
    int IndexOf(char16_t c, int inicio = 0) const;
    operator const char16_t*() const { return texto_; }
    const char16_t* c_str() const { return texto_; }
    // The characters, writable in place (the length must not change).
    char16_t* data() { return texto_; }

    // Reverses the units first to last inclusive (a negative last, or one beyond the end, means
    // the last unit).
    void Reverse(int primero, int ultimo);
    // Right-to-left order for display: the text is reversed and the runs that are not
    // right-to-left read forwards again.
    void ReverseFrase();
    void ReverseFrase(int primero, int ultimo);

    static bool Es_RTL(char16_t c);

  private:
    char16_t* texto_ = nullptr;
    int32_t capacidad_ = 0;
};
