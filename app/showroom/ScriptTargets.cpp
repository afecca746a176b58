/*
 * Turns the target word of a script line into a game object by trying its readings in a fixed
 * order: a component target if it has a colon, then a scene path, then TYPE.FIELD, then a bare
 * type. Null comes with the reason in error.
 */
#include "app/showroom/ScriptTargets.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/RefContext.h"
#include "engine/data/Reflection.h"
#include "engine/script/ScriptDriver.h"

// TYPE.FIELD: the object that a component's field refers to.
static engine::GameObject* ObjectInField(const engine::ScriptDriver& driver, engine::World& world,
                                         const std::string& target, std::string& error) {
    // Splits at the last dot: GUIManage.carBuyBtn gives the holder GUIManage and the field
    // carBuyBtn.
    const size_t dot = target.rfind('.');
    engine::Component* holder = driver.ResolveTarget(target.substr(0, dot), error);
    if (!holder) {
        error = "'" + target + "' is no scene path, and as TYPE.FIELD: " + error;
        return nullptr;
    }
    const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(*holder);
    const engine::FieldInfo* field = info->FindField(target.substr(dot + 1));
    if (!field) {
        error = info->name + " has no field " + target.substr(dot + 1);
        return nullptr;
    }
    // Reads the field by writing it out as JSON, where a reference to an object appears as its
    // scene path and an empty one as null.
    const engine::Json value = field->write(holder, engine::WriteContext{});
    if (!value.is_string()) {
        error = target + (value.is_null() ? " is empty" : " does not hold an object");
        return nullptr;
    }
    engine::GameObject* object = world.FindByPath(value.get<std::string>());
    if (!object) {
        error = target + " names '" + value.get<std::string>() + "', which is not in the scene";
    }
    return object;
}

engine::GameObject* ResolveObjectTarget(const engine::ScriptDriver& driver, engine::World& world,
                                        const std::string& target, std::string& error) {
    if (target.find(':') != std::string::npos) {
        engine::Component* c = driver.ResolveTarget(target, error);
        return c ? &c->GetGameObject() : nullptr;
    }
    // Tried before the dot is looked at, so an object with a dot in its name can still be reached
    // by path.
    if (engine::GameObject* object = world.FindByPath(target)) {
        return object;
    }
    if (target.find('.') != std::string::npos) {
        return ObjectInField(driver, world, target, error);
    }
    // A word with a slash is reported as a missing path here, instead of being looked up as a
    // type.
    if (target.find('/') != std::string::npos) {
        error = "no object at '" + target + "'";
        return nullptr;
    }
    engine::Component* c = driver.ResolveTarget(target, error);
    return c ? &c->GetGameObject() : nullptr;
}
