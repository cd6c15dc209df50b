/*
 * Builds, runs and frees the scene. Objects live in owning trees under roots_ or templates_, while
 * flat lists of plain component pointers serve the frame loop and the finds. A component added to
 * an active object wakes at once, or when the open AwakeBatch closes, and is then queued for
 * Start. Destroy only marks and queues; SweepDestroyed later runs the hooks, frees the memory and
 * closes the gaps in the lists. Hooks can free other components, so the walks that call them hold
 * Ref handles or meet a null slot.
 */
#include "host/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "host/core/FieldCodec.h"
#include "host/core/HookFailures.h"
#include "host/core/Input.h"
#include "host/core/MainThread.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

World* g_current = nullptr;

// Absorbs rounding error in summed doubles, so that a step or a delayed destruction that is due by
// a hair is not put off for a frame.
constexpr double kStepEpsilon = 1e-9;
// Bounds the catch-up work of one frame to 10 steps of 0.02 s, which is 0.2 s of game time.
constexpr int kMaxFixedStepsPerFrame = 10;

}  // namespace

// Worlds nest like a stack: the new one becomes current and the destructor puts the previous one
// back. The clocks and the input state are shared, so creating a world resets them for the outer
// one too.
World::World() : previous_(g_current) {
    g_current = this;
    Time::Driver::Reset();
    Input::Driver::Reset();
}

World::~World() {
    // Done again after the sweep, because the OnDisable and OnDestroy hooks that run there can
    // start new entries.
    scheduler_.Clear();
    // Free every object while this world and its scheduler still stand: components
    // reach both from their hooks and destructors.
    for (auto& root : roots_.items()) MarkDestroyed(root.get());
    SweepDestroyed();
    roots_.Clear();
    templates_.Clear();
    scheduler_.Clear();
    systems_.clear();
    ownedSystems_.clear();  // after the objects, whose last hooks may still reach them
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) {
        log::Error("no world is running");
        std::abort();
    }
    return *g_current;
}

World* World::TryCurrent() {
    return g_current;
}

GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                        GameObject* parent) {
    return World::Current().Instantiate(source, position, rotation, parent);
}

void Destroy(Object* object, float delay) {
    if (object) World::Current().Destroy(object, delay);
}

// ---- objects ----

GameObject* World::CreateObject(std::string_view name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->name = std::string(name);
    GameObject* raw = object.get();
    Attach(std::move(object), parent);
    return raw;
}

GameObject* World::CreateTemplate(std::string_view name) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->name = std::string(name);
    // Attach hands this flag down to children, and AddComponent reads it to keep template
    // components out of the update lists and without an Awake.
    object->isTemplate_ = true;
    object->hierarchyActive_ = false;
    return templates_.Add(std::move(object));
}

GameObject* World::FindTemplate(std::string_view name) const {
    for (const auto& t : templates_.items()) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    raw->parent_ = parent;
    if (parent) {
        raw->isTemplate_ = parent->isTemplate_;
        parent->children_.Add(std::move(object));
    } else {
        roots_.Add(std::move(object));
    }
    raw->RefreshHierarchyActive(parent ? parent->hierarchyActive_ : true);
}

std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    // The owner is the parent if there is one; only a root needs the template flag to tell which
    // of the two lists holds it.
    ObjectList& list =
        object->parent_ ? object->parent_->children_ : (object->isTemplate_ ? templates_ : roots_);
    std::unique_ptr<GameObject> owned = list.Remove(object);
    if (owned) object->parent_ = nullptr;
    return owned;
}

Component* World::AddComponent(GameObject& object, const TypeInfo& type) {
    std::unique_ptr<Component> owned = type.create();
    Component* c = owned.get();
    c->type_ = &type;
    c->owner_ = &object;
    object.components_.push_back(std::move(owned));
    // A template's component is owned by its object but never enters the world's lists, so neither
    // the finds nor the frame loop meet it.
    if (object.isTemplate_) return c;
    components_.Add(c);
    if (type.hasUpdate) updaters_.Add(c);
    if (type.hasFixedUpdate) fixedUpdaters_.Add(c);
    if (object.hierarchyActive_) {
        if (awakeBatchDepth_ > 0) {
            pendingAwake_.push_back(c);
        } else {
            Awaken(c);
        }
    }
    return c;
}

