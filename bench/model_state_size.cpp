// Prints the bytes of the model state that the set-up builds for the case in
// the current folder: every model array that exists, views excluded, counted at
// its element size. The benchmark sets peak memory against it.
//
//   model_state_size        (run in a case folder; prints one number)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/set_up_steps.h"
#include "state/allocation.h"

namespace {

// Bytes of one element of a catalogued type: "REAL", "INTEGER", "LOGICAL" or "TEXT<N>".
std::int64_t element_bytes(const char* type_name) {
  if (std::strncmp(type_name, "TEXT<", 5) == 0) return std::atoll(type_name + 5);
  return 4;
}

}  // namespace

int main() {
  set_up_model();
  std::int64_t total = 0;
  for (const ArrayBase* a : model_array_registry())
    if (a->exists() && !a->is_view()) total += a->size() * element_bytes(a->type_name());
  std::printf("%lld\n", static_cast<long long>(total));
  return 0;
}
