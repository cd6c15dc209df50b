/*
 * Counts in `reached` the frames in which the target's name could be read and was not empty.
 */
#include "testbed/ReachThrough.h"

#include "host/core/GameObject.h"

namespace kw {

void ReachThrough::Update() {
    if (!target->name.empty()) ++reached;
}

void ReachThrough::Reflect(TypeBuilder& t) {
    t.Field("target", &ReachThrough::target);
    t.Field("reached", &ReachThrough::reached);
}

KW_COMPONENT(ReachThrough)

}  // namespace kw
