#pragma once

#include "engine/data/TypeInfo.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Component;
class World;

// Plays a script against a running World, for automation and tests. One command per line; '#' starts a
// comment.
//
//   wait SECONDS | frames N | seed N | clock ISO-DATETIME | load SCENE | quit
//   call TARGET OPERATION [ARG...]     a registered operation; ARGs are JSON values or bare words (text)
//   set TARGET.FIELD VALUE             a reflected field
//   dump TARGET                        one line: the component's reflected fields as JSON
//   prefs                              one line: every stored key as JSON
//
// TARGET is a component type name (the first such component in scene order), TYPE#K (the K-th, counting
// from 0) or PATH:TYPE. A bad line stops the script with its line number and the reason.
class ScriptDriver {
public:
    using StepFrame = std::function<void()>;
    // A command gets its words after the command name and the rest of the line as written.
    using Command = std::function<bool(const std::vector<std::string>& words, const std::string& rest,
                                       std::string& error)>;

    ScriptDriver(World& world, StepFrame stepFrame, double frameTime, std::ostream& out);

    // Later layers add commands of their own (pressing buttons, walking into volumes, keys).
    void AddCommand(const std::string& name, Command command);

    // Runs the whole script. False at the first bad line, with "LINE: reason" in Error().
    bool Run(std::istream& script);
    bool RunLine(const std::string& line, std::string& error);
    bool QuitRequested() const { return quit_; }
    const std::string& Error() const { return error_; }

    // TYPE, TYPE#K or PATH:TYPE; null with a reason when nothing matches.
    Component* ResolveTarget(const std::string& target, std::string& error) const;
    // Script words as JSON: JSON literals stay themselves, anything else is text.
    static Json ParseValue(const std::string& text);
    static std::vector<std::string> SplitWords(const std::string& line, std::string& error);

private:
    bool Wait(double seconds, std::string& error);
    bool Call(const std::vector<std::string>& words, std::string& error);
    bool Set(const std::string& rest, std::string& error);
    bool Dump(const std::vector<std::string>& words, std::string& error);

    World& world_;
    StepFrame stepFrame_;
    double frameTime_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
    std::string error_;
};

} // namespace engine
