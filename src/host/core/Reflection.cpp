/*
 * Keeps the process-wide tables of component types and static fields that the registration macros
 * fill and that lookups by name or C++ type read. Each table is a function-local static, built on
 * first use, so registrations made by static initialisers in other source files work in whatever
 * order those files initialise. Registering a type twice, or requiring one that was never
 * registered, aborts; a plain lookup that finds nothing returns null.
 */
#include "host/core/Reflection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace kw {
namespace {

struct Types {
    // Owns each TypeInfo through a unique_ptr, so the raw pointers in byCpp and those handed to
    // callers stay valid as the map grows. The transparent std::less<> lets Find search by
    // string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byCpp;
};

Types& AllTypes() {
    static Types types;
    return types;
}

std::vector<StaticInfo>& AllStatics() {
    static std::vector<StaticInfo> statics;
    return statics;
}

}  // namespace

const FieldInfo* TypeInfo::Field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::Method(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

TypeBuilder& TypeBuilder::Add(std::string name, MethodArg::Kind arg,
                              std::function<void(Component*, const MethodArg&)> call) {
    // A derived type may bind a method of the same name again: the last one wins.
    auto it = std::find_if(info_.methods.begin(), info_.methods.end(),
                           [&](const MethodInfo& m) { return m.name == name; });
    // Erasing and then appending moves a rebound method to the end of the list, so a name occurs
    // once and Method can stop at its first match.
    if (it != info_.methods.end()) info_.methods.erase(it);
    info_.methods.push_back({std::move(name), arg, std::move(call)});
    return *this;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index cpp) {
    Types& t = AllTypes();
    if (t.byName.count(name) || t.byCpp.count(cpp)) {
        std::fprintf(stderr, "component type %s registered twice\n", name.c_str());
        std::abort();
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp = cpp;
    // Taken before the insertion below, so the first type gets 0 and the third gets 2.
    info->id = t.byName.size();
    TypeInfo* raw = info.get();
    t.byName.emplace(std::move(name), std::move(info));
    t.byCpp.emplace(cpp, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Types& t = AllTypes();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index cpp) {
    const Types& t = AllTypes();
    auto it = t.byCpp.find(cpp);
    return it == t.byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : AllTypes().byName) out.push_back(info.get());
    return out;
}

const TypeInfo& RequireType(std::type_index cpp) {
    const TypeInfo* info = TypeRegistry::Find(cpp);
    if (!info) {
        std::fprintf(stderr, "component type %s was never registered (KW_COMPONENT)\n", cpp.name());
        std::abort();
    }
    return *info;
}

void StaticRegistry::Add(StaticInfo info) {
    AllStatics().push_back(std::move(info));
}

const StaticInfo* StaticRegistry::Find(std::string_view className, std::string_view name) {
    for (const StaticInfo& s : AllStatics()) {
        if (s.className == className && s.name == name) return &s;
    }
    return nullptr;
}

std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void StaticRegistry::ResetAll() {
    for (const StaticInfo& s : AllStatics()) s.reset();
    // Swapping the list out makes a hook run once per registration. A hook that adds another while
    // it runs fills the fresh list, which waits for the next ResetAll, and the vector walked here
    // stays unchanged.
    std::vector<std::function<void()>> hooks;
    hooks.swap(ResetHooks());
    for (auto& h : hooks) h();
}

void StaticRegistry::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

const std::vector<StaticInfo>& StaticRegistry::All() {
    return AllStatics();
}

}  // namespace kw
