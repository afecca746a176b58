#pragma once

#include "engine/core/Ref.h"
#include "engine/data/RefContext.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

class GameObject;

// The save's table of references: every object and named asset a save or a load has met gets an id, kept for
// the rest of the scene so that one save after another (and a save after a load) name things alike. Field
// values write a reference as "@<id>". Objects are held weakly; entries of destroyed objects stay until
// DropStale.
class ReferenceTable {
public:
    static std::string Text(int id) { return "@" + std::to_string(id); }
    // The id in "@<id>", or nothing for any other text.
    static std::optional<int> ParseText(std::string_view text);

    int IdOf(const GameObject& object);
    int IdOf(AssetKind kind, const std::string& name);
    // Takes ids from a save file, so the next save keeps them.
    void Bind(int id, GameObject& object);
    void Bind(int id, AssetKind kind, const std::string& name);

    // Null for assets, unknown ids and destroyed objects.
    GameObject* ObjectAt(int id) const;
    // Null unless the id is an asset of that kind.
    const std::string* AssetAt(int id, AssetKind kind) const;
    std::optional<AssetKind> AssetKindAt(int id) const;

    size_t Count() const { return entries_.size(); }
    // Removes the entries whose objects were destroyed; returns how many went.
    size_t DropStale();
    void Clear();

private:
    struct Entry {
        Ref<GameObject> object;
        std::optional<AssetKind> asset;
        std::string name;
    };

    int Claim(int id);
    int FreeId() const;

    std::map<int, Entry> entries_;
    std::unordered_map<const GameObject*, int> objectIds_;
    std::map<std::pair<AssetKind, std::string>, int> assetIds_;
    int64_t nextId_ = 1;
};

} // namespace engine
