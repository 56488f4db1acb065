#pragma once

#include <vector>

double median(std::vector<double> values);

// Median of the ratios a[i] / b[i] of samples taken in the same round: steadier than the ratio of
// the medians on a machine whose load drifts.
double medianOfRatios(const std::vector<double>& a, const std::vector<double>& b);
