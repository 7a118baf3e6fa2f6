// Shared set-up of the string tests: the global registry with or without the generated tables.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/strings/codepages.h"
#include "base/strings/dstring.h"

// Tests that rely on the built-in rules: no table is loaded.
class SinTablas : public ::testing::Test {
  protected:
    void SetUp() override {
        RegistroCodePages().Vacia();
        cp_global_ = GetCodepageGlobal();
    }
    void TearDown() override {
        RegistroCodePages().Vacia();
        SetCodepageGlobal(cp_global_);
    }
    int cp_global_ = 65001;
};

// Tests that use the tables generated into the program folder at build time.
class ConTablas : public SinTablas {
  protected:
    void SetUp() override {
        SinTablas::SetUp();
        ASSERT_EQ(RegistroCodePages().Carga_CodePages(QUORV_DIST "/codepages"), 10)
            << "the build generates ten tables into " QUORV_DIST "/codepages";
    }
};

// A string of the given bytes tagged with the code page.
inline DString Bytes(const std::string& b, int cp) {
    DString s(b.c_str());
    s.SetCodepage(cp);
    return s;
}
inline std::string Texto(const DString& s) {
    return std::string(s.c_str());
}
