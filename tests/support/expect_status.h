// Checks of the answers below the hosts (Status and Result).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/status.h"

// The value of a call that must succeed; a test failure with its reason
// otherwise.
template <class T>
T ValueOf(Result<T> result) {
  EXPECT_TRUE(result.ok()) << "failed: " << result.status.reason();
  return std::move(result.value);
}

// Checks that `status` is a failure of `kind`; `expected` is its text as
// its bytes joined.
inline void ExpectFailure(const Status& status, Fault kind, const std::string& expected) {
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.kind(), kind);
  EXPECT_EQ(status.reason(), expected);
}
