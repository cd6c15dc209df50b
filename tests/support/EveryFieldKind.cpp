/*
 * Gives the reflection a name and a member pointer for each data member of the test component,
 * then registers the type.
 */
#include "support/EveryFieldKind.h"

namespace kw::test {

// The member pointer carries the field's C++ type, so no kind is spelled out here; a member added
// to the class stays out of the reflection until it gets its own line.
void EveryFieldKind::Reflect(TypeBuilder& t) {
    t.Field("count", &EveryFieldKind::count);
    t.Field("speed", &EveryFieldKind::speed);
    t.Field("flag", &EveryFieldKind::flag);
    t.Field("label", &EveryFieldKind::label);
    t.Field("offset", &EveryFieldKind::offset);
    t.Field("facing", &EveryFieldKind::facing);
    t.Field("tint", &EveryFieldKind::tint);
    t.Field("mood", &EveryFieldKind::mood);
    t.Field("target", &EveryFieldKind::target);
    t.Field("gate", &EveryFieldKind::gate);
    t.Field("unit", &EveryFieldKind::unit);
    t.Field("waves", &EveryFieldKind::waves);
    t.Field("speeds", &EveryFieldKind::speeds);
    t.Field("labels", &EveryFieldKind::labels);
    t.Field("offsets", &EveryFieldKind::offsets);
    t.Field("facings", &EveryFieldKind::facings);
    t.Field("tints", &EveryFieldKind::tints);
    t.Field("moods", &EveryFieldKind::moods);
    t.Field("points", &EveryFieldKind::points);
    t.Field("gates", &EveryFieldKind::gates);
    t.Field("grid", &EveryFieldKind::grid);
}

// Stays inside kw::test because the type is named here without its namespace.
KW_COMPONENT(EveryFieldKind)

}  // namespace kw::test
