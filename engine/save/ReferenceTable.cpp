/*
 * Hands out integer ids for objects and assets and looks them up both ways. entries_ maps an id to
 * what it names, while objectIds_ and assetIds_ lead back to the id, so a new entry must be
 * written to both sides. Ids come from FreeId and pass through Claim, which keeps nextId_ above
 * each id taken, including those bound from a file.
 */
#include "engine/save/ReferenceTable.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine {

std::optional<int> ReferenceTable::ParseText(std::string_view text) {
    // The first digit must be 1 to 9, which keeps out "@0", "@-5" and "@007".
    if (text.size() < 2 || text.front() != '@' || text[1] < '1' || text[1] > '9') {
        return std::nullopt;
    }
    int id = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
    // The number must fit an int and use up the text: "@12" gives 12, "@12x" gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

// After id 40 is bound, nextId_ is 41; claiming a lower id later leaves it there.
int ReferenceTable::Claim(int id) {
    // Counted in 64 bits: a save may bind the largest int.
    nextId_ = std::max(nextId_, int64_t{id} + 1);
    return id;
}

int ReferenceTable::FreeId() const {
    if (nextId_ <= std::numeric_limits<int>::max()) {
        return static_cast<int>(nextId_);
    }
    // Past the largest id: the first gap from 1 (entries are in id order and ids start at 1).
    int id = 1;
    // With ids 1, 2 and 4 in use, the loop stops at 4 and gives 3.
    for (const auto& entry : entries_) {
        if (entry.first != id) {
            break;
        }
        ++id;
    }
    return id;
}

int ReferenceTable::IdOf(const GameObject& object) {
    // A pointer can come back for a new object after the old one died; the weak handle tells them apart.
    if (auto it = objectIds_.find(&object); it != objectIds_.end() && ObjectAt(it->second) == &object) {
        return it->second;
    }
    const int id = Claim(FreeId());
    entries_[id] = Entry{const_cast<GameObject*>(&object), std::nullopt, {}};
    objectIds_[&object] = id;
    return id;
}

int ReferenceTable::IdOf(AssetKind kind, const std::string& name) {
    // The kind is part of the key, so a picture and a template of one name get separate ids.
    if (auto it = assetIds_.find({kind, name}); it != assetIds_.end()) {
        return it->second;
    }
    const int id = Claim(FreeId());
    entries_[id] = Entry{nullptr, kind, name};
    assetIds_[{kind, name}] = id;
    return id;
}

void ReferenceTable::Bind(int id, GameObject& object) {
    entries_[Claim(id)] = Entry{&object, std::nullopt, {}};
    objectIds_[&object] = id;
}

void ReferenceTable::Bind(int id, AssetKind kind, const std::string& name) {
    entries_[Claim(id)] = Entry{nullptr, kind, name};
    assetIds_[{kind, name}] = id;
}

GameObject* ReferenceTable::ObjectAt(int id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.object.Get();
}

const std::string* ReferenceTable::AssetAt(int id, AssetKind kind) const {
    auto it = entries_.find(id);
    // An object's entry has no asset kind and so equals none. The pointer leads into the entry and
    // lasts only as long as that entry does.
    return it != entries_.end() && it->second.asset == kind ? &it->second.name : nullptr;
}

std::optional<AssetKind> ReferenceTable::AssetKindAt(int id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? std::nullopt : it->second.asset;
}

size_t ReferenceTable::DropStale() {
    size_t dropped = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Asset entries hold no object either, so the kind must be tested too or they would all be
        // dropped.
        if (!it->second.asset && !it->second.object) {
            it = entries_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    // Goes by id, not by pointer: an address reused by a new object already maps to its new id,
    // whose entry is still there, so it stays.
    std::erase_if(objectIds_, [this](const auto& pair) { return !entries_.contains(pair.second); });
    return dropped;
}

void ReferenceTable::Clear() {
    entries_.clear();
    objectIds_.clear();
    assetIds_.clear();
    nextId_ = 1;
}

} // namespace engine
