// Fuzz target for stored text the game parses: moments (premium countdowns, ad pacing) and
// comma-separated number lists (waiting minutes, rating levels). The first byte picks the reader.

#include "engine/time/WallClock.h"
#include "fuzz/FuzzSupport.h"
#include "services/PrefInfo.h"
#include "services/PrefList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            if (auto m = PrefInfo::ParseMoment(text)) {
                (void)PrefInfo::ParseMoment(PrefInfo::FormatMoment(*m));
                (void)WallClock::Now().SecondsSince(*m);
            }
            break;
        case 1:
            (void)DateTime::Parse(text);
            break;
        case 2:
            (void)SplitNumbers<int>(text, "fuzz");
            break;
        default:
            (void)SplitNumbers<double>(text, "fuzz");
            break;
    }
    return 0;
}
