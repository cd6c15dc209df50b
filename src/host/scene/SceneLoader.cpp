/*
 * Loads a scene in two steps: the constructor builds it from JSON under a hidden template, and
 * Commit unloads the current scene and puts a copy of the built one in its place. A Builder does
 * the reading: it makes objects and components at once, but queues the templates they name and the
 * field values. Finish then builds the queued templates and sets the fields last, when every
 * possible target exists. A content fault therefore throws before the current scene is touched,
 * and what the load had made is freed. LoadTemplate runs the same Builder for one template,
 * without a scene.
 */
#include "host/scene/SceneLoader.h"

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "host/core/FieldCodec.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"

namespace kw {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Never a valid template name, so no reference can reach the hidden holder.
constexpr const char* kStagingName = "/loading";

// How deep objects may nest in one file, and values inside a field or object key. Building,
// copying and freeing a tree recurse once per level, as does reading or printing a value, so
// without a bound a hand-made file could exhaust the stack.
constexpr int kMaxObjectDepth = 64;
// Higher than the 16 levels Excerpt prints, so a value can pass this bound and still be only named
// in a message.
constexpr int kMaxValueDepth = 32;

// A key that BuildObject learns to read must be added here too, or CheckKeys refuses it. Messages
// list the keys in this order.
const std::vector<std::string> kObjectKeys = {"name",      "active",     "layer",
                                              "position",  "rotation",   "scale",
                                              "keepAlive", "components", "children"};

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The object at "/A/B" below `top`, whose children are the first path level; with
// `rootName`, the path must start at that name instead (a template's own root).
GameObject* Walk(GameObject* top, std::string_view path, const std::string* rootName) {
    // From a scene holder, "/Field/Base" takes the child Field of `top`, then its child Base. With
    // the root name Enemy, "/Enemy/Body" matches Enemy against the name, stays on `top`, then
    // takes its child Body.
    if (!top || path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    GameObject* current = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Refuses "/", "//A" and a trailing slash as in "/A/".
        if (part.empty()) return nullptr;
        // `current` is null only for the first part, so the root name is compared once.
        if (!current && rootName) {
            if (part != *rootName) return nullptr;
            current = top;
        } else {
            current = (current ? current : top)->Child(part);
            if (!current) return nullptr;
        }
        if (slash == std::string_view::npos) return current;
        path.remove_prefix(slash + 1);
    }
}

// Names in a scene file: paths within the scene, templates by name.
class SceneRefs : public RefResolver {
public:
    // The holder's children are the scene's roots, so paths are looked up in the scene being
    // loaded, not in the one now running.
    explicit SceneRefs(GameObject* holder) : holder_(holder) {}
    GameObject* Object(std::string_view path) const override {
        return Walk(holder_, path, nullptr);
    }
    GameObject* Template(std::string_view name) const override {
        return Content::IsValidName(name) ? World::Current().FindTemplate(name) : nullptr;
    }

private:
    GameObject* holder_;
};

// Names in a template file: paths within the template (from its root's name), templates.
class TemplateRefs : public SceneRefs {
public:
    // The base gets no holder because Object is overridden to walk from the template's root; only
    // the template lookup is inherited.
    explicit TemplateRefs(GameObject* root) : SceneRefs(nullptr), root_(root) {}
    GameObject* Object(std::string_view path) const override {
        return Walk(root_, path, &root_->name);
    }

private:
    GameObject* root_;
};

// Where the builder is: the file, and for a template the name its paths start with.
struct FileContext {
    std::string shown;         // the file as messages name it
    std::string templateRoot;  // empty for a scene
    // Owned by the Builder's resolvers_, which lives as long as the contexts do.
    const RefResolver* refs = nullptr;
};

// A field value set once every object of the load exists, so references may point forward.
struct PendingField {
    const FileContext* file;
    std::string objectPath;
    std::string component;
    const FieldInfo* field;
    Component* target;
    const json* value;
};

// One load: builds objects as it reads, queues the templates referred to and the field
// values, and frees what it made if anything fails.
class Builder {
public:
    // Takes the current world once, so a world must exist and stay in place for the whole load.
    explicit Builder(const Content& content) : content_(content), world_(World::Current()) {}

