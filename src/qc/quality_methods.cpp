#include "qc/quality_methods.h"

#include <charconv>
#include <cmath>

#include "qc/nearest_reading.h"
#include "strip/number_text.h"

namespace densilab {
namespace {

constexpr const char* kNoValue = "-";

// Rounds to two decimals from the exact binary value; a value exactly halfway
// goes to the even last digit (0.125 -> 0.12, 0.375 -> 0.38).
double RoundToHundredths(double value) {
  char buffer[400];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  double rounded = value;
  std::from_chars(buffer, written.ptr, rounded);
  return rounded;
}

// One point of the average gradient: where the straight line through rows
// `a` and `b` reaches `target`, on the step axis and on the log-exposure axis.
struct Interpolated {
  bool ok = false;
  double step = 0.0;
  double logExposure = 0.0;
};

Interpolated Interpolate(const ReadingTable& table, int a, int b, double target) {
  Interpolated p;
  const double rise = table.Density(b) - table.Density(a);
  const double offset = target - table.Density(a);
  // The slope is worked out afresh for each axis, then the offset divided by it.
  const double stepSlope = rise / (ReadingTable::Step(b) - ReadingTable::Step(a));
  const double logSlope = rise / (ReadingTable::LogExposure(b) - ReadingTable::LogExposure(a));
  if (stepSlope == 0.0 || logSlope == 0.0) return p;
  p.step = ReadingTable::Step(a) + offset / stepSlope;
  p.logExposure = ReadingTable::LogExposure(a) + offset / logSlope;
  p.ok = std::isfinite(p.step) && std::isfinite(p.logExposure);
  return p;
}

}  // namespace

QualityMethods::QualityMethods(const ReadingTable& table, ResultFields& results,
                               MethodMarkers& markers)
    : table_(table), results_(results), markers_(markers) {}

double QualityMethods::DensityOrZero(int row) const { return row == 0 ? 0.0 : table_.Density(row); }

void QualityMethods::RecordSpeedRow(const MethodResult& method, int row) {
  if (row == 0) return;
  results_.Set(method.iv, table_.Reading(row));
  results_.Set(method.paso, ReadingTable::StepCaption(row));
}

void QualityMethods::WriteNumber(ResultField field, double value) {
  results_.Set(field, NumberToText(value, separator_));
}

void QualityMethods::NeighbourStepsMethod() {
  const double base = table_.Density(1);
  const int s = FindNearestReading(table_, 1.0, std::abs(1.0 - base), SideCondition::AnySide);
  RecordSpeedRow(kMethod1, s);
  if (ReadingTable::IsRow(s - 1) && ReadingTable::IsRow(s + 1)) {
    WriteNumber(ResultField::Ic1, table_.Density(s + 1) - table_.Density(s - 1));
  } else {
    results_.Set(ResultField::Ic1, kNoValue);
  }
}

void QualityMethods::FixedDensitiesMethod() {
  const double speedTarget = table_.Density(1) + 1.0;
  const int s = FindNearestReading(table_, speedTarget, std::abs(speedTarget), SideCondition::AnySide);
  if (s != 0) results_.Set(ResultField::Iv2, table_.Reading(s));
  results_.Set(ResultField::Paso2, IntegerToText(static_cast<std::int16_t>(s)));
  const int high = FindNearestReading(table_, 2.2, 2.2, SideCondition::AtOrBelow);
  const int low = FindNearestReading(table_, 0.45, 0.45, SideCondition::AtOrAbove);
  WriteNumber(ResultField::Ic2, DensityOrZero(high) - DensityOrZero(low));
}

void QualityMethods::AverageGradientMethod() {
  const double top = table_.Density(21);
  const double base = table_.Density(1);
  const double upperTarget = base + 2.0;
  const double lowerTarget = base + 0.25;

  // The upper point lies between the chosen row and the one below it, the
  // lower point between the chosen row and the one above it.
  const int u = FindNearestReading(table_, upperTarget, upperTarget, SideCondition::AtOrAbove);
  const int l = FindNearestReading(table_, lowerTarget, lowerTarget, SideCondition::AtOrBelow);
  Interpolated upper;
  Interpolated lower;
  if (ReadingTable::IsRow(u - 1) && ReadingTable::IsRow(u)) {
    upper = Interpolate(table_, u - 1, u, upperTarget);
  }
  if (ReadingTable::IsRow(l) && ReadingTable::IsRow(l + 1)) {
    lower = Interpolate(table_, l, l + 1, lowerTarget);
  }
  const double span = upper.logExposure - lower.logExposure;
  const double gradient = 1.75 / span;
  if (!upper.ok || !lower.ok || span == 0.0 || !std::isfinite(gradient)) {
    results_.Set(ResultField::Ic3, kNoValue);
    return;
  }
  WriteNumber(ResultField::Ic3, RoundToHundredths(gradient));
  markers_.DrawGradientMarkers({upper.step, upperTarget, lower.step, lowerTarget, top});
}

void QualityMethods::FourStepsMethod() {
  const int s = FindNearestReading(table_, 1.0, 1, SideCondition::AnySide);
  RecordSpeedRow(kMethod4, s);
  // The speed density as the field now stores it, cut to four characters;
  // with no speed row, the text an earlier run left there and row 4.
  const double speed = TextToNumber(results_.Text(ResultField::Iv4));
  if (ReadingTable::IsRow(s + 4)) {
    WriteNumber(ResultField::Ic4, table_.Density(s + 4) - speed);
  } else {
    results_.Set(ResultField::Ic4, kNoValue);
  }
}

void QualityMethods::NetDensitiesMethod() {
  const double top = table_.Density(21);
  const double base = table_.Density(1);
  const int s = FindNearestReading(table_, base + 1.0, base + 1.0, SideCondition::AnySide);
  RecordSpeedRow(kMethod5, s);
  const int c = FindNearestReading(table_, base + 2.0, base + 2.0, SideCondition::AnySide);
  const double speed = TextToNumber(results_.Text(ResultField::Iv5));
  WriteNumber(ResultField::Ic5, DensityOrZero(c) - speed);
  markers_.DrawSpeedContrastMarkers(c, top);
}

void QualityMethods::GrossDensitiesMethod() {
  const int s = FindNearestReading(table_, 1.0, 1, SideCondition::AnySide);
  RecordSpeedRow(kMethod6, s);
  const int c = FindNearestReading(table_, 2.0, 2, SideCondition::AnySide);
  const double speed = TextToNumber(results_.Text(ResultField::Iv6));
  WriteNumber(ResultField::Ic6, DensityOrZero(c) - speed);
}

void QualityMethods::RunAll() {
  NeighbourStepsMethod();
  FixedDensitiesMethod();
  AverageGradientMethod();
  FourStepsMethod();
  NetDensitiesMethod();
  GrossDensitiesMethod();
}

}  // namespace densilab
