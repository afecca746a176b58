/*
 * Converts a Picture to and from JSON: null stands for no picture, a string for a reference that
 * the context turns into a name.
 */
#pragma once

#include "engine/data/JsonCodec.h"
#include "engine/data/Picture.h"

#include <optional>
#include <string>

namespace engine {

template <> struct JsonCodec<Picture> {
    static constexpr bool BY_VALUE = true;
    static std::string TypeName() { return "picture"; }
    static Json Write(const Picture& p, const WriteContext& ctx) {
        return p.IsNone() ? Json(nullptr) : Json(ctx.AssetReference(AssetKind::Picture, p.name));
    }
    // Must give the same value as Write, null included, so that the text and document forms agree.
    static void WriteText(const Picture& p, const WriteContext& ctx, JsonTextWriter& out) {
        p.IsNone() ? out.Null() : out.String(ctx.AssetReference(AssetKind::Picture, p.name));
    }
    static bool Read(Picture& p, const Json& j, const ReadContext& ctx, std::string& error) {
        if (j.is_null()) {
            p = {};
            return true;
        }
        if (!j.is_string()) {
            error = "expected a picture name or null";
            return false;
        }
        // The base ReadContext returns the reference unchanged; one that overrides ResolveAsset
        // may return nothing, and p then keeps its old value.
        std::optional<std::string> name = ctx.ResolveAsset(AssetKind::Picture, j.get<std::string>());
        if (!name) {
            error = "'" + j.get<std::string>() + "' names no picture";
            return false;
        }
        p.name = std::move(*name);
        return true;
    }
};

} // namespace engine