    // Builds the scene's roots under `holder`; `keepAlive` gets one flag per root.
    void BuildScene(std::string_view name, GameObject* holder, std::vector<bool>& keepAlive) {
        const fs::path path = content_.ScenePath(name);
        FileContext& file = AddFile(path, "", std::make_unique<SceneRefs>(holder));
        const json& doc = Parse(path, file);
        CheckKeys(file, "", doc, {"objects"});
        auto objects = doc.find("objects");
        if (objects == doc.end()) throw ContentError(file.shown, "", "", "objects", "missing");
        if (!objects->is_array()) {
            throw ContentError(file.shown, "", "", "objects",
                               "expected an array of objects, got " + Short(*objects));
        }
        // Shared by all the roots, so that BuildObject can refuse a second one with the same name.
        std::set<std::string> names;
        for (size_t i = 0; i < objects->size(); ++i) {
            bool keep = false;
            BuildObject(file, (*objects)[i], holder, "", "objects[" + std::to_string(i) + "]",
                        names, Place::SceneRoot, &keep, 1);
            // Pushed for each root, also when the key is absent, because Commit matches flags to
            // roots by index.
            keepAlive.push_back(keep);
        }
    }

    // Queues a template for loading unless the world has it already.
    void Want(const std::string& name) {
        // The world knows a template only once BuildTemplate has started on it; queued_ covers the
        // time before that, so ten references to one template queue it once.
        if (world_.FindTemplate(name) || queued_.count(name)) return;
        queued_.insert(name);
        queue_.push_back(name);
    }

    // Loads the queued templates (and those they queue), then sets every field.
    void Finish() {
        // Building a template may queue more, so this runs until nothing new is named. Two
        // templates that refer to each other still end it, since Want skips those queued or
        // already made.
        while (!queue_.empty()) {
            const std::string name = queue_.front();
            queue_.pop_front();
            BuildTemplate(name);
        }
        // Starts only when the queue is empty: a field may point to an object later in its file or
        // to a template that was built last.
        for (const PendingField& p : fields_) {
            try {
                // The access function gives the address of the field inside the component, and the
                // file's own resolver turns paths and template names into objects.
                ReadJson(*p.field->type, p.field->access(p.target), *p.value, *p.file->refs);
            } catch (const std::exception& e) {
                throw ContentError(p.file->shown, p.objectPath, p.component, p.field->name,
                                   e.what());
            }
        }
        // Then each component's own check of what it was given (a button's binding, ...).
        std::set<const Component*> checked;
        // A second pass, so a check sees its component with all the fields set, and also sees the
        // other components filled in.
        for (const PendingField& p : fields_) {
            // A component has one pending entry per field given; only the first of them runs the
            // check.
            if (!checked.insert(p.target).second) continue;
            if (std::optional<ContentProblem> problem = p.target->CheckContent()) {
                throw ContentError(p.file->shown, p.objectPath, p.component, problem->field,
                                   problem->message);
            }
        }
    }

    // Frees the templates this load made (after a failure).
    void Undo() {
        // Newest first. Templates the world had before this load are not in created_ and stay; the
        // scene's own objects hang under the holder, which the SceneLoader constructor frees.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (GameObject* t = it->Get()) world_.FreeUnawoken(t);
        }
        created_.clear();
    }

private:
    // Decides three things in BuildObject: whether the object is already made, whether its name
    // may be left out, and whether keepAlive is allowed.
    enum class Place { SceneRoot, TemplateRoot, Child };

    FileContext& AddFile(const fs::path& path, std::string templateRoot,
                         std::unique_ptr<RefResolver> refs) {
        // The raw pointer is taken before the resolver is moved into resolvers_; the move changes
        // the owner, not the address.
        files_.push_back({Content::DisplayPath(path), std::move(templateRoot), refs.get()});
        resolvers_.push_back(std::move(refs));
        return files_.back();
    }

    const json& Parse(const fs::path& path, const FileContext& file) {
        // Kept for the whole load, because the pending fields point at values inside the document.
        docs_.push_back(Content::ReadJson(path));
        const json& doc = docs_.back();
        if (!doc.is_object()) {
            throw ContentError(file.shown, "", "", "", "expected a JSON object, got " + Short(doc));
        }
        return doc;
    }

