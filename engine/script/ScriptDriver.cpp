/*
 * Plays text commands against a World, line by line, and stops at the first one that fails. Run
 * feeds lines to RunLine, which looks up the first word in commands_ and passes on both the
 * remaining words and the rest of the line as written. The constructor fills that table with the
 * built-in commands, and AddCommand extends it. Of the built-ins, wait, frames and load call
 * stepFrame_; the others act between frames. A command reports failure by returning false with a
 * reason in its error argument.
 */
#include "engine/script/ScriptDriver.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/JsonReader.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace engine {

namespace {
// Accepts a word only if stod uses all of it: "1.5" passes, "1.5s" stops after 3 of 4 characters
// and fails. Infinities and NaN, which stod can read, are refused too. Text with no number in it,
// or one out of range, makes stod throw and ends as false.
bool ParseNumber(const std::string& word, double& value) {
    try {
        size_t used = 0;
        value = std::stod(word, &used);
        return used == word.size() && std::isfinite(value);
    } catch (const std::exception&) {
        return false;
    }
}

// Same whole-word rule as ParseNumber, for integers from 0 up. "-1" parses but is refused, and
// "2.5" fails because stoll stops at the point. On false, value may already have been overwritten.
bool ParseCount(const std::string& word, long long& value) {
    try {
        size_t used = 0;
        value = std::stoll(word, &used);
        return used == word.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::string RestAfter(const std::string& line, size_t words) {
    size_t pos = 0;
    for (size_t i = 0; i < words; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos == std::string::npos ? line.size() : pos);
        if (pos == std::string::npos) {
            return {};
        }
    }
    const size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}
} // namespace

// The built-in commands capture this, so the driver has to stay at one address for as long as they
// can run.
ScriptDriver::ScriptDriver(World& world, StepFrame stepFrame, double frameTime, std::ostream& out)
    : world_(world), stepFrame_(std::move(stepFrame)), frameTime_(frameTime), out_(out) {
    // Checks the count of words after the command name. It is a local of the constructor, so the
    // commands capture it by value.
    auto needs = [](const std::vector<std::string>& w, size_t n, const char* usage, std::string& error) {
        if (w.size() != n) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
    commands_["wait"] = [this, needs](const auto& w, const auto&, std::string& error) {
        double seconds = 0;
        if (!needs(w, 1, "wait SECONDS", error)) {
            return false;
        }
        if (!ParseNumber(w[0], seconds) || seconds < 0) {
            error = "wait needs a number of seconds, not '" + w[0] + "'";
            return false;
        }
        return Wait(seconds, error);
    };
    commands_["frames"] = [this, needs](const auto& w, const auto&, std::string& error) {
        long long n = 0;
        if (!needs(w, 1, "frames N", error)) {
            return false;
        }
        if (!ParseCount(w[0], n)) {
            error = "frames needs a whole number, not '" + w[0] + "'";
            return false;
        }
        // The quit flag is tested before each frame, so a large count ends early once a frame asks
        // the application to quit. That still counts as success.
        for (long long i = 0; i < n && !world_.GetApplication().QuitRequested(); ++i) {
            stepFrame_();
        }
        return true;
    };
    commands_["seed"] = [this, needs](const auto& w, const auto&, std::string& error) {
        long long seed = 0;
        if (!needs(w, 1, "seed N", error)) {
            return false;
        }
        // The upper limit is the largest uint32_t, so the cast below loses nothing.
        if (!ParseCount(w[0], seed) || seed > 0xFFFFFFFFLL) {
            error = "seed needs a whole number from 0 to 4294967295, not '" + w[0] + "'";
            return false;
        }
        world_.GetRandom().Seed(static_cast<uint32_t>(seed));
        return true;
    };
    commands_["clock"] = [this](const auto&, const std::string& rest, std::string& error) {
        // Takes the rest of the line rather than its words, so the whole text reaches the parser
        // in one piece.
        auto time = DateTime::ParseIso(rest);
        if (!time) {
            error = "clock needs a date and time like 2026-03-02T10:00:00, not '" + rest + "'";
            return false;
        }
        world_.GetClock().Set(*time);
        return true;
    };
    commands_["call"] = [this](const auto& w, const auto&, std::string& error) { return Call(w, error); };
    commands_["set"] = [this](const auto&, const std::string& rest, std::string& error) {
        return Set(rest, error);
    };
    commands_["dump"] = [this](const auto& w, const auto&, std::string& error) { return Dump(w, error); };
    commands_["prefs"] = [this, needs](const auto& w, const auto&, std::string& error) {
        if (!needs(w, 0, "prefs", error)) {
            return false;
        }
        Json all = Json::object();
        for (const auto& entry : world_.System<Preferences>().Store().Entries()) {
            // Through the codecs, so a stored float prints as written (0.1, not 0.10000000149011612).
            std::visit(
                [&](const auto& v) { all[entry.key] = JsonCodec<std::decay_t<decltype(v)>>::Write(v, {}); },
                entry.value);
        }
        out_ << all.dump() << std::endl;
        return true;
    };
    commands_["load"] = [this, needs](const auto& w, const auto&, std::string& error) {
        if (!needs(w, 1, "load SCENE", error)) {
            return false;
        }
        auto& scenes = world_.System<SceneManager>();
        // Checked before loading, so a wrong name stops the script with a reason.
        if (scenes.BuildIndexOf(w[0]) < 0) {
            error = "no scene named '" + w[0] + "' in the build list";
            return false;
        }
        scenes.LoadScene(w[0]);
        // One frame passes before the next script line runs.
        stepFrame_();
        return true;
    };
    commands_["quit"] = [this, needs](const auto& w, const auto&, std::string& error) {
        if (!needs(w, 0, "quit", error)) {
            return false;
        }
        // Ends the loop in Run before another line is read. Nothing here clears the flag, so a
        // later Run on the same driver plays nothing.
        quit_ = true;
        return true;
    };
}

// Overwrites an entry of the same name, so a built-in command can be replaced as well.
void ScriptDriver::AddCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

bool ScriptDriver::Run(std::istream& script) {
    std::string line;
    int number = 0;
    // Both quit flags are tested before getline, so no line is consumed after a quit. Quitting
    // returns true, like reaching the end of the script.
    while (!quit_ && !world_.GetApplication().QuitRequested() && std::getline(script, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // script file.
        ++number;
        std::string error;
        if (!RunLine(line, error)) {
            error_ = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// Precondition: error is empty on entry. The check after SplitWords reads any text in it as a
// failed split, which is why Run passes a fresh string for every line.
bool ScriptDriver::RunLine(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    // Only a '#' that is the first non-blank character makes a comment. Elsewhere it stays part of
    // the line, because targets such as Door#1 need it.
    if (auto hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash) {
        return true;
    }
    std::vector<std::string> words = SplitWords(line, error);
    if (!error.empty()) {
        return false;
    }
    if (words.empty()) {
        return true;
    }
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        error = "unknown command '" + words[0] + "'";
        return false;
    }
    const std::string rest = RestAfter(line, 1);
    // Commands see only their arguments: "wait 2" arrives as the single word "2".
    words.erase(words.begin());
    return it->second(words, rest, error);
}

// Splits at white space, but keeps a word that opens with a quote together up to its closing
// quote. The line call Door Open "big key" 2 gives five words, the fourth still in quotes. A quote
// in the middle of a word has no special meaning. An unclosed quote sets error and returns no
// words.
std::vector<std::string> ScriptDriver::SplitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            // Quoted words keep their quotes so they parse as JSON text; escapes are JSON's.
            word += line[i++];
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                word += c;
                // A backslash takes the next character with it, so \" inside a quoted word doesn't
                // close it.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return {};
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

// Tries JSON first and falls back to the text itself, so no input fails. The word 5 becomes a
// number, "5" in quotes becomes text, and a bare word like open becomes text too.
Json ScriptDriver::ParseValue(const std::string& text) {
    std::string notJson;
    std::optional<Json> value = JsonReader::Parse(text, notJson);
    return value ? std::move(*value) : Json(text);
}

// Rounds up to whole frames: 0.05 seconds at 0.02 a frame is 2.5, so 3 frames run. Zero seconds
// runs none. A quit request ends the wait early, still as success.
bool ScriptDriver::Wait(double seconds, std::string& error) {
    if (frameTime_ <= 0) {
        error = "the frame time is not positive";
        return false;
    }
    // Whole frames; the small allowance stops 1.0 / 0.02 from needing a 51st frame.
    const auto frames = static_cast<long long>(std::ceil(seconds / frameTime_ - 1e-6));
    for (long long i = 0; i < frames && !world_.GetApplication().QuitRequested(); ++i) {
        stepFrame_();
    }
    return true;
}

Component* ScriptDriver::ResolveTarget(const std::string& target, std::string& error) const {
    const Reflection& reflection = Reflection::Instance();
    // The last colon separates path from type, so a path may hold colons itself. In this form '#'
    // isn't an index but part of the path or type name.
    if (const size_t colon = target.rfind(':'); colon != std::string::npos) {
        const std::string path = target.substr(0, colon);
        const std::string typeName = target.substr(colon + 1);
        GameObject* object = world_.FindByPath(path);
        if (!object) {
            error = "no object at '" + path + "'";
            return nullptr;
        }
        for (const auto& c : object->Components()) {
            const TypeInfo* info = reflection.TypeOf(*c);
            // Components without registered type information are skipped. If the object has
            // several of the type, the first is taken.
            if (info && info->name == typeName) {
                return c.get();
            }
        }
        error = "'" + path + "' has no " + typeName;
        return nullptr;
    }
    std::string typeName = target;
    long long index = 0;
    if (const size_t hash = target.find('#'); hash != std::string::npos) {
        typeName = target.substr(0, hash);
        if (!ParseCount(target.substr(hash + 1), index)) {
            error = "'" + target + "': the number after # must be a whole number";
            return nullptr;
        }
    }
    const TypeInfo* wanted = reflection.FindType(typeName);
    if (!wanted) {
        error = "unknown component type '" + typeName + "'";
        return nullptr;
    }
    Component* found = nullptr;
    long long seen = 0;
    world_.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.Components()) {
            // The visitor can't end the walk, so !found keeps the first hit. The order of the
            // tests matters: seen grows only on components of the wanted type. For Door#1 the
            // first door compares 0 with 1 and moves seen to 1, and the second door matches.
            if (!found && reflection.TypeOf(*c) == wanted && seen++ == index) {
                found = c.get();
            }
        }
    });
    if (!found) {
        error = "the scene has no " + typeName + (index ? " #" + std::to_string(index) : "");
    }
    return found;
}

bool ScriptDriver::Call(const std::vector<std::string>& words, std::string& error) {
    if (words.size() < 2) {
        error = "usage: call TARGET OPERATION [ARG...]";
        return false;
    }
    Component* target = ResolveTarget(words[0], error);
    if (!target) {
        return false;
    }
    // Not null: ResolveTarget returns only components whose type information it has found. Set
    // relies on the same guarantee.
    const TypeInfo* info = Reflection::Instance().TypeOf(*target);
    const OperationInfo* op = info->FindOperation(words[1]);
    if (!op) {
        error = info->name + " has no operation " + words[1];
        return false;
    }
    std::vector<Json> args;
    // Words 0 and 1 are the target and the operation; the arguments start at 2.
    for (size_t i = 2; i < words.size(); ++i) {
        args.push_back(ParseValue(words[i]));
    }
    const ReadContext ctx(world_, "script");
    return op->invoke(*target, args, ctx, error);
}

// Works on the raw rest of the line so that a value may contain blanks, as in [1, 2]. The target
// and field end at the first blank, so they can't contain any.
bool ScriptDriver::Set(const std::string& rest, std::string& error) {
    const size_t space = rest.find_first_of(" \t");
    if (space == std::string::npos) {
        error = "usage: set TARGET.FIELD VALUE";
        return false;
    }
    const std::string targetField = rest.substr(0, space);
    // RestAfter has trimmed the end of the text, so some non-blank character always follows the
    // blank found above.
    const std::string valueText = rest.substr(rest.find_first_not_of(" \t", space));
    // The last dot splits off the field, which leaves earlier dots to the path:
    // Yard/Gate.old:Door.open means field open on Yard/Gate.old:Door.
    const size_t dot = targetField.rfind('.');
    if (dot == std::string::npos) {
        error = "usage: set TARGET.FIELD VALUE";
        return false;
    }
    Component* target = ResolveTarget(targetField.substr(0, dot), error);
    if (!target) {
        return false;
    }
    const TypeInfo* info = Reflection::Instance().TypeOf(*target);
    const FieldInfo* field = info->FindField(targetField.substr(dot + 1));
    if (!field) {
        error = info->name + " has no field " + targetField.substr(dot + 1);
        return false;
    }
    const ReadContext ctx(world_, "script");
    if (!field->read(static_cast<Component*>(target), ParseValue(valueText), ctx, error)) {
        // Puts the type and field in front of the reader's own reason.
        error = info->name + "." + field->name + ": " + error;
        return false;
    }
    return true;
}

bool ScriptDriver::Dump(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "usage: dump TARGET";
        return false;
    }
    Component* target = ResolveTarget(words[0], error);
    if (!target) {
        return false;
    }
    // std::endl flushes, so a program reading the stream gets the line at once.
    out_ << ObjectWriter::Fields(*target, WriteContext{}).dump() << std::endl;
    return true;
}

} // namespace engine
