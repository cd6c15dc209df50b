#pragma once
// A spell button's price holder kept from an earlier design: it carries a price and finds
// the spell stock, and has no operation of its own.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SpellsWrapper;

class ButtonSpell : public Component {
public:
    // Designer: the spell's price in money.
    int price = 0;

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    Ref<SpellsWrapper> _spellWrapper;
};

}  // namespace kw
