#pragma once

#include "engine/data/TypeInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace editor {

using JsonPointer = engine::Json::json_pointer;

// One undoable edit of a document: the values it replaced and the values it put there, place by place. It
// is made against the document it edits (each change takes effect at once) and then only reverted and
// applied again, so undo and redo give back exactly the JSON of before and after.
class EditCommand {
public:
    EditCommand(std::string name, engine::Json& document) : name_(std::move(name)), document_(&document) {}

    const std::string& Name() const { return name_; }
    bool Empty() const { return changes_.empty(); }

    // Puts value at the place (an object's key, made if missing, or a list's element).
    void Set(const JsonPointer& at, engine::Json value);
    // Takes an object's key away.
    void Erase(const JsonPointer& at);

    void Revert(engine::Json& document) const;
    void Apply(engine::Json& document) const;

private:
    struct Change {
        JsonPointer at;
        std::optional<engine::Json> before;
        std::optional<engine::Json> after;
    };
    static void Put(engine::Json& document, const JsonPointer& at, const std::optional<engine::Json>& value);

    std::string name_;
    engine::Json* document_;
    std::vector<Change> changes_;
};

// The undo and redo lists of one document.
class EditHistory {
public:
    static constexpr size_t MAX_COMMANDS = 500;

    // Keeps a command already carried out; the redo list is dropped.
    void Done(EditCommand command);
    // The name of the command undone or redone; nothing when there is none.
    std::optional<std::string> Undo(engine::Json& document);
    std::optional<std::string> Redo(engine::Json& document);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    const std::string* NextUndo() const { return undo_.empty() ? nullptr : &undo_.back().Name(); }
    const std::string* NextRedo() const { return redo_.empty() ? nullptr : &redo_.back().Name(); }
    // Changes since the document was last saved (or opened).
    bool Modified() const { return revision_ != savedRevision_; }
    void MarkSaved() { savedRevision_ = revision_; }

private:
    // Takes the last command of one list to the other, reverting or applying it.
    std::optional<std::string> Move(std::vector<EditCommand>& from, std::vector<int64_t>& fromRevisions,
                                    std::vector<EditCommand>& to, std::vector<int64_t>& toRevisions,
                                    engine::Json& document, bool apply);

    std::vector<EditCommand> undo_;
    std::vector<EditCommand> redo_;
    // Counts commands done and undone, so undoing back to the saved state reads as unmodified.
    int64_t revision_ = 0;
    int64_t savedRevision_ = 0;
    int64_t nextRevision_ = 1;
    // The revision under the oldest command kept, once older ones were let go.
    int64_t baseRevision_ = 0;
    std::vector<int64_t> undoRevisions_;
    std::vector<int64_t> redoRevisions_;
};

} // namespace editor
