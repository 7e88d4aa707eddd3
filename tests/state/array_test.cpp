// The model array type: creation rules, index order, element defaults, views
// and the failures of creation.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <bit>
#include <cstdint>

#include "state/array.h"
#include "state/element_types.h"

namespace {

TEST(ArrayCreation, IndexesFromOneWithTheFirstIndexFastest) {
  Array<INTEGER> a{"a", "INTEGER"};
  a.create({3, 4, 2});
  // Stops the test here on a wrong count, because the reads through data() below go as far as
  // position 23.
  ASSERT_EQ(a.size(), 24);
  EXPECT_EQ(a.rank(), 3);
  EXPECT_EQ(a.extent(1), 3);
  EXPECT_EQ(a.extent(2), 4);
  EXPECT_EQ(a.extent(3), 2);
  // Each value spells its own indices as the digits k, j, i, so a storage position shows which
  // element lies there. Position (i-1) + 3*((j-1) + 4*(k-1)) holds element (i, j, k): for (3, 4,
  // 2) that is 2 + 3*(3 + 4) = 23, hence 243 in the last place.
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) a(i, j, k) = 100 * k + 10 * j + i;
  // Storage order: (1,1,1), (2,1,1), (3,1,1), (1,2,1), ...
  EXPECT_EQ(a.data()[0], 111);
  EXPECT_EQ(a.data()[1], 112);
  EXPECT_EQ(a.data()[3], 121);
  EXPECT_EQ(a.data()[12], 211);
  EXPECT_EQ(a.data()[23], 243);
}

TEST(ArrayCreation, NewElementsAreZeroFalseOrBlank) {
  Array<REAL> r{"r", "REAL"};
  Array<INTEGER> n{"n", "INTEGER"};
  Array<LOGICAL> l{"l", "LOGICAL"};
  Array<TEXT<8>> t{"t", "TEXT<8>"};
  r.create({5, 2});
  n.create({7});
  l.create({2, 3});
  t.create({4});
  for (REAL v : r) EXPECT_EQ(v, 0.0f);
  for (INTEGER v : n) EXPECT_EQ(v, 0);
  for (LOGICAL v : l) {
    EXPECT_FALSE(v);
    // EXPECT_FALSE alone would also accept a value such as 2, whose lowest bit is clear, so the
    // stored word itself is compared with 0.
    EXPECT_EQ(v.bits, 0);
  }
  for (const TEXT<8>& v : t) EXPECT_EQ(v.view(), "        ");
}

// A fill writes the value's own bytes into every element: zero, and a value
// that compares equal to zero but has other bits (negative zero), alike.
TEST(ArrayFill, EveryElementTakesTheValuesBits) {
  const REAL reals[] = {0.0f, -0.0f, 3.7f, -1.0e-30f};
  for (const REAL v : reals) {
    Array<REAL> r{"r", "REAL"};
    r.create({3, 5});
    // A new array is already zero, so without these other values a fill that wrote nothing would
    // pass for 0.0f.
    for (REAL& e : r) e = 9.25f;
    r.fill(v);
    // Compares bit patterns because 0.0f == -0.0f holds, and a fill that lost the sign of zero
    // would go unnoticed.
    for (const REAL e : r) EXPECT_EQ(std::bit_cast<std::uint32_t>(e), std::bit_cast<std::uint32_t>(v)) << v;
  }
  // The bytes of 257 are not all alike, unlike those of 0 and -1, so a fill that repeats a single
  // byte fails on it.
  const INTEGER integers[] = {0, -1, 257};
  for (const INTEGER v : integers) {
    Array<INTEGER> n{"n", "INTEGER"};
    n.create({7});
    for (INTEGER& e : n) e = 41;
    n.fill(v);
    for (const INTEGER e : n) EXPECT_EQ(e, v);
  }
  Array<TEXT<8>> t{"t", "TEXT<8>"};
  t.create({4});
  TEXT<8> word;
  word = "ab cd";
  t.fill(word);
  for (const TEXT<8>& e : t) EXPECT_EQ(e.view(), "ab cd   ");
  Array<REAL> empty{"empty", "REAL"};
  empty.create({0, 4});
  empty.fill(0.0f);
  EXPECT_EQ(empty.size(), 0);
}

