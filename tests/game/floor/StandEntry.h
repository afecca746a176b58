#pragma once

#include "engine/core/Math.h"
#include "engine/data/TypeInfo.h"

#include <string>

// The stand every test builds: an empty stand with its trigger reaching 2.5 m around it, the placement point
// 0.25 m up, the spot customers stop at 2 m in front of it (towards -Z, inside the trigger), its signs hidden
// and its price labels; each child is named like the field that refers to it. `root` is how those references
// start: the stand's scene path, or "#" inside a template.
inline engine::Json StandEntry(const std::string& name, const std::string& root,
                               const engine::Vec3& position) {
    engine::Json stand = engine::Json::parse(R"({"children": [
        {"name": "carPlacement", "position": [0, 0.25, 0]},
        {"name": "stoppingPosition", "position": [0, 0, -2]},
        {"name": "offeredSign", "active": false},
        {"name": "robbedSign", "active": false},
        {"name": "money", "active": false},
        {"name": "priceTitle", "active": false, "components": [{"type": "WorldLabel", "text": "Price"}]},
        {"name": "sellPrice", "components": [{"type": "WorldLabel"}]},
        {"name": "offeredTitle", "active": false, "components": [{"type": "WorldLabel", "text": "Offer"}]},
        {"name": "offerPrice", "components": [{"type": "WorldLabel"}]}]})");
    stand["name"] = name;
    stand["position"] = {position.x, position.y, position.z};
    engine::Json handler = {{"type", "BaseHandler"}};
    for (const engine::Json& child : stand["children"]) {
        const std::string field = child["name"];
        handler[field] = root + "/" + field;
    }
    stand["components"] =
        engine::Json::array({{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 2.5}}, handler});
    return stand;
}
