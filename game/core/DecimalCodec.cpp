/*
 * Reads an amount from JSON text or from a JSON number, choosing the conversion by how the number
 * is stored. On failure it fills the error and leaves the value untouched.
 */
#include "game/core/DecimalCodec.h"

#include <cmath>

bool engine::JsonCodec<Decimal>::Read(Decimal& value, const Json& j, const ReadContext&, std::string& error) {
    if (j.is_string()) {
        if (const auto parsed = Decimal::Parse(j.get<std::string>())) {
            value = *parsed;
            return true;
        }
        error = "'" + j.get<std::string>() + "' is not a decimal amount";
        return false;
    }
    // Must come before the integer test, which also accepts unsigned numbers: one above 2^63 - 1
    // would be read as int64 and turn negative.
    if (j.is_number_unsigned()) {
        value = Decimal(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        value = Decimal(j.get<int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        // Refused rather than held at the limit: a file's number beyond the range is a damaged file.
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= 0x1p96) {
            error = "number out of the decimal range";
            return false;
        }
        value = Decimal(d);
        return true;
    }
    error = "expected a decimal amount as text or a number";
    return false;
}
