#pragma once

#include "engine/data/JsonCodec.h"

#include <string>

namespace engine {

// An object template named in data; instantiated through the TemplateLibrary.
struct TemplateRef {
    std::string name;
    bool IsNone() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <> struct JsonCodec<TemplateRef> {
    static std::string TypeName() { return "template"; }
    static Json Write(const TemplateRef& t, const WriteContext& ctx) {
        return t.IsNone() ? Json(nullptr) : Json(ctx.AssetReference(AssetKind::Template, t.name));
    }
    static bool Read(TemplateRef& t, const Json& j, const ReadContext& ctx, std::string& error);
};

} // namespace engine
