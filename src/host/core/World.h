#pragma once
// The engine: owns the scene objects and templates, runs the frame loop and the scheduler,
// and answers the finds. One world is current at a time; game code reaches it through
// GameObject, Component, Time and the free functions, rarely directly.
//
// Frame order:
//   1. Start of components that have not started
//   2. fixed steps at 50 Hz of game time: FixedUpdate, then each system's FixedStep
//      (physics step, trigger and particle reports)
//   3. input: queued pointer and key events become the frame state and are routed;
//      then systems' DispatchInput
//   4. Start of components created since, then Update of every active component in
//      creation order (components created during Update wait for the next frame)
//   5. routines and delayed calls resumed
//   6. delayed destructions that fell due are marked; every marked object is destroyed
//   7. end-of-frame requests (scene loads)
//   8. systems' AfterFrame (drawing)

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Scheduler.h"

namespace kw {

// An engine part driven by the frame loop (physics, input, navigation, drawing).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep() {}
    virtual void DispatchInput() {}
    virtual void AfterFrame() {}
    // Called just before an object is freed, so the system drops what it holds for it.
    virtual void OnObjectFreed(GameObject&) {}
    // A scene finished loading and its objects are awake (navmesh builds, ...).
    virtual void SceneLoaded() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // Runs one frame of `unscaledDelta` seconds (game time advances by it times the time
    // scale). `realTime` is the real time since start-up.
    void Frame(double unscaledDelta, double realTime);

    GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
    Component* AddComponent(GameObject& object, const TypeInfo& type);
    // A new template root (inactive, never updated, never found).
    GameObject* CreateTemplate(std::string_view name);
    // The template of that name, or null.
    GameObject* FindTemplate(std::string_view name) const;

    // Copies `source` (a template or a live object) with all its children and components.
    // References that point inside the source point inside the copy; others are kept.
    GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source) {
        return Instantiate(source, source.transform.localPosition, source.transform.localRotation);
    }

    void Destroy(Object* object, float delay = 0);
    // Frees an object tree at once, without hooks (undoing a load that failed).
    void FreeUnawoken(GameObject* object);
    // Destroys every root object not kept alive, now (before a new scene is built).
    void UnloadScene();

    // Finds among live components on active objects, in creation order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // Components of that registered type (or derived), active objects only.
    std::vector<Component*> FindComponents(const TypeInfo& type) const;
    // The object at "/Root/Child", or null.
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_.items(); }

    Scheduler& scheduler() { return scheduler_; }

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // The world's own system of type T (default-constructible), made and added on first
    // use; it lives as long as the world and goes after every object.
    template <class T>
    T& System();
    // Tells every system that a scene has loaded.
    void NotifySceneLoaded();

    // Runs `request` after this frame's destructions (or at once when no frame is running).
    void AtEndOfFrame(std::function<void()> request);

    // Application events, sent to every component on an active object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // While a batch is open, new components wait with their Awake until it closes; the
    // loader and Instantiate build a whole tree before any of it wakes.
    class AwakeBatch {
    public:
        explicit AwakeBatch(World& w) : world_(w) { ++world_.awakeBatchDepth_; }
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        World& world_;
    };

    // Invariant helpers for tests and statistics.
    size_t ComponentCount() const;
    uint64_t FrameCount() const;

private:
    friend class GameObject;
    friend class Component;

    void Awaken(Component* c);
    void RunStarts();
    void FixedStep();
    void UpdateAll();
    void SweepDestroyed();
    void CompactComponents();
    std::vector<WorldSystem*> Systems() const;
    void FreeObject(GameObject* object);
    void FreeComponent(Component* c);
    void Forget(Component* c);
    void MarkDestroyed(GameObject* object);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    template <class Fn>
    void SafeCall(Component* c, const char* hook, Fn&& fn);
    template <class Fn>
    void Broadcast(const char* hook, Fn&& fn);

    // Components in creation order; a freed one leaves a null until the next compaction.
    struct ComponentList {
        std::vector<Component*> items;
        size_t holes = 0;          // nulls since the last compaction
        size_t Component::*index;  // where a component keeps its place in `items`

        void Add(Component* c);
        void Forget(Component* c);
        void Compact();
    };

    ObjectList roots_;
    ObjectList templates_;
    ComponentList components_{{}, 0, &Component::order_};
    // Only the components whose type has an Update, a FixedUpdate: the frame loop need not
    // visit the rest.
    ComponentList updaters_{{}, 0, &Component::updateOrder_};
    ComponentList fixedUpdaters_{{}, 0, &Component::fixedOrder_};
    // Handles, so that a component freed while it waits needs no search to leave the lists.
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> ownedSystems_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0;
    int awakeBatchDepth_ = 0;
    bool inFrame_ = false;
    World* previous_ = nullptr;
};

// Copies a template or object; see World::Instantiate.
GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);

template <class T>
T& World::System() {
    for (auto& [type, system] : ownedSystems_) {
        if (type == std::type_index(typeid(T))) return static_cast<T&>(*system);
    }
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    ownedSystems_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    AddSystem(&ref);
    return ref;
}

template <class T>
T* World::FindObjectOfType() const {
    for (Component* c : components_.items) {
        if (c && c->gameObject().activeInHierarchy()) {
            if (auto* t = CastComponent<T>(c)) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_.items) {
        if (c && c->gameObject().activeInHierarchy()) {
            if (auto* t = CastComponent<T>(c)) out.push_back(t);
        }
    }
    return out;
}

// The single instance of T in the current world (first in creation order), or null.
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Current().FindObjectsOfType<T>();
}

}  // namespace kw
