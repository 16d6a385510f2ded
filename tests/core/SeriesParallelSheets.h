// Random series-parallel sheets for the property tests of the exchange formats: every cell on a
// path from the rail to an output, rungs apart by an empty line.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace vornlet::testing {

// The rows of a sheet of 1 to maxRungs rungs drawn from the generator.
std::vector<std::string> RandomSeriesParallelSheet(std::mt19937& random, int maxRungs = 3);

// The same with INVs after contacts in the series groups, in branches or not, and every output
// a coil of its own Y device; contacts read X000 to X007 only and compares D000 to D007 with
// constants, so that each output is a function of the inputs of one scan.
std::vector<std::string> RandomInverterSheet(std::mt19937& random, int maxRungs = 3);

}  // namespace vornlet::testing
