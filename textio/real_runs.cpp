#include "textio/real_runs.h"

#include <string_view>

#include "textio/e13_field.h"
#include "textio/input_conversion.h"
#include "textio/layout_program.h"
#include "textio/unit_table.h"

namespace {

// Every pass of the layout is a record of 13-character REAL fields at known
// columns, begun from the layout's first step.
bool takes_e13_passes(const RecordLayout::Parsed& p) {
  if (p.reversion_step != 0 || p.has_literal || p.record_plan.empty()) return false;
  if (p.plan_kind != StepKind::exponent_field && p.plan_kind != StepKind::fixed_field) return false;
  for (const PlannedField& f : p.record_plan)
    if (f.width != 13) return false;
  return true;
}

// One field at its column, when it has the E13.6 form. A long number of that
// form converts as any field does; it has no comma, so the field is its 13
// characters.
inline bool e13_field(const char* f, int decimals, REAL& value) {
  E13Number number;
  if (!e13_number(f, number)) return false;
  return e13_short_value(number, value) || field_to_real(std::string_view(f, 13), decimals, value);
}

}  // namespace

void read_real_run(int unit, const RecordLayout& layout, REAL* first, std::int64_t count) {
  const RecordLayout::Parsed& p = layout.parsed();
  if (!takes_e13_passes(p)) {
    read_with_layout(unit, layout, {items(first, count)});
    return;
  }
  const PlannedField* const plan = p.record_plan.data();
  const std::int64_t per_record = std::int64_t(p.record_plan.size());
  std::int64_t taken = 0;    // elements stored
  std::int64_t records = 0;  // records whose fields are all stored
  std::string_view record;
  auto rest = [&](const std::string_view* pending) {
    const InItem list[1] = {items(first + taken, count - taken)};
    read_rest_with_layout(unit, layout, list, pending, records, taken);
  };
  // A statement reads at least one record, also for an empty run.
  do {
    if (!read_record(unit, record)) {
      rest(nullptr);
      return;
    }
    const std::int64_t n = count - taken < per_record ? count - taken : per_record;
    bool fast = n == 0 || std::int64_t(record.size()) >= std::int64_t(plan[n - 1].column) + 13;
    for (std::int64_t j = 0; fast && j < n; ++j)
      fast = e13_field(record.data() + plan[j].column, plan[j].decimals, first[taken + j]);
    if (!fast) {
      rest(&record);
      return;
    }
    taken += n;
    ++records;
  } while (taken < count);
}
