// Fuzz target for the grade table the plot reads: any bytes must be refused with a reason or
// parsed into rows that plot without a crash.

#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "tools/GradePlot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    std::vector<GradePlot::Row> rows;
    std::string error;
    if (GradePlot::Parse(fuzz::Text(data, size), rows, error)) {
        static const std::string out = fuzz::Scratch() + "/plot.png";
        (void)GradePlot::Draw(rows, std::nullopt, out, error);
    }
    return 0;
}
