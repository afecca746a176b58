#pragma once

#include "engine/data/RefContext.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class ReferenceTable;

// Writes references as ids of the save's reference table and remembers which entries this save reached, so
// that exactly those go into the file.
class SaveWriteContext : public WriteContext {
public:
    explicit SaveWriteContext(ReferenceTable& table) : table_(table) {}

    std::string ObjectReference(const GameObject& object) const override;
    std::string AssetReference(AssetKind kind, const std::string& name) const override;

    int IdOf(const GameObject& object) const;
    int IdOf(AssetKind kind, const std::string& name) const;
    // In the order first reached; grows while entries are described.
    const std::vector<int>& Reached() const { return reached_; }

private:
    int Reach(int id) const;

    ReferenceTable& table_;
    mutable std::vector<int> reached_;
    mutable std::unordered_set<int> seen_;
};

} // namespace engine