TEST(ArrayCreation, ExtentBelowOneGivesAnEmptyArray) {
  const struct {
    std::int64_t e1, e2;
  } cases[] = {{0, 5}, {5, 0}, {-3, 5}, {5, -1}, {0, 0}};
  for (const auto& c : cases) {
    Array<REAL> a{"a", "REAL"};
    a.create({c.e1, c.e2});
    // An array without elements still counts as created. Only the extent below one becomes 0 and
    // the other is kept: {-3, 5} gives extents 0 and 5.
    EXPECT_TRUE(a.exists());
    EXPECT_EQ(a.size(), 0) << c.e1 << " x " << c.e2;
    EXPECT_EQ(a.extent(1), c.e1 < 1 ? 0 : c.e1);
    EXPECT_EQ(a.extent(2), c.e2 < 1 ? 0 : c.e2);
    EXPECT_EQ(a.begin(), a.end());
    EXPECT_NE(a.data(), nullptr);  // a valid address even with no elements
  }
}

TEST(ArrayCreation, ExtentProductClampsEachFactor) {
  EXPECT_EQ(extent_product(12, 6), 72);
  EXPECT_EQ(extent_product(-12, 6), 0);
  EXPECT_EQ(extent_product(12, -6), 0);
  // Clamping must come before the multiplication, since two negative factors would otherwise give
  // a positive count.
  EXPECT_EQ(extent_product(-12, -6), 0);  // not 72
  EXPECT_EQ(extent_product(100000, 100000), 10000000000LL);
}

