/*
 * Runs the registered tests between Base_Inicia and Base_Libera, returning their result.
 */
#include <gtest/gtest.h>

#include "base/base_inicio.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Base_Inicia();
    int r = RUN_ALL_TESTS();
    Base_Libera();
    return r;
}
