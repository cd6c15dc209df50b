// Every registered component type's every field goes through the scene codec and back:
// a field type that WriteJson and ReadJson cannot carry unchanged shows up here first.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/FieldCodec.h"
#include "host/core/World.h"
#include "support/EveryFieldKind.h"

namespace kw {
namespace {

using nlohmann::json;
using test::EveryFieldKind;

// Resolves what WriteJson writes for template objects ("template:Root/Child", templates).
class TemplateResolver : public RefResolver {
public:
    GameObject* Object(std::string_view path) const override {
        const std::string_view prefix = "template:";
        if (path.substr(0, prefix.size()) != prefix) return nullptr;
        path.remove_prefix(prefix.size());
        const size_t slash = path.find('/');
        GameObject* o = World::Current().FindTemplate(path.substr(0, slash));
        while (o && slash != std::string_view::npos) {
            path.remove_prefix(slash + 1);
            const size_t next = path.find('/');
            o = o->Child(path.substr(0, next));
            if (next == std::string_view::npos) break;
        }
        return o;
    }
    GameObject* Template(std::string_view name) const override {
        return World::Current().FindTemplate(name);
    }
};

// Objects that reference fields can point at: a template root with a child, and a
// component of any registered type made on the child when a field asks for one.
struct Targets {
    GameObject* root;
    GameObject* child;
};

// A value unlike the default for every kind, so a lost write shows.
void Fill(const FieldType& type, void* value, Targets& targets, int depth = 0) {
    switch (type.kind) {
        case FieldKind::Int:
            *static_cast<int32_t*>(value) = -123456 + depth;
            break;
        case FieldKind::Float:
            *static_cast<float*>(value) = 0.1f + depth;
            break;
        case FieldKind::Double:
            *static_cast<double*>(value) = 0.1 + depth;
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(value) = !*static_cast<bool*>(value);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(value) = "a \"b\"\n\u00e9";
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(value) = {1.5f, -2.25f, 1e-3f};
            break;
        case FieldKind::Quat:
            *static_cast<Quat*>(value) = Quat::Euler(10, 20 + depth, 30);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(value) = {0.2f, 0.4f, 0.6f, 0.8f};
            break;
        case FieldKind::Enum:
            type.setEnum(value,
                         type.enumNames.empty() ? 1 : static_cast<int>(type.enumNames.size()) - 1);
            break;
        case FieldKind::Array:
            type.resize(value, 2);
            for (size_t i = 0; i < 2; ++i) {
                Fill(*type.element, type.at(value, i), targets, depth + 1 + static_cast<int>(i));
            }
            break;
        case FieldKind::ObjectRef:
            type.setRef(value, depth % 2 ? targets.root : targets.child);
            break;
        case FieldKind::ComponentRef: {
            Component* c = type.pick(targets.child);
            if (!c) {
                if (const TypeInfo* info = TypeRegistry::Find(type.refType)) {
                    c = World::Current().AddComponent(*targets.child, *info);
                }
            }
            type.setRef(value, c);  // stays empty for a base type nobody registered
            break;
        }
    }
}

// JSON equality with numbers compared to float precision (rotations go through Euler angles).
bool Same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()) || !Same(it.value(), b[it.key()])) return false;
        }
        return true;
    }
    return a == b;
}

TEST(RegistryRoundTripTest, EveryFieldOfEveryRegisteredTypeSurvivesWriteAndRead) {
    World world;
    // Templates, so that no type's hooks run while its fields are tried.
    Targets targets{world.CreateTemplate("RoundTripTargets"), nullptr};
    targets.child = GameObject::Create("Child", targets.root);
    GameObject* holder = world.CreateTemplate("RoundTripHolder");
    TemplateResolver refs;
    int fields = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        Component* original = world.AddComponent(*holder, *type);
        Component* copy = world.AddComponent(*holder, *type);
        for (const FieldInfo& f : type->fields) {
            SCOPED_TRACE(type->name + "." + f.name + " (" + TypeName(*f.type) + ")");
            Fill(*f.type, f.access(original), targets);
            const json written = WriteJson(*f.type, f.access(original));
            try {
                ReadJson(*f.type, f.access(copy), written, refs);
            } catch (const FieldError& e) {
                ADD_FAILURE() << "cannot read back " << written.dump() << ": " << e.what();
                continue;
            }
            const json again = WriteJson(*f.type, f.access(copy));
            EXPECT_TRUE(Same(written, again)) << written.dump() << " came back as " << again.dump();
            ++fields;
        }
    }
    EXPECT_GE(fields, 21);  // EveryFieldKind alone has that many
    // The kinds that need a target did get one (a test that set nothing would pass).
    auto* kinds = holder->GetComponent<EveryFieldKind>();
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(WriteJson(*TypeOf<EveryFieldKind>().Field("gate")->type, &kinds->gate),
              (json{{"object", "template:RoundTripTargets/Child"}}));
    EXPECT_EQ(WriteJson(*TypeOf<EveryFieldKind>().Field("target")->type, &kinds->target),
              (json{{"object", "template:RoundTripTargets/Child"}}));
    EXPECT_EQ(kinds->gates.size(), 2u);
    EXPECT_TRUE(kinds->gates[0]);
}

}  // namespace
}  // namespace kw
