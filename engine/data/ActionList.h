#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/JsonCodec.h"

#include <string>
#include <vector>

namespace engine {

// One designer-bound call: "SetActive" on an object, or a registered operation of one of its components
// ("Play", or "AudioSource.Play" to name the type).
struct Action {
    std::string target;
    std::string call;
    std::vector<Json> args;
    Ref<GameObject> resolved;
};

// An ordered list of designer-bound calls that a component runs at a given moment. An empty list does
// nothing; a call whose target or operation cannot be found is logged and skipped, and the rest still run.
class ActionList {
public:
    ActionList() = default;
    explicit ActionList(std::vector<Action> actions) : actions_(std::move(actions)) {}

    void Invoke() const;
    bool Empty() const { return actions_.empty(); }
    const std::vector<Action>& Actions() const { return actions_; }
    friend bool operator==(const ActionList& a, const ActionList& b);

    // Runs one call on one object; false with a reason when it cannot be carried out.
    static bool Call(GameObject& target, const std::string& call, const std::vector<Json>& args,
                     std::string& error);

private:
    std::vector<Action> actions_;
};

template <> struct JsonCodec<ActionList> {
    static std::string TypeName() { return "action list"; }
    static Json Write(const ActionList& list, const WriteContext& ctx);
    static bool Read(ActionList& list, const Json& j, const ReadContext& ctx, std::string& error);
};

} // namespace engine
