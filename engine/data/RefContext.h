#pragma once

#include <optional>
#include <string>

namespace engine {

class Component;
class GameObject;
class World;

// The named assets data refers to. A save file maps them to its own reference table; data files name them.
enum class AssetKind { Picture, Template };

// How references are read from data. Scene files name objects by scene path; inside a template or a copied
// object tree, "#" is the instance's own root and "#/A/B" a path below it. Component references name an
// object and optionally a type ("Path:Type"); without a type the first component of the wanted type is taken.
class ReadContext {
public:
    ReadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}
    virtual ~ReadContext() = default;

    World& GetWorld() const { return world_; }
    const std::string& File() const { return file_; }
    GameObject* InstanceRoot() const { return instanceRoot_; }
    void SetInstanceRoot(GameObject* root) { instanceRoot_ = root; }

    // Null when nothing has that name; the caller reports it.
    virtual GameObject* ResolveObject(const std::string& reference) const;
    // The asset's name; data files name assets directly. Nothing when the reference names no asset.
    virtual std::optional<std::string> ResolveAsset(AssetKind kind, const std::string& reference) const;

private:
    World& world_;
    std::string file_;
    GameObject* instanceRoot_ = nullptr;
};

// How references are written: by scene path, or relative to an instance root when writing a tree to copy.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    const GameObject* InstanceRoot() const { return instanceRoot_; }
    void SetInstanceRoot(const GameObject* root) { instanceRoot_ = root; }

    virtual std::string ObjectReference(const GameObject& object) const;
    virtual std::string AssetReference(AssetKind kind, const std::string& name) const;

private:
    const GameObject* instanceRoot_ = nullptr;
};

} // namespace engine
