#pragma once

#include <vector>

double median(std::vector<double> values);
