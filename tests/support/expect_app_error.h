// Checks that a call raises the program's error with a given text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/app_error.h"

// `expected` is the error's text as its bytes joined.
template <class F>
void ExpectAppError(F&& call, const std::string& expected) {
  try {
    call();
    ADD_FAILURE() << "no error; expected: " << expected;
  } catch (const AppError& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}
