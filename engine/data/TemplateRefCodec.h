/*
 * Stores a template reference in JSON as an asset reference string, or null when it names none.
 */
#pragma once

#include "engine/data/JsonCodec.h"
#include "engine/data/TemplateRef.h"

#include <string>

namespace engine {

template <> struct JsonCodec<TemplateRef> {
    // A template name means the same in any copy of a tree, so CopiedByValue accepts fields of
    // this type.
    static constexpr bool BY_VALUE = true;
    static std::string TypeName() { return "template"; }
    static Json Write(const TemplateRef& t, const WriteContext& ctx) {
        return t.IsNone() ? Json(nullptr) : Json(ctx.AssetReference(AssetKind::Template, t.name));
    }
    static void WriteText(const TemplateRef& t, const WriteContext& ctx, JsonTextWriter& out) {
        t.IsNone() ? out.Null() : out.String(ctx.AssetReference(AssetKind::Template, t.name));
    }
    static bool Read(TemplateRef& t, const Json& j, const ReadContext& ctx, std::string& error);
};

} // namespace engine