    static std::string Short(const json& j) { return Content::Excerpt(j); }

    // A value that nests deeper than a field can hold is refused before anything reads or
    // prints it (both recurse once per level).
    static void CheckValueDepth(const FileContext& file, const std::string& where,
                                const std::string& component, const std::string& key,
                                const json& v) {
        // Depth walks without recursion, so it can measure what would be too deep to read. A value
        // with 32 levels passes, one with 33 is refused.
        if (Content::Depth(v, kMaxValueDepth) > kMaxValueDepth) {
            throw ContentError(
                file.shown, where, component, key,
                "the value nests more than " + std::to_string(kMaxValueDepth) + " levels deep");
        }
    }

    // `j` must already be known to be an object, since key() throws on the elements of an array.
    static void CheckKeys(const FileContext& file, const std::string& where, const json& j,
                          const std::vector<std::string>& allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const std::string& a : allowed) known = known || a == it.key();
            if (!known) {
                throw ContentError(file.shown, where, "", it.key(),
                                   "unknown key (known: " + Join(allowed) + ")");
            }
        }
    }

    void BuildTemplate(const std::string& name) {
        const fs::path path = content_.TemplatePath(name);
        // Made before its file is read, so that a reference back to this template finds it and
        // Want does not queue it again.
        GameObject* root = world_.CreateTemplate(name);
        // Recorded before anything below can throw, so Undo also frees a template whose file turns
        // out broken.
        created_.emplace_back(root);
        FileContext& file = AddFile(path, name, std::make_unique<TemplateRefs>(root));
        const json& doc = Parse(path, file);
        CheckKeys(file, "", doc, {"object"});
        auto object = doc.find("object");
        if (object == doc.end()) throw ContentError(file.shown, "", "", "object", "missing");
        std::set<std::string> names;
        BuildObject(file, *object, root, "", "object", names, Place::TemplateRoot, nullptr, 1);
    }

    // Builds one object (for a template root, fills `self`, already made) and its subtree;
    // `level` is 1 for a root.
    void BuildObject(const FileContext& file, const json& j, GameObject* parentOrSelf,
                     const std::string& parentPath, const std::string& slot,
                     std::set<std::string>& siblings, Place place, bool* keepAlive, int level) {
        // Names the object by position until its name is known, such as "objects[0]" or
        // "/Field/children[2]".
        const std::string unnamed = parentPath.empty() ? slot : parentPath + "/" + slot;
        // Tested on entry, before anything is made for this level: level 64 is built, level 65 is
        // refused.
        if (level > kMaxObjectDepth) {
            throw ContentError(
                file.shown, parentPath, "", "children",
                "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        }
        if (!j.is_object()) {
            throw ContentError(file.shown, unnamed, "", "", "expected an object, got " + Short(j));
        }
        std::string name;
        auto nameIt = j.find("name");
        if (nameIt == j.end()) {
            if (place != Place::TemplateRoot) {
                throw ContentError(file.shown, unnamed, "", "name", "missing");
            }
            // A template root may leave its name out; it was already named after the file when it
            // was created.
            name = parentOrSelf->name;
        } else {
            if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
                throw ContentError(file.shown, unnamed, "", "name",
                                   "expected a non-empty string, got " + Short(*nameIt));
            }
            name = nameIt->get<std::string>();
            // Walk splits paths at '/', so an object with a slash in its name could not be reached
            // by a path.
            if (name.find('/') != std::string::npos) {
                throw ContentError(file.shown, unnamed, "", "name",
                                   "\"" + name + "\" has a '/' in it");
            }
            if (place == Place::TemplateRoot && name != parentOrSelf->name) {
                throw ContentError(file.shown, unnamed, "", "name",
                                   "a template's root is named after its file (\"" +
                                       parentOrSelf->name + "\"), got \"" + name + "\"");
            }
        }
        // A root has an empty parent path, so Field becomes "/Field" and its child Base
        // "/Field/Base", the same form that references use.
        const std::string path = parentPath + "/" + name;
        CheckKeys(file, path, j, kObjectKeys);
        for (auto it = j.begin(); it != j.end(); ++it) {
            // These two hold whole subtrees and have bounds of their own: the level count for
            // children, and a depth check on each field in BuildComponent.
            if (it.key() != "children" && it.key() != "components") {
                CheckValueDepth(file, path, "", it.key(), it.value());
            }
        }
        // Two siblings with one name would share a path, and a reference to it would be ambiguous.
        // The check comes before the object is made.
        if (!siblings.insert(name).second) {
            throw ContentError(file.shown, path, "", "name",
                               "another object at the same level has this name");
        }

        // For a scene root the parent is the hidden holder, so the new objects stay out of the
        // running scene until Commit.
        GameObject* self =
            place == Place::TemplateRoot ? parentOrSelf : world_.CreateObject(name, parentOrSelf);

        // Reads one optional key. If it is absent, `out` is not touched, so the default already
        // there stands; a bad value is reported with the object's path and the key.
        auto value = [&](const char* key, const FieldType& type, void* out) {
            auto it = j.find(key);
            if (it == j.end()) return;
            try {
                ReadJson(type, out, *it, *file.refs);
            } catch (const FieldError& e) {
                throw ContentError(file.shown, path, "", key, e.what());
            }
        };
        bool active = true;
        value("active", FieldTypeOf<bool>(), &active);
        if (!active) self->SetActive(false);
        int32_t layer = 0;
        value("layer", FieldTypeOf<int32_t>(), &layer);
        // Checked on the full int32_t before it is stored, so 32 or -1 is an error and is not
        // stored.
        if (layer < 0 || layer > 31) {
            throw ContentError(file.shown, path, "", "layer", "expected a layer from 0 to 31");
        }
        self->layer = layer;
        value("position", FieldTypeOf<Vec3>(), &self->transform.localPosition);
        value("rotation", FieldTypeOf<Quat>(), &self->transform.localRotation);
        value("scale", FieldTypeOf<Vec3>(), &self->transform.localScale);
        if (j.contains("keepAlive")) {
            // The key alone is refused, even with the value false. This must come before the read
            // below, since `keepAlive` is null for everything but a scene root.
            if (place != Place::SceneRoot) {
                throw ContentError(file.shown, path, "", "keepAlive",
                                   place == Place::TemplateRoot
                                       ? "a template cannot be kept alive"
                                       : "only a root object can be kept alive");
            }
            value("keepAlive", FieldTypeOf<bool>(), keepAlive);
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                throw ContentError(file.shown, path, "", "components",
                                   "expected an array, got " + Short(*it));
            }
            for (size_t i = 0; i < it->size(); ++i) {
                BuildComponent(file, (*it)[i], *self, path, i);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                throw ContentError(file.shown, path, "", "children",
                                   "expected an array of objects, got " + Short(*it));
            }
            // A new set for each parent: "/A/Body" and "/B/Body" may both exist.
            std::set<std::string> names;
            for (size_t i = 0; i < it->size(); ++i) {
                BuildObject(file, (*it)[i], self, path, "children[" + std::to_string(i) + "]",
                            names, Place::Child, nullptr, level + 1);
            }
        }
    }

    void BuildComponent(const FileContext& file, const json& j, GameObject& owner,
                        const std::string& path, size_t index) {
        // Stands in for the component type in messages until the type is known, as in
        // "components[0].type: missing".
        const std::string slot = "components[" + std::to_string(index) + "]";
        if (!j.is_object()) {
            throw ContentError(file.shown, path, slot, "", "expected an object, got " + Short(j));
        }

        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            throw ContentError(
                file.shown, path, slot, "type",
                typeIt == j.end() ? "missing" : "expected a type name, got " + Short(*typeIt));
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        // The type must be registered under exactly the name written in the file.
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) throw ContentError(file.shown, path, typeName, "", "unknown component type");

        // Handled here and skipped in the key loop below, because it belongs to the entry and is
        // not looked up among the type's fields.
        bool enabled = true;
        if (auto it = j.find("enabled"); it != j.end()) {
            if (!it->is_boolean()) {
                throw ContentError(file.shown, path, typeName, "enabled",
                                   "expected true or false, got " + Short(*it));
            }
            enabled = it->get<bool>();
        }
        // Check every key before making the component, so a typo names itself first.
        std::vector<std::pair<const FieldInfo*, const json*>> fields;
        // The JSON object keeps its keys sorted, so fields are checked, and later set, in key
        // order and not in the order of the file.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* field = type->Field(it.key());
            if (!field) {
                std::vector<std::string> known;
                for (const FieldInfo& f : type->fields) known.push_back(f.name);
                throw ContentError(file.shown, path, typeName, it.key(),
                                   known.empty() ? "unknown field (the type has none)"
                                                 : "unknown field (known: " + Join(known) + ")");
            }
            // Must come before CollectRefs, whose messages and recursion rely on a value of
            // bounded depth.
            CheckValueDepth(file, path, typeName, field->name, it.value());
            CollectRefs(file, path, typeName, field->name, *field->type, it.value());
            fields.emplace_back(field, &it.value());
        }
        Component* c = world_.AddComponent(owner, *type);
        if (!enabled) c->SetEnabled(false);
        for (const auto& [field, value] : fields) {
            // The value is only pointed to here; Finish reads it. Until then the component has the
            // values it was made with.
            fields_.push_back({&file, path, typeName, field, c, value});
        }
    }

    // Queues the templates a reference value names, and keeps templates from reaching into
    // the scene (a template cannot know which scene it will be copied into).
    void CollectRefs(const FileContext& file, const std::string& path, const std::string& comp,
                     const std::string& fieldName, const FieldType& type, const json& v) {
        if (type.kind == FieldKind::Array) {
            if (!v.is_array()) return;  // ReadJson reports it
            // Goes down type and value together, so a list of lists of references is searched to
            // its innermost elements.
            for (const json& e : v) CollectRefs(file, path, comp, fieldName, *type.element, e);
            return;
        }
        if (type.kind != FieldKind::ObjectRef && type.kind != FieldKind::ComponentRef) return;
        auto fail = [&](const std::string& message) {
            throw ContentError(file.shown, path, comp, fieldName, message);
        };
        // contains() comes first because operator[] on a const object must not be given a key that
        // is absent.
        if (v.is_object() && v.contains("template") && v["template"].is_string()) {
            const std::string& name = v["template"].get_ref<const std::string&>();
            if (!Content::IsValidName(name)) fail("bad template name \"" + name + "\"");
            // A template that is known or queued has passed this test or needs no file. For a new
            // one, testing here lets the message name the field that refers to it, not just a file
            // that would not open.
            if (!world_.FindTemplate(name) && !queued_.count(name)) {
                std::error_code ec;
                if (!fs::is_regular_file(content_.TemplatePath(name), ec)) {
                    fail("no template \"" + name + "\" (no file " +
                         Content::DisplayPath(content_.TemplatePath(name)) + ")");
                }
            }
            Want(name);
            return;
        }
        // A scene's paths need no check here; they are looked up when Finish sets the field.
        if (file.templateRoot.empty()) return;
        // A path comes either as a plain string, "/Enemy/Body", or under the "object" key of an
        // object. Other values are left for Finish to read.
        const json* p = v.is_string() ? &v : nullptr;
        if (v.is_object() && v.contains("object") && v["object"].is_string()) p = &v["object"];
        if (!p) return;
        const std::string& target = p->get_ref<const std::string&>();
        const std::string own = "/" + file.templateRoot;
        // With the root Enemy, "/Enemy" and "/Enemy/Body" pass. The added slash keeps
        // "/Enemy2/Body" from passing as a path that merely starts with the same letters.
        if (target != own && target.rfind(own + "/", 0) != 0) {
            fail("a template can refer only to its own objects (" + own +
                 "/...) and to templates, not to " + target);
        }
    }

    // Held by reference, so the Content must outlive the Builder.
    const Content& content_;
    World& world_;
    std::deque<json> docs_;  // the parsed files; pending fields point into them
    // A deque like docs_, because adding at the back leaves earlier elements where they are;
    // pending fields keep the addresses of these contexts.
    std::deque<FileContext> files_;
    std::vector<std::unique_ptr<RefResolver>> resolvers_;
    std::vector<PendingField> fields_;
    std::deque<std::string> queue_;
    // Names stay here after they leave queue_, so this records all that was asked for, not what is
    // still waiting.
    std::set<std::string> queued_;
    // Refs, so Undo can skip a template that no longer exists.
    std::vector<Ref<GameObject>> created_;
};

}  // namespace

