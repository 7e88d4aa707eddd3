// Mean absolute error and root mean square error of the model series against
// the observations inside the model period, in single precision.
#include <cmath>

#include "observed/observed_data.h"
#include "postproc/plot_tables.h"

namespace {

struct Fit {
  REAL ame;
  REAL rms;
};

// With no observation inside the period both results are 0/0, a NaN.
Fit score(const GrowingTable<REAL>& model, const GrowingTable<REAL>& observed) {
  const INTEGER nt = series_count;
  REAL sum = 0.0f;
  REAL squares = 0.0f;
  INTEGER count = 0;
  for (INTEGER j = 1; j <= observed_count; ++j) {
    if (nt < 2) break;
    const REAL d = observed_day.value(j);
    if (!(series_day.value(1) < d && d <= series_day.value(nt))) continue;
    INTEGER n = 2;
    while (n <= nt && !(series_day.value(n) > d)) ++n;
    REAL v;
    if (n > nt) {
      v = model.value(nt);  // dated exactly at the last model time
    } else {
      const REAL dt = series_day.value(n) - series_day.value(n - 1);
      const REAL a = (series_day.value(n) - d) / dt;
      const REAL b = (d - series_day.value(n - 1)) / dt;
      v = a * model.value(n - 1) + b * model.value(n);
    }
    const REAL difference = v - observed.value(j);
    count = count + 1;
    sum = sum + std::fabs(difference);
    squares = squares + difference * difference;
  }
  const REAL counted = REAL(count);
  return {sum / counted, std::sqrt(squares / counted)};
}

}  // namespace

void compute_fit_statistics() {
  const Fit oxygen = score(series_oxygen, observed_oxygen);
  oxygen_ame = oxygen.ame;
  oxygen_rms = oxygen.rms;
  const Fit temp = score(series_temperature, observed_temperature);
  temperature_ame = temp.ame;
  temperature_rms = temp.rms;
}