World::AwakeBatch::~AwakeBatch() {
    // Batches nest, as when a loader's batch contains an Instantiate. Only the outermost one,
    // bringing the depth back to 0, wakes what has gathered.
    if (--world_.awakeBatchDepth_ > 0) return;
    std::vector<Ref<Component>> refs;
    // The list is taken over before any hook runs. The depth is already 0, so a component that an
    // Awake creates wakes at once unless that code opens a batch of its own.
    refs.swap(world_.pendingAwake_);
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.Get();
        // An earlier Awake in this loop may have freed, woken or deactivated this component. An
        // inactive one is left for OnActivated to wake.
        if (c && !c->awoken_ && c->owner_->hierarchyActive_) world_.Awaken(c);
    }
}

template <class Fn>
void World::SafeCall(Component* c, const char* hook, Fn&& fn) {
    // An exception derived from std::exception ends just this hook and is reported with the
    // component's type and path; the caller carries on with its next component.
    try {
        fn();
    } catch (const std::exception& e) {
        HookFailures::Report(log::Cat(hook, " of ", c->Type().name, " on ", c->gameObject().Path(),
                                      " failed: ", e.what()));
    }
}

template <class Fn>
void World::Broadcast(const char* hook, Fn&& fn) {
    // The targets are gathered as handles first, since a hook may add components to the list or
    // free some that are still to be called.
    std::vector<Ref<Component>> targets;
    for (Component* c : components_.items) {
        if (c && c->awoken_ && c->owner_->hierarchyActive_) targets.emplace_back(c);
    }
    for (const Ref<Component>& ref : targets) {
        if (Component* c = ref.Get()) SafeCall(c, hook, [&] { fn(c); });
    }
}

void World::Awaken(Component* c) {
    // Set before the hooks run, so that an Awake that deactivates and reactivates its own object
    // does not get woken a second time.
    c->awoken_ = true;
    Ref<Component> alive(c);
    SafeCall(c, "Awake", [&] {
        c->OnWake();
        c->Awake();
    });
    if (!alive) return;
    if (c->enabled_ && c->owner_->hierarchyActive_) {
        SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
    }
    // The handle is tested again because OnEnable may have freed the component. A disabled or
    // inactive one is queued too; RunStarts holds it back until it is active and enabled.
    if (alive && !c->started_) pendingStart_.push_back(c);
}

void World::RunStarts() {
    std::vector<Ref<Component>> waiting;
    // The list may grow while we walk it: a Start may create components.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // A component can be queued twice, for example when its object is switched off and on
        // before its first Start. The started_ flag makes the second entry harmless.
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            // Not ready yet, so it is carried over to the next call instead of losing its Start.
            waiting.emplace_back(c);
            continue;
        }
        c->started_ = true;
        SafeCall(c, "Start", [&] { c->Start(); });
    }
    pendingStart_.clear();
    // By now the loop has walked everything added during it, so only the held-back components
    // return to the list, less those freed by a later Start.
    for (const Ref<Component>& ref : waiting) {
        if (ref) pendingStart_.push_back(ref);
    }
}

void World::OnActivated(GameObject& object) {
    // Handles to a copy of the list, because a hook may add components to this object or free
    // some. The active flag is checked again for each one, as a hook may also switch the object
    // off halfway.
    std::vector<Ref<Component>> list(object.components_.size());
    for (size_t i = 0; i < list.size(); ++i) list[i] = object.components_[i].get();
    for (const Ref<Component>& ref : list) {
        Component* c = ref.Get();
        if (!c || !object.hierarchyActive_) continue;
        // The first activation of an object built inactive wakes its components; later activations
        // only call OnEnable.
        if (!c->awoken_) {
            if (awakeBatchDepth_ > 0) {
                pendingAwake_.push_back(c);
            } else {
                Awaken(c);
            }
        } else if (c->enabled_) {
            SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
            if (ref && !c->started_) pendingStart_.push_back(c);
        }
    }
}

