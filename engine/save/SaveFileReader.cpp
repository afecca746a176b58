/*
 * Turns the text of a save into a SaveContents, or into one reason why it is refused. Read parses
 * the JSON and hands the tree to ReadContents, which checks the header, then reads each reference
 * and component on its own, and last runs CheckLinks over the links between them. The small
 * readers check one value each and call Refuse on a bad one. That throws a Refusal, which Read
 * catches, so no half-read contents reach the caller. A Where travels along with each value to say
 * where it sits.
 */
#include "engine/save/SaveFileReader.h"

#include "engine/data/JsonReader.h"
#include "engine/save/SaveFormat.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace engine {

namespace {

// Thrown inside the checks; Read turns it into the refusal's reason.
struct Refusal {
    std::string reason;
};

// Where a value sits in the file ("references[3].rotation"), spelled out only when it is refused: a file
// that passes every check never builds the text of a place.
class Where {
public:
    explicit Where(const char* name) : name_(name) {}
    Where(const char* list, size_t index) : name_(list), index_(index) {}
    // Returns a copy, so one Where for an entry can serve all of its fields.
    Where Dot(const char* field) const {
        Where at = *this;
        at.field_ = field;
        return at;
    }
    std::string Text() const {
        std::string text = name_;
        if (index_) {
            text += "[" + std::to_string(*index_) + "]";
        }
        if (field_) {
            text += std::string(".") + field_;
        }
        return text;
    }

private:
    // Bare pointers that are not copied: pass string literals or other text that outlives the
    // Where.
    const char* name_;
    std::optional<size_t> index_;
    const char* field_ = nullptr;
};

// Never returns, so callers can go on as if the value were good, and ReadKind needs no return
// after it.
[[noreturn]] void Refuse(const Where& where, const std::string& problem) {
    throw Refusal{where.Text() + ": " + problem};
}

// Const or not, as the caller holds the object: components' fields are moved out of the parsed file.
template <class J> J& Member(J& object, const char* key, const Where& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Refuse(where, std::string("\"") + key + "\" is missing");
    }
    return *found;
}

int ReadInt(const Json& j, const Where& where, int minimum) {
    // A number written as 3.0 is not an integer to the JSON library and is refused. The value is
    // compared in 64 bits before it is narrowed, so 3000000000 is refused rather than wrapped into
    // an int.
    if (!j.is_number_integer() || j.get<int64_t>() < minimum ||
        j.get<int64_t>() > std::numeric_limits<int>::max()) {
        Refuse(where, "expected a whole number from " + std::to_string(minimum));
    }
    return static_cast<int>(j.get<int64_t>());
}

std::string ReadText(const Json& j, const Where& where) {
    // Looks at the text by reference, so a copy is made only once it is accepted.
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        Refuse(where, "expected a non-empty text");
    }
    return j.get<std::string>();
}

template <int N> std::array<float, N> ReadFloats(const Json& j, const Where& where) {
    std::array<float, N> out{};
    if (!j.is_array() || j.size() != N) {
        Refuse(where, "expected a list of " + std::to_string(N) + " numbers");
    }
    for (size_t i = 0; i < N; ++i) {
        // Anything that is not a number becomes NaN, so the one test below refuses both cases.
        const double d = j[i].is_number() ? j[i].get<double>() : std::nan("");
        // Tested after narrowing to float: 1e39 is finite as a double but infinite as a float.
        if (!std::isfinite(static_cast<float>(d))) {
            Refuse(where, "expected a list of " + std::to_string(N) + " finite numbers");
        }
        out[i] = static_cast<float>(d);
    }
    return out;
}

SavedKind ReadKind(const Json& j, const Where& where) {
    // A value that is not a string ends in the same refusal as an unknown word.
    const std::string kind = j.is_string() ? j.get<std::string>() : std::string();
    if (kind == "object") {
        return SavedKind::Object;
    }
    if (kind == "instance") {
        return SavedKind::Instance;
    }
    if (kind == "template") {
        return SavedKind::Template;
    }
    if (kind == "picture") {
        return SavedKind::Picture;
    }
    Refuse(where, "expected \"object\", \"instance\", \"template\" or \"picture\"");
}

