#include "grading/hold_entry.h"

#include <gtest/gtest.h>

namespace norvane::grading {
namespace {

TEST(HoldEntry, Placeholder) {
  EXPECT_EQ(holdEntryName(HoldEntry::Direct), "direct");
}

}  // namespace
}  // namespace norvane::grading