void World::OnDeactivated(GameObject& object) {
    std::vector<Ref<Component>> list(object.components_.size());
    for (size_t i = 0; i < list.size(); ++i) list[i] = object.components_[i].get();
    for (const Ref<Component>& ref : list) {
        Component* c = ref.Get();
        if (!c || !c->awoken_) continue;
        // Passing false stops the routines but leaves the delayed calls running while the object
        // is inactive.
        scheduler_.StopOwner(c, false);
        if (c->enabled_) SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

// ---- copying ----

namespace {

// The map leads from each source object or component to its copy; the pairs list the components
// whose fields are still to be filled in.
struct CopyPlan {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;
};

}  // namespace

GameObject* World::Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                               GameObject* parent) {
    // Being the first local, the batch closes last: each Awake on the copy sees its fields filled
    // in and the root at its final position and rotation.
    AwakeBatch batch(*this);
    CopyPlan plan;
    // Structure first, so that every reference into the source has its copy to point at.
    std::function<GameObject*(const GameObject&, GameObject*)> clone = [&](const GameObject& from,
                                                                           GameObject* under) {
        GameObject* to = CreateObject(from.name, under);
        to->transform.localPosition = from.transform.localPosition;
        to->transform.localRotation = from.transform.localRotation;
        to->transform.localScale = from.transform.localScale;
        to->activeSelf_ = from.activeSelf_;
        to->layer = from.layer;
        // CreateObject worked out the active state before activeSelf_ was copied, so it has to be
        // worked out again, ahead of the components being added.
        to->RefreshHierarchyActive(under ? under->hierarchyActive_ : true);
        plan.map[&from] = to;
        for (const auto& c : from.components_) {
            Component* copy = AddComponent(*to, c->Type());
            copy->enabled_ = c->enabled_;
            plan.map[c.get()] = copy;
            plan.components.emplace_back(c.get(), copy);
        }
        for (const auto& child : from.children_.items()) clone(*child, to);
        return to;
    };
    GameObject* root = clone(source, parent);
    // A reference to a child of the source finds that child's copy in the map. A reference to
    // something outside the source is not in the map and stays as it is.
    auto remap = [&](Object* o) -> Object* {
        auto it = plan.map.find(o);
        return it == plan.map.end() ? o : it->second;
    };
    for (auto& [from, to] : plan.components) {
        for (const FieldInfo& f : from->Type().fields) {
            CopyValue(*f.type, f.access(to), f.access(const_cast<Component*>(from)), remap);
        }
    }
    // The position is in world space, so under a parent it replaces the copied local position with
    // one computed through that parent.
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
    return root;
}

// ---- destruction ----

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The due time is in game time: a delay of 2 s asked for at 10 s falls due at 12 s, and a
        // time scale of 0 holds it off.
        delayedDestroys_.push_back({Ref<Object>(object), Time::TimeSinceStart() + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Only a template root is refused; an object inside a template has a parent and passes.
        if (go->isTemplate_ && !go->parent_) {
            log::Warning(log::Cat("a template cannot be destroyed: ", go->Path()));
            return;
        }
        MarkDestroyed(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
        destroyQueue_.emplace_back(c);
    }
}

void World::MarkDestroyed(GameObject* object) {
    // The flag keeps an object from being queued twice, however often it is destroyed before the
    // sweep.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

void World::SweepDestroyed() {
    // OnDisable and OnDestroy may destroy further objects, which land in the emptied queue; the
    // loop runs until a pass adds nothing.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (const Ref<Object>& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;  // freed with its parent already
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                FreeObject(go);
            } else {
                FreeComponent(static_cast<Component*>(o));
            }
        }
    }
    CompactComponents();
}

void World::CompactComponents() {
    components_.Compact();
    updaters_.Compact();
    fixedUpdaters_.Compact();
}

void World::ComponentList::Add(Component* c) {
    c->*index = items.size();
    items.push_back(c);
}

void World::ComponentList::Forget(Component* c) {
    const size_t i = c->*index;
    // A component whose type has no Update was never added to that list, and its stored index may
    // point at another's slot. Comparing the pointer leaves that slot alone.
    if (i < items.size() && items[i] == c) {
        items[i] = nullptr;
        ++holes;
    }
}

