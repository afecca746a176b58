// Any text as a stored cash amount: it parses or is refused, prints back to itself, and arithmetic on it
// stays inside the range without throwing.
#include "fuzz/FuzzSupport.h"
#include "game/core/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (SilenceLog(), true);
    (void)silenced;
    const auto value = Decimal::Parse(AsText(data, size));
    if (!value) {
        return 0;
    }
    const auto again = Decimal::Parse(value->ToString());
    if (!again || *again != *value || again->ToString() != value->ToString()) {
        __builtin_trap();
    }
    for (const Decimal& other : {Decimal(1), Decimal::Max(), Decimal::Min(), Decimal(0), *value}) {
        const Decimal results[] = {*value + other, *value - other, *value * other, *value / other};
        for (const Decimal& r : results) {
            if (r > Decimal::Max() || r < Decimal::Min()) {
                __builtin_trap();
            }
            (void)r.ToInt64();
            (void)r.ToDouble();
        }
    }
    return 0;
}
