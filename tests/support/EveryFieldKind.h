#pragma once
// A test component with a designer field of every kind the reflection carries, each alone
// and in a list, so that scene files, the codec and copies can be tried on all of them
// without a game type. Registered once per test program, from EveryFieldKind.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Reflection.h"

namespace kw::test {

class EveryFieldKind : public Component {
public:
    enum class Mood { Calm, Angry };

    int32_t count = 0;                       // an int
    float speed = 0;                         // a float
    bool flag = false;                       // a bool
    std::string label;                       // a string
    Vec3 offset;                             // a vector
    Quat facing;                             // a rotation
    Color tint;                              // a colour
    Mood mood = Mood::Calm;                  // an enum
    Ref<GameObject> target;                  // an object
    Ref<EveryFieldKind> gate;                // a component
    Ref<GameObject> unit;                    // an object again, for a template
    std::vector<int32_t> waves;              // a list of ints
    std::vector<float> speeds;               // a list of floats
    std::vector<std::string> labels;         // a list of strings
    std::vector<Vec3> offsets;               // a list of vectors
    std::vector<Quat> facings;               // a list of rotations
    std::vector<Color> tints;                // a list of colours
    std::vector<Mood> moods;                 // a list of enums
    std::vector<Ref<GameObject>> points;     // a list of objects
    std::vector<Ref<EveryFieldKind>> gates;  // a list of components
    std::vector<std::vector<int32_t>> grid;  // a list of lists

    // Lists every field above under its member's name.
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw::test

KW_ENUM_NAMES(kw::test::EveryFieldKind::Mood, "Calm", "Angry")