void ReadInstance(const Json& entry, SavedReference& ref, const Where& where) {
    // Only the range of the id is checked here. The entry it names may come later in the list, so
    // CheckLinks looks it up.
    ref.templateId = ReadInt(Member(entry, "template", where), where.Dot("template"), 1);
    const Json& parent = Member(entry, "parent", where);
    // The key must be there even for a root, which is written as null; a literal 0 is refused.
    ref.parent = parent.is_null() ? 0 : ReadInt(parent, where.Dot("parent"), 1);
    ref.name = ReadText(Member(entry, "name", where), where.Dot("name"));
    const Json& active = Member(entry, "active", where);
    if (!active.is_boolean()) {
        Refuse(where.Dot("active"), "expected true or false");
    }
    ref.active = active.get<bool>();
    const auto p = ReadFloats<3>(Member(entry, "position", where), where.Dot("position"));
    const auto q = ReadFloats<4>(Member(entry, "rotation", where), where.Dot("rotation"));
    const auto s = ReadFloats<3>(Member(entry, "scale", where), where.Dot("scale"));
    ref.position = {p[0], p[1], p[2]};
    // The file lists x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes Quat(1, 0,
    // 0, 0), no rotation.
    const Quat rotation(q[3], q[0], q[1], q[2]);
    // A length near zero has no direction to normalize. Written as a negated comparison so that a
    // NaN length would be refused as well.
    if (!(glm::length(rotation) > 1e-6f)) {
        Refuse(where.Dot("rotation"), "not a rotation");
    }
    // Any other length is accepted and scaled to 1, so [0, 0, 0, 2] also means no rotation.
    ref.rotation = glm::normalize(rotation);
    ref.scale = {s[0], s[1], s[2]};
}

SavedReference ReadReference(const Json& entry, const Where& where) {
    if (!entry.is_object()) {
        Refuse(where, "expected an object");
    }
    SavedReference ref;
    ref.id = ReadInt(Member(entry, "id", where), where.Dot("id"), 1);
    ref.kind = ReadKind(Member(entry, "kind", where), where.Dot("kind"));
    // Only the fields of the entry's own kind are read; the others keep their defaults, and extra
    // keys in the file are ignored.
    switch (ref.kind) {
    case SavedKind::Object: {
        ref.path = ReadText(Member(entry, "path", where), where.Dot("path"));
        // These two keys may be left out: no "within" means the scene, no "occurrence" means the
        // first object at that path. A "within" that is present must be at least 1.
        const auto within = entry.find("within");
        ref.within = within != entry.end() ? ReadInt(*within, where.Dot("within"), 1) : 0;
        const auto occurrence = entry.find("occurrence");
        ref.occurrence = occurrence != entry.end() ? ReadInt(*occurrence, where.Dot("occurrence"), 0) : 0;
        break;
    }
    case SavedKind::Instance:
        ReadInstance(entry, ref, where);
        break;
    case SavedKind::Template:
    case SavedKind::Picture:
        ref.name = ReadText(Member(entry, "name", where), where.Dot("name"));
        break;
    }
    return ref;
}

// Takes the fields over from the parsed file rather than copying them.
SavedComponent ReadComponent(Json& entry, const Where& where) {
    if (!entry.is_object()) {
        Refuse(where, "expected an object");
    }
    SavedComponent c;
    c.object = ReadInt(Member(entry, "object", where), where.Dot("object"), 1);
    c.type = ReadText(Member(entry, "type", where), where.Dot("type"));
    c.index = ReadInt(Member(entry, "index", where), where.Dot("index"), 0);
    Json& fields = Member(entry, "fields", where);
    if (!fields.is_object()) {
        Refuse(where.Dot("fields"), "expected an object of fields");
    }
    // Empties the fields in the parsed tree, so a tree can be read only once.
    c.fields = std::move(fields);
    return c;
}

// Takes null, so the result of Find can be passed straight in and an unknown id counts as no
// object.
bool IsObjectLike(const SavedReference* r) {
    return r && (r->kind == SavedKind::Object || r->kind == SavedKind::Instance);
}

