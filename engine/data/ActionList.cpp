/*
 * Runs designer-bound calls and moves them to and from JSON. Read checks each entry and looks up
 * its object through the read context; Invoke then uses that handle, or the path in the current
 * World when the handle is empty, and passes the call to Call. Call finds the operation through
 * Reflection, and the arguments stay JSON until they reach it. Write turns the list back into the
 * form that Read accepts.
 */
#include "engine/data/ActionList.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The handles are left out: two lists are equal when target text, call and arguments match in the
// same order, whether or not their objects have been found.
bool operator==(const ActionList& a, const ActionList& b) {
    if (a.actions_.size() != b.actions_.size()) {
        return false;
    }
    for (size_t i = 0; i < a.actions_.size(); ++i) {
        const Action& x = a.actions_[i];
        const Action& y = b.actions_[i];
        if (x.target != y.target || x.call != y.call || x.args != y.args) {
            return false;
        }
    }
    return true;
}

bool ActionList::Call(GameObject& target, const std::string& call, const std::vector<Json>& args,
                      std::string& error) {
    if (call == "SetActive") {
        if (args.size() != 1 || !args[0].is_boolean()) {
            error = "SetActive takes one true or false";
            return false;
        }
        target.SetActive(args[0].get<bool>());
        return true;
    }
    // Split at the first dot: "AudioSource.Play" gives type "AudioSource" and operation "Play".
    // Without a dot the type stays empty and rules out no component.
    const size_t dot = call.find('.');
    const std::string typeName = dot == std::string::npos ? std::string() : call.substr(0, dot);
    const std::string operation = dot == std::string::npos ? call : call.substr(dot + 1);
    const ReadContext ctx(target.GetWorld(), "action list");
    for (const auto& c : target.Components()) {
        const TypeInfo* info = Reflection::Instance().TypeOf(*c);
        if (!info || (!typeName.empty() && info->name != typeName)) {
            continue;
        }
        if (const OperationInfo* op = info->FindOperation(operation)) {
            // The first component that has the operation decides the result: if its invoke fails,
            // later components are not tried.
            return op->invoke(*c, args, ctx, error);
        }
    }
    error = "'" + target.Path() + "' has no operation " + call;
    return false;
}

void ActionList::Invoke() const {
    for (const Action& action : actions_) {
        // An empty handle is looked up by path again on each run, as this const method does not
        // store what it finds.
        GameObject* target = action.resolved.Get();
        if (!target) {
            World* world = World::Current();
            target = world ? world->FindByPath(action.target) : nullptr;
        }
        if (!target) {
            Log().warn("action {} skipped: no object at '{}'", action.call, action.target);
            continue;
        }
        std::string error;
        if (!Call(*target, action.call, action.args, error)) {
            Log().warn("action {} on '{}' failed: {}", action.call, action.target, error);
        }
    }
}

Json JsonCodec<ActionList>::Write(const ActionList& list, const WriteContext& ctx) {
    Json out = Json::array();
    for (const Action& a : list.Actions()) {
        Json entry = {{"target", a.resolved ? ctx.ObjectReference(*a.resolved.Get()) : a.target},
                      {"call", a.call}};
        // A single argument goes under "arg", even one that is itself a list, and Read wraps it
        // again. Without arguments both keys are left out.
        if (a.args.size() == 1) {
            entry["arg"] = a.args[0];
        } else if (!a.args.empty()) {
            entry["args"] = a.args;
        }
        out.push_back(entry);
    }
    return out;
}

bool JsonCodec<ActionList>::Read(ActionList& list, const Json& j, const ReadContext& ctx,
                                 std::string& error) {
    if (!j.is_array()) {
        error = "expected a list of actions";
        return false;
    }
    // Built aside, so that a malformed entry leaves the caller's list as it was.
    std::vector<Action> actions;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("call") ||
            !e["call"].is_string()) {
            error = "action " + std::to_string(i) + ": needs \"target\" and \"call\" texts";
            return false;
        }
        Action a;
        a.target = e["target"].get<std::string>();
        a.call = e["call"].get<std::string>();
        if (e.contains("args")) {
            if (!e["args"].is_array()) {
                error = "action " + std::to_string(i) + ": \"args\" must be a list";
                return false;
            }
            a.args = e["args"].get<std::vector<Json>>();
        } else if (e.contains("arg")) {
            a.args.push_back(e["arg"]);
        }
        // An unresolved target is no error here; its text is kept for Invoke to look up.
        a.resolved = ctx.ResolveObject(a.target);
        if (a.resolved) {
            // Keep a scene path so the call still finds its target if the handle ever goes stale.
            a.target = a.resolved->Path();
        }
        actions.push_back(std::move(a));
    }
    list = ActionList(std::move(actions));
    return true;
}

} // namespace engine