// Does all the reading and checking and leaves the current scene alone; a ContentError from here
// means nothing was swapped. Templates loaded on the way stay in the world, even if Commit is
// never called.
SceneLoader::SceneLoader(const Content& content, std::string_view sceneName)
    : sceneName_(sceneName) {
    World& world = World::Current();
    if (!Content::IsValidName(sceneName)) {
        throw ContentError(Content::DisplayPath(content.ScenePath(sceneName)), "", "", "",
                           "bad scene name");
    }
    // The parent of everything the scene file describes. Its children keep the order of the
    // "objects" array.
    GameObject* holder = world.CreateTemplate(kStagingName);
    staging_ = holder;
    Builder builder(content);
    try {
        builder.BuildScene(sceneName, holder, keepAlive_);
        builder.Finish();
    } catch (...) {
        // Freed by hand, because the destructor does not run for an object whose constructor
        // throws.
        world.FreeUnawoken(holder);
        builder.Undo();
        throw;
    }
}

SceneLoader::~SceneLoader() {
    // After Commit the holder is already freed. The world may also be gone before the loader, so
    // it is tested before it is used.
    if (committed_ || !World::TryCurrent()) return;
    if (GameObject* holder = staging_.Get()) World::Current().FreeUnawoken(holder);
}

// Swaps the scenes, once per loader. A second call, or one after the holder has gone, logs an
// error and changes nothing.
void SceneLoader::Commit() {
    GameObject* holder = staging_.Get();
    if (committed_ || !holder) {
        log::Error(log::Cat("scene ", sceneName_, " was already committed or its world is gone"));
        return;
    }
    // Set before the work starts, so the destructor leaves the holder to this method.
    committed_ = true;
    World& world = World::Current();
    // Comes only now, when the new scene is fully built.
    world.UnloadScene();
    {
        World::AwakeBatch batch(world);  // nothing wakes until every root is in place
        GameObject* copy = world.Instantiate(*holder, Vec3{}, Quat{});
        std::vector<GameObject*> roots;
        // Collected first, because SetParent below takes each root out of the list that this loop
        // walks.
        for (const auto& child : copy->children()) roots.push_back(child.get());
        for (size_t i = 0; i < roots.size(); ++i) {
            roots[i]->SetParent(nullptr);
            // The flags were pushed in file order, so this index holds only while the copy lists
            // its children in the same order as the holder.
            if (keepAlive_[i]) roots[i]->KeepAlive();
        }
        // The copy has given up its roots and goes as an empty shell; the holder still has the
        // objects that were built and goes with them.
        world.FreeUnawoken(copy);
        world.FreeUnawoken(holder);
    }  // the batch closes: the new scene wakes, then the systems hear of it
    world.NotifySceneLoaded();
}

