#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

// Numbers as text by a format string, for designer-written texts:
//   standard  F and N (fixed, N with group separators) and D (integers, zero-padded) with an optional
//             precision: "F2", "N0", "D4"; F and N default to 2 places;
//   custom    patterns of 0 (a digit always shown), # (a digit shown when it counts), one '.' and ','
//             between integer digits for groups: "0.00", "#,##0.##", "000".
// Rounding is half away from zero on the shortest text of the value, so 2.675 in "0.00" gives 2.68 as a
// person reading 2.675 expects. The provider's decimal point and group separator are used when one is given;
// otherwise '.' and ','.
class NumberFormat {
public:
    // Throws std::invalid_argument for any other format, and for D with a non-integer value.
    static std::string Format(double value, std::string_view format, const std::locale* provider = nullptr);
    static std::string Format(int64_t value, std::string_view format, const std::locale* provider = nullptr);
    // The shortest text that reads back as the same value; a value that is exactly a float is written as
    // that float, so 0.1f reads "0.1". Never in exponent form.
    static std::string Plain(double value);
};