void World::ComponentList::Compact() {
    // No holes since the last pass: every index is right already. Skipping spares a write to
    // every live component each frame.
    if (holes == 0) return;
    holes = 0;
    // Slides the live entries down in order and renumbers them: from a, null, b the list becomes
    // a, b, and b's index goes from 2 to 1.
    size_t kept = 0;
    for (Component* c : items) {
        if (c) {
            c->*index = kept;
            items[kept++] = c;
        }
    }
    items.resize(kept);
}

void World::FreeObject(GameObject* object) {
    // Hooks first, on the whole tree, while every object in it still stands.
    std::vector<Ref<Component>> dying;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        for (const auto& c : o.components_) dying.emplace_back(c.get());
        for (const auto& child : o.children_.items()) collect(*child);
    };
    collect(*object);
    for (const Ref<Component>& ref : dying) {
        Component* c = ref.Get();
        if (!c) continue;
        scheduler_.StopOwner(c, true);
        if (!c->awoken_) continue;
        // OnDisable pairs with OnEnable, so a component that is disabled or on an inactive object
        // goes straight to OnDestroy.
        if (c->enabled_ && c->owner_->hierarchyActive_) {
            SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (ref) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        if (ref) scheduler_.StopOwner(c, true);  // a hook may have started one
    }
    // The systems and the flat lists drop their pointers while the tree is still whole; only then
    // is it detached from its owner and freed.
    std::function<void(GameObject&)> release = [&](GameObject& o) {
        for (WorldSystem* s : Systems()) s->OnObjectFreed(o);
        for (const auto& c : o.components_) Forget(c.get());
        for (const auto& child : o.children_.items()) release(*child);
    };
    release(*object);
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::FreeComponent(Component* c) {
    scheduler_.StopOwner(c, true);
    Ref<Component> ref(c);
    if (c->awoken_) {
        if (c->enabled_ && c->owner_->hierarchyActive_) {
            SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (ref) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // A hook may have freed the component already, for instance along with its object, and then
    // nothing is left to unlink.
    if (!ref) return;
    scheduler_.StopOwner(c, true);
    Forget(c);
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::Forget(Component* c) {
    components_.Forget(c);
    updaters_.Forget(c);
    fixedUpdaters_.Forget(c);
}

void World::FreeUnawoken(GameObject* object) {
    std::function<void(GameObject&)> release = [&](GameObject& o) {
        for (WorldSystem* s : Systems()) s->OnObjectFreed(o);
        for (const auto& c : o.components_) {
            scheduler_.StopOwner(c.get(), true);
            Forget(c.get());
        }
        for (const auto& child : o.children_.items()) release(*child);
    };
    // The same unlinking as in FreeObject, with no OnDisable or OnDestroy. It does not pass
    // through the destroy queue, so it compacts the lists itself.
    release(*object);
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
    CompactComponents();
}

void World::UnloadScene() {
    std::vector<GameObject*> doomed;
    for (const auto& root : roots_.items()) {
        if (!root->keepAlive_) doomed.push_back(root.get());
    }
    for (GameObject* o : doomed) MarkDestroyed(o);
    // Runs at once instead of waiting for the frame's own sweep, and also frees whatever was
    // queued before.
    SweepDestroyed();
}

// ---- frame ----

void World::FixedStep() {
    Time::Driver::SetFixedStep(true);
    const std::vector<Component*>& list = fixedUpdaters_.items;
    // Walked by index up to the starting size: a hook may add components and make the vector
    // reallocate, and the new ones wait for the next step. A freed one leaves a null in its slot.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) {
            SafeCall(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
    }
    for (WorldSystem* s : Systems()) s->FixedStep();
    Time::Driver::SetFixedStep(false);
}

void World::UpdateAll() {
    const std::vector<Component*>& list = updaters_.items;
    size_t n = list.size();  // components created during Update wait a frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) {
            SafeCall(c, "Update", [&] { c->Update(); });
        }
    }
}

void World::Frame(double unscaledDelta, double realTime) {
    inFrame_ = true;
    Time::Driver::BeginFrame(unscaledDelta, realTime);
    // A content error thrown out of a scene load ends the frame too.
    struct EndFrame {
        World& w;
        ~EndFrame() {
            Time::Driver::EndFrame();
            w.inFrame_ = false;
        }
    } endFrame{*this};
    RunStarts();

    // Carries the remainder over: at scale 1 a frame of 0.05 s runs 2 steps and keeps about 0.01
    // s, so a second such frame runs 3. At scale 0 nothing is added.
    fixedAccumulator_ += unscaledDelta * Time::TimeScale();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + kStepEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        FixedStep();
        ++steps;
    }
    // A frame of 0.5 s runs 10 steps and forgets the other 0.3 s, so one slow frame does not load
    // the following ones.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // too slow: drop the backlog

    Input::Driver::BeginFrame();
    for (WorldSystem* s : Systems()) s->DispatchInput();
    // Reports of the outside services (other threads, or answers given "later").
    MainThread::Drain();
    // Input handling and the drained reports may have created components; starting them here lets
    // them take part in this frame's Update.
    RunStarts();
    UpdateAll();
    // Real-time waits are measured against the summed unscaled deltas, not the realTime passed to
    // Frame. The frame count rises only when the frame ends, so it still names this one.
    scheduler_.Resume(Time::TimeSinceStart(), Time::UnscaledTime(), Time::FrameCount());

    if (!delayedDestroys_.empty()) {
        const double now = Time::TimeSinceStart();
        std::vector<DelayedDestroy> later;
        std::vector<Ref<Object>> due;
        for (DelayedDestroy& d : delayedDestroys_) {
            if (!d.object) continue;
            if (now + kStepEpsilon >= d.due) {
                due.push_back(d.object);
            } else {
                later.push_back(d);
            }
        }
        delayedDestroys_.swap(later);
        // With no delay given, Destroy only marks and queues; the sweep below does the freeing.
        for (const Ref<Object>& o : due) Destroy(o.Get());
    }
    SweepDestroyed();

    // A request may ask for another while it runs. inFrame_ is still set, so that one is queued
    // and handled by the next pass.
    while (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> requests;
        requests.swap(endOfFrame_);
        for (auto& r : requests) r();
        SweepDestroyed();
    }
    for (WorldSystem* s : Systems()) s->AfterFrame();
}

void World::AtEndOfFrame(std::function<void()> request) {
    if (inFrame_) {
        // The world may be in the middle of walking its components here, so a request such as a
        // scene load has to wait until the walks are over.
        endOfFrame_.push_back(std::move(request));
    } else {
        request();
        SweepDestroyed();
    }
}

// ---- finds ----

std::vector<Component*> World::FindComponents(const TypeInfo& type) const {
    std::vector<Component*> out;
    for (Component* c : components_.items) {
        if (c && c->owner_->hierarchyActive_ && type.isInstance(c)) out.push_back(c);
    }
    return out;
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    GameObject* current = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // Without a further slash the length is npos, and substr takes the rest of the path as the
        // last name.
        std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        if (!current) {
            for (const auto& r : roots_.items()) {
                // The first root with that name decides. If it lacks the next part, the result is
                // null even when a later root of the same name has it.
                if (r->name == part) {
                    next = r.get();
                    break;
                }
            }
        } else {
            next = current->Child(part);
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current;
}

// ---- systems and events ----

// A snapshot, so that a system may be added or removed while the systems run.
std::vector<WorldSystem*> World::Systems() const {
    return systems_;
}

void World::AddSystem(WorldSystem* system) {
    systems_.push_back(system);
}

void World::NotifySceneLoaded() {
    for (WorldSystem* s : Systems()) s->SceneLoaded();
}

void World::RemoveSystem(WorldSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::SendApplicationPause(bool paused) {
    Broadcast("OnApplicationPause", [&](Component* c) { c->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    Broadcast("OnApplicationFocus", [&](Component* c) { c->OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    Broadcast("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

size_t World::ComponentCount() const {
    // Counts only the live entries, since components freed since the last compaction leave nulls
    // behind.
    return static_cast<size_t>(std::count_if(components_.items.begin(), components_.items.end(),
                                             [](const Component* c) { return c; }));
}

uint64_t World::FrameCount() const {
    return Time::FrameCount();
}

}  // namespace kw
