/*
 * Takes the middle of a sorted copy of the samples; the ratio form first pairs them by index.
 */
#include "Median.h"

#include <algorithm>
#include <cstddef>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 4, 10 gives 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOfRatios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    // Surplus samples and pairs whose divisor is not positive are left out.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return median(ratios);
}
