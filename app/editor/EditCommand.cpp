/*
 * Records JSON edits as before and after values and replays them in either direction. A command
 * changes its document while it is being built; `Done` then files it, and `Undo` and `Redo` pass
 * it between two stacks through `Move`. Each stack has a parallel list of revision numbers, which
 * must grow and shrink with it, since the current revision is read from the top of the undo side.
 */
#include "app/editor/EditCommand.h"

namespace editor {

using engine::Json;

// An empty value stands for "no such key", so putting it back means erasing the key from its
// parent object.
void EditCommand::Put(Json& document, const JsonPointer& at, const std::optional<Json>& value) {
    if (value) {
        document[at] = *value;
        return;
    }
    Json& parent = document[at.parent_pointer()];
    if (parent.is_object()) {
        parent.erase(at.back());
    }
}

void EditCommand::Set(const JsonPointer& at, Json value) {
    // The old value has to be copied before `Put` overwrites it; `before` stays empty when the
    // place did not exist, so that reverting takes the key away again.
    Change change{at, std::nullopt, std::move(value)};
    if (document_->contains(at)) {
        change.before = (*document_)[at];
    }
    Put(*document_, at, change.after);
    changes_.push_back(std::move(change));
}

void EditCommand::Erase(const JsonPointer& at) {
    if (!document_->contains(at)) {
        return;
    }
    Change change{at, (*document_)[at], std::nullopt};
    Put(*document_, at, std::nullopt);
    changes_.push_back(std::move(change));
}

void EditCommand::Revert(Json& document) const {
    // Goes backwards because one command may change a place twice. With 1 to 2 and then 2 to 3,
    // reverting last to first ends at 1, while first to last would end at 2.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        Put(document, it->at, it->before);
    }
}

void EditCommand::Apply(Json& document) const {
    for (const Change& change : changes_) {
        Put(document, change.at, change.after);
    }
}

void EditHistory::Done(EditCommand command) {
    undo_.push_back(std::move(command));
    // Numbers are not reused. Save at revision 2, undo to 1, then make a new edit: it becomes 3,
    // so the document still reads as modified.
    revision_ = nextRevision_++;
    undoRevisions_.push_back(revision_);
    redo_.clear();
    redoRevisions_.clear();
    if (undo_.size() > MAX_COMMANDS) {
        // The dropped command can't be undone any more, so its revision becomes the floor. After
        // 501 commands on a fresh history, undoing the 500 kept ones ends at revision 1, not 0.
        baseRevision_ = undoRevisions_.front();
        undo_.erase(undo_.begin());
        undoRevisions_.erase(undoRevisions_.begin());
    }
}

std::optional<std::string> EditHistory::Move(std::vector<EditCommand>& from,
                                             std::vector<int64_t>& fromRevisions,
                                             std::vector<EditCommand>& to, std::vector<int64_t>& toRevisions,
                                             Json& document, bool apply) {
    if (from.empty()) {
        return std::nullopt;
    }
    apply ? from.back().Apply(document) : from.back().Revert(document);
    to.push_back(std::move(from.back()));
    toRevisions.push_back(fromRevisions.back());
    from.pop_back();
    fromRevisions.pop_back();
    // Read after the lists have changed, since `undoRevisions_` is one of the two lists passed in
    // by reference.
    revision_ = undoRevisions_.empty() ? baseRevision_ : undoRevisions_.back();
    return to.back().Name();
}

std::optional<std::string> EditHistory::Undo(Json& document) {
    return Move(undo_, undoRevisions_, redo_, redoRevisions_, document, false);
}

std::optional<std::string> EditHistory::Redo(Json& document) {
    return Move(redo_, redoRevisions_, undo_, undoRevisions_, document, true);
}

} // namespace editor