// Every id an entry names must exist and fit; following parents and instances must end at the scene.
void CheckLinks(const SaveContents& contents) {
    for (size_t i = 0; i < contents.references.size(); ++i) {
        const SavedReference& r = contents.references[i];
        const Where where("references", i);
        if (r.kind == SavedKind::Object && r.within != 0) {
            const SavedReference* within = contents.Find(r.within);
            // A path can be followed only in the scene or below an instance, so a plain object
            // will not do here, while an instance's parent may be either.
            if (!within || within->kind != SavedKind::Instance) {
                Refuse(where.Dot("within"), "entry " + std::to_string(r.within) + " is not an instance");
            }
        }
        if (r.kind == SavedKind::Instance) {
            const SavedReference* t = contents.Find(r.templateId);
            if (!t || t->kind != SavedKind::Template) {
                Refuse(where.Dot("template"), "entry " + std::to_string(r.templateId) + " is not a template");
            }
            if (r.parent != 0 && !IsObjectLike(contents.Find(r.parent))) {
                Refuse(where.Dot("parent"), "entry " + std::to_string(r.parent) + " is not an object");
            }
        }
        // A chain longer than the list visits some entry twice.
        size_t steps = 0;
        // Climbs from the entry towards the scene: an object goes to the instance it is within, an
        // instance to its parent, and 0 ends the climb.
        for (const SavedReference* at = &r;;) {
            const int next = at->kind == SavedKind::Object     ? at->within
                             : at->kind == SavedKind::Instance ? at->parent
                                                               : 0;
            if (next == 0) {
                break;
            }
            // The first test finds a circle through this entry; the count finds one that it merely
            // leads into. Take entry 1 with parent 2, where 2 and 3 are each other's parent: the
            // climb never comes back to 1, but in a list of four entries the fifth step is
            // refused. A chain without a circle always has fewer steps than the list has entries.
            if (next == r.id || ++steps > contents.references.size()) {
                Refuse(where, "its parents lead round in a circle");
            }
            // A link to nothing is refused when its own entry is checked.
            if (!(at = contents.Find(next))) {
                break;
            }
        }
    }
    // The keys view the type names inside contents.components, which must not change while the set
    // is in use.
    std::set<std::tuple<int, std::string_view, int>> keys;
    for (size_t i = 0; i < contents.components.size(); ++i) {
        const SavedComponent& c = contents.components[i];
        const Where where("components", i);
        if (!IsObjectLike(contents.Find(c.object))) {
            Refuse(where.Dot("object"), "entry " + std::to_string(c.object) + " is not an object");
        }
        // Object 7 may have two components of one type as index 0 and index 1, but index 0 twice
        // would leave two sets of fields for one component.
        if (!keys.insert({c.object, c.type, c.index}).second) {
            Refuse(where, "a second entry for the same component");
        }
    }
}

SaveContents ReadContents(Json& root) {
    const Where file("file");
    if (!root.is_object()) {
        Refuse(file, "expected an object");
    }
    // Magic and format come before the rest, so a foreign file or a newer layout is named as such
    // and not reported as some missing field.
    const Json& magic = Member(root, "magic", file);
    if (!magic.is_string() || magic.get_ref<const std::string&>() != SAVE_MAGIC) {
        Refuse(Where("magic"), "not a save file of this game");
    }
    SaveContents contents;
    // The minimum is 0, below the first format, so that a 0 gets the "unknown format" reason from
    // the next check.
    contents.format = ReadInt(Member(root, "format", file), Where("format"), 0);
    if (contents.format < SAVE_FORMAT_FIRST) {
        Refuse(Where("format"), "unknown format " + std::to_string(contents.format));
    }
    if (contents.format > SAVE_FORMAT_CURRENT) {
        Refuse(Where("format"), "written by a newer version (format " + std::to_string(contents.format) +
                                    "; this one reads up to " + std::to_string(SAVE_FORMAT_CURRENT) + ")");
    }
    contents.scene = ReadText(Member(root, "scene", file), Where("scene"));
    const Json& references = Member(root, "references", file);
    // Not const, unlike the references: ReadComponent moves the fields out of it.
    Json& components = Member(root, "components", file);
    if (!references.is_array()) {
        Refuse(Where("references"), "expected a list");
    }
    if (!components.is_array()) {
        Refuse(Where("components"), "expected a list");
    }
    contents.references.reserve(references.size());
    for (size_t i = 0; i < references.size(); ++i) {
        contents.references.push_back(ReadReference(references[i], Where("references", i)));
        // Stores the position in the list, not a pointer, so the map stays right when contents is
        // moved to the caller. emplace leaves an existing id alone and reports it, which is how a
        // repeated id is found.
        if (!contents.byId.emplace(contents.references.back().id, i).second) {
            Refuse(Where("references", i).Dot("id"),
                   "id " + std::to_string(contents.references.back().id) + " is used twice");
        }
    }
    contents.components.reserve(components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        contents.components.push_back(ReadComponent(components[i], Where("components", i)));
    }
    // Must come after both lists are read, since an entry may name one that stands later in the
    // file.
    CheckLinks(contents);
    return contents;
}

} // namespace

std::optional<SaveContents> SaveFileReader::Read(const std::string& text, std::string& reason) {
    std::optional<Json> root = JsonReader::Parse(text, reason);
    if (!root) {
        return std::nullopt;
    }
    try {
        return ReadContents(*root);
    } catch (const Refusal& refusal) {
        reason = refusal.reason;
        return std::nullopt;
    } catch (const Json::exception& e) {
        reason = e.what();
        return std::nullopt;
    }
}

} // namespace engine