// Both steps in one call. If the constructor throws, Commit is not reached and the current scene
// stays.
void SceneLoader::Load(const Content& content, std::string_view sceneName) {
    SceneLoader loader(content, sceneName);
    loader.Commit();
}

// Returns the template from the world, reading its file only if the world does not have it yet, so
// asking again is cheap and gives the same object.
GameObject* SceneLoader::LoadTemplate(const Content& content, std::string_view name) {
    World& world = World::Current();
    if (GameObject* t = world.FindTemplate(name); t && Content::IsValidName(name)) return t;
    const std::string shown = Content::DisplayPath(content.TemplatePath(name));
    if (!Content::IsValidName(name)) throw ContentError(shown, "", "", "", "bad template name");
    std::error_code ec;
    // Tested here so a missing file is named as such, before a Builder makes a template that it
    // would have to undo.
    if (!fs::is_regular_file(content.TemplatePath(name), ec)) {
        throw ContentError(shown, "", "", "", "no such template file");
    }
    Builder builder(content);
    try {
        builder.Want(std::string(name));
        // Also loads the templates this one refers to, and theirs in turn. If any of them fails,
        // the whole group is freed and the error passed on.
        builder.Finish();
    } catch (...) {
        builder.Undo();
        throw;
    }
    return world.FindTemplate(name);
}

}  // namespace kw
