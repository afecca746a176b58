#pragma once

#include "engine/data/JsonCodec.h"
#include "game/core/Decimal.h"

// Decimal fields are written as their text, so no amount passes through a binary float on its way to a
// file; a JSON number is accepted too, for hand-written data. Include this header wherever a Decimal field
// is registered, or the field would be taken for an unregistered record.
template <> struct engine::JsonCodec<Decimal> {
    static std::string TypeName() { return "decimal"; }
    static Json Write(const Decimal& value, const WriteContext&) { return value.ToString(); }
    static bool Read(Decimal& value, const Json& j, const ReadContext& ctx, std::string& error);
};