TEST(ArrayCreation, ByteSizeMustFitIn32Bits) {
  // The largest byte size allowed, 2^32 - 1. The cases sit on both sides of it: 1073741823
  // elements of 4 bytes take 4294967292 bytes and fit, one more takes 2^32 and does not. Likewise
  // 65535 x 65537 is exactly 2^32 - 1, while 65536 x 65536 is one byte too many.
  const std::int64_t most = 0xFFFFFFFFLL;
  const struct {
    std::int64_t a, b;
    std::int64_t element_size;
    std::int64_t count;  // -1: does not fit
  } cases[] = {
      {most / 4, 1, 4, most / 4},
      {most / 4 + 1, 1, 4, -1},
      {most, 1, 1, most},
      {most + 1, 1, 1, -1},
      {65536, 65536, 1, -1},
      {65535, 65537, 1, most},
      {100000, 100000, 4, -1},
      {most / 72, 1, 72, most / 72},
      {most / 72 + 1, 1, 72, -1},
      {0, most * 8, 4, 0},  // an empty extent makes any product empty
      {(std::int64_t(1) << 40), (std::int64_t(1) << 40), 4, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(checked_element_count({c.a, c.b}, c.element_size), c.count)
        << c.a << " x " << c.b << " x " << c.element_size << " bytes";
  // The count is 2^64, which wraps to 0 in 64-bit arithmetic and would then look like an empty
  // array. The check therefore has to catch overflow while multiplying, not only compare the final
  // product.
  EXPECT_EQ(checked_element_count({1 << 16, 1 << 16, 1 << 16, 1 << 16}, 4), -1);
}

TEST(ArrayCreationDeathTest, OversizedArrayIsFailure179) {
  Array<REAL> a{"a", "REAL"};
  // 70000 x 70000 elements of 4 bytes need 19.6e9 bytes. The call runs in the death test's child
  // process, so the array in this process stays uncreated.
  EXPECT_EXIT(a.create({70000, 70000}), testing::ExitedWithCode(179),
              "runlib: severe \\(179\\): Cannot allocate array - overflow on array size calculation\\.");
  Array<TEXT<72>> t{"t", "TEXT<72>"};
  // 60000000 elements are few enough in number, but at 72 bytes each they need 4.32e9 bytes, just
  // over the limit.
  EXPECT_EXIT(t.create({60000000}), testing::ExitedWithCode(179), "\\(179\\)");
}

TEST(ArrayCreationDeathTest, CreatingTwiceIsFailure151) {
  Array<REAL> a{"a", "REAL"};
  a.create({2});
  // The extents match those already in place, and creation still fails: an existing array is never
  // silently reused.
  EXPECT_EXIT(a.create({2}), testing::ExitedWithCode(151), "already allocated");
}

TEST(ArrayCreationDeathTest, FreeingAMissingArrayIsFailure153) {
  Array<REAL> a{"a", "REAL"};
  EXPECT_EXIT(a.free(), testing::ExitedWithCode(153), "not allocated");
}

#if !defined(__SANITIZE_ADDRESS__)
// Creates a 2 GiB array, within the size rule, in a process limited to 512 MiB.
void create_beyond_the_address_space_limit() {
  // The limit lasts for the rest of the process, so this function must only run inside a death
  // test's child. AddressSanitizer reserves far more address space than this limit, hence the
  // condition around it.
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t(512) << 20;
  setrlimit(RLIMIT_AS, &limit);
  Array<REAL> a{"a", "REAL"};
  // 2^29 elements of 4 bytes are 2^31 bytes, which passes the size check, so the failure comes
  // from the allocation itself.
  a.create({std::int64_t(1) << 29});
}

TEST(ArrayCreationDeathTest, LackOfMemoryIsFailure41) {
  EXPECT_EXIT(create_beyond_the_address_space_limit(), testing::ExitedWithCode(41),
              "runlib: severe \\(41\\): insufficient virtual memory");
}
#endif

TEST(ArrayCreation, FreedArrayCanBeCreatedAgainAtOtherExtents) {
  Array<INTEGER> a{"a", "INTEGER"};
  a.create({2, 3});
  a(2, 3) = 7;
  a.free();
  EXPECT_FALSE(a.exists());
  a.create({4, 3});
  EXPECT_EQ(a.size(), 12);
  // Element (4, 3) is at storage position 3 + 4*2 = 11, beyond the six elements of the first
  // creation, so both the new extents and the fresh zeros are needed here.
  EXPECT_EQ(a(4, 3), 0);
}

#ifdef MODEL_CHECK_INDEX
TEST(ArrayIndexDeathTest, EveryIndexIsChecked) {
  Array<REAL> a{"grid", "REAL"};
  a.create({3, 4});
  EXPECT_DEATH(a(0, 1), "index 0 of dimension 1 outside array grid");
  // Index (4, 1) would land on storage position 3, which exists and belongs to (1, 2). Only a
  // check of each dimension against its own extent finds it.
  EXPECT_DEATH(a(4, 1), "index 4 of dimension 1 outside array grid");
  EXPECT_DEATH(a(1, 5), "index 5 of dimension 2 outside array grid");
  EXPECT_DEATH(a(1), "rank 2 indexed with 1");
  Array<REAL> empty{"empty", "REAL"};
  empty.create({0});
  EXPECT_DEATH(empty(1), "outside array empty");
}
#endif

TEST(LogicalValue, TrueIsMinusOneAndTheLowestBitDecides) {
  EXPECT_EQ(LOGICAL(true).bits, -1);
  EXPECT_EQ(LOGICAL(false).bits, 0);
  const struct {
    std::int32_t bits;
    // Neither the sign nor being nonzero matters: 3 ends in binary 11 and is true, while 2 and -2
    // end in 10 and are false.
    bool value;
  } cases[] = {{-1, true}, {1, true}, {3, true}, {0, false}, {2, false}, {-2, false}};
  for (const auto& c : cases) EXPECT_EQ(bool(LOGICAL::from_bits(c.bits)), c.value) << c.bits;
}

// Base fields whose elements hold their own storage position, so that a view
// element shows which base element it reaches.
class ArrayViews : public testing::Test {
 protected:
  // Runs before each test of the fixture, so values written through a view in one test don't reach
  // the next.
  void SetUp() override {
    field.create({2, 3, 4});
    groups.create({2, 3, 2, 5});
    table.create({3, 7});
    // Element (k, i, j) of field gets k + 2*(i-1) + 6*(j-1). For (2, 3, 2) that is 2 + 4 + 6 = 12,
    // the value the plane test expects in the neighbouring plane.
    for (std::int64_t p = 0; p < field.size(); ++p) field.data()[p] = REAL(p + 1);
    for (std::int64_t p = 0; p < groups.size(); ++p) groups.data()[p] = REAL(p + 1);
    for (std::int64_t p = 0; p < table.size(); ++p) table.data()[p] = INTEGER(p + 1);
  }
  Array<REAL> field{"field", "REAL"};
  Array<REAL> groups{"groups", "REAL"};
  Array<INTEGER> table{"table", "INTEGER"};
};

TEST_F(ArrayViews, PlaneAliasesItsBaseBothWays) {
  Array<REAL> v{"v", "REAL"};
  v.view_plane(field, 3);
  EXPECT_TRUE(v.is_view());
  ASSERT_EQ(v.rank(), 2);
  EXPECT_EQ(v.extent(1), 2);
  EXPECT_EQ(v.extent(2), 3);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(v(k, i), field(k, i, 3));
  v(2, 3) = -5.0f;
  EXPECT_EQ(field(2, 3, 3), -5.0f);
  field(1, 2, 3) = -6.0f;
  EXPECT_EQ(v(1, 2), -6.0f);
  EXPECT_EQ(field(2, 3, 2), REAL(12));  // the neighbouring planes are untouched
  EXPECT_EQ(field(2, 3, 4), REAL(24) + 0.0f);
}

TEST_F(ArrayViews, SectionCoversItsBoundsAndMayBeEmpty) {
  Array<REAL> v{"v", "REAL"};
  // Both bounds are included, giving 3 - 2 + 1 = 2 planes. The view numbers them from 1 again, so
  // its plane j is plane j + 1 of field.
  v.view_section(field, 2, 3);
  ASSERT_EQ(v.rank(), 3);
  EXPECT_EQ(v.extent(3), 2);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(v(k, i, j), field(k, i, j + 1));
  v(1, 1, 2) = 99.0f;
  EXPECT_EQ(field(1, 1, 3), 99.0f);

  Array<REAL> empty{"empty", "REAL"};
  empty.view_section(field, 4, 3);  // a group of size 0
  EXPECT_TRUE(empty.exists());
  EXPECT_EQ(empty.extent(3), 0);
  EXPECT_EQ(empty.size(), 0);
  Array<REAL> past_end{"past_end", "REAL"};
  // Plane 5 doesn't exist in field, yet the bounds are accepted because 4 - 5 + 1 = 0 planes are
  // taken. A section that does take planes must end within the base, as the fault test shows with
  // 3 to 5.
  past_end.view_section(field, 5, 4);  // an empty group after the last plane
  EXPECT_EQ(past_end.size(), 0);
}

TEST_F(ArrayViews, FourDimensionalPlaneAndTableColumn) {
  Array<REAL> g{"g", "REAL"};
  // Fixes the last index at 4. Each such block holds 2*3*2 = 12 elements, so the view starts at
  // storage position 36 of groups.
  g.view_plane4(groups, 4);
  ASSERT_EQ(g.rank(), 3);
  EXPECT_EQ(g.extent(3), 2);
  for (int n = 1; n <= 2; ++n)
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(g(k, i, n), groups(k, i, n, 4));
  g(2, 1, 2) = 0.5f;
  EXPECT_EQ(groups(2, 1, 2, 4), 0.5f);

  Array<INTEGER> c{"c", "INTEGER"};
  c.view_column(table, 5);
  ASSERT_EQ(c.rank(), 1);
  EXPECT_EQ(c.extent(1), 3);
  for (int w = 1; w <= 3; ++w) EXPECT_EQ(c(w), table(w, 5));
  table(3, 5) = 46;
  EXPECT_EQ(c(3), 46);
}

TEST_F(ArrayViews, ViewOutsideItsBaseIsAProgramFault) {
  // The same view serves for several failures, since each one happens in a child process and
  // leaves this object unset.
  Array<REAL> v{"v", "REAL"};
  EXPECT_DEATH(v.view_plane(field, 5), "view v .* does not fit array field");
  EXPECT_DEATH(v.view_section(field, 3, 5), "does not fit array field");
  EXPECT_DEATH(v.view_plane4(field, 1), "does not fit array field");  // wrong rank
  Array<REAL> missing{"missing", "REAL"};
  EXPECT_DEATH(v.view_plane(missing, 1), "not created");
}

}  // namespace
