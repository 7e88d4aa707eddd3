#pragma once
// Item lists of read and write statements. An input item refers to storage
// (one value or a run of consecutive elements); an output item carries a value.
// Lists are passed as spans so that a statement allocates nothing.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "state/array.h"
#include "state/element_types.h"

enum class ItemKind : std::uint8_t { Integer, Real, Logical, Text };

struct InItem {
  ItemKind kind;
  int text_length;      // characters per element, for Text items
  void* target;         // first element
  std::int64_t count;   // number of consecutive elements
};

inline InItem item(INTEGER& v) { return {ItemKind::Integer, 0, &v, 1}; }
inline InItem item(REAL& v) { return {ItemKind::Real, 0, &v, 1}; }
inline InItem item(LOGICAL& v) { return {ItemKind::Logical, 0, &v, 1}; }
template <int N>
InItem item(Text<N>& v) { return {ItemKind::Text, N, v.c, 1}; }

// A run of `count` consecutive elements starting at `first`.
inline InItem items(INTEGER* first, std::int64_t count) { return {ItemKind::Integer, 0, first, count}; }
inline InItem items(REAL* first, std::int64_t count) { return {ItemKind::Real, 0, first, count}; }
inline InItem items(LOGICAL* first, std::int64_t count) { return {ItemKind::Logical, 0, first, count}; }
template <int N>
InItem items(Text<N>* first, std::int64_t count) { return {ItemKind::Text, N, first ? first->c : nullptr, count}; }

// A whole array (or view), elements in storage order.
template <class T>
InItem items(const Array<T>& a) { return items(a.data(), a.size()); }

struct OutItem {
  ItemKind kind;
  std::int32_t integer;
  float real;
  std::string_view text;
};

inline OutItem out(INTEGER v) { return {ItemKind::Integer, v, 0.0f, {}}; }
inline OutItem out(REAL v) { return {ItemKind::Real, 0, v, {}}; }
inline OutItem out(std::string_view v) { return {ItemKind::Text, 0, 0.0f, v}; }
template <int N>
OutItem out(const Text<N>& v) { return {ItemKind::Text, 0, 0.0f, v.view()}; }
