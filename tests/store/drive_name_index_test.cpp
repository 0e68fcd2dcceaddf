#include "store/drive_name_index.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(DriveNameIndexTest, BucketIsLowByteOfFnv1a) {
  EXPECT_EQ(DriveNameIndex::BucketOf(""), 0xC5);   // 2166136261 & 0xFF
  EXPECT_EQ(DriveNameIndex::BucketOf("a"), 0x0C);  // FNV-1a("a") = 0xE40C292C
}

}  // namespace
}  // namespace kelvane
