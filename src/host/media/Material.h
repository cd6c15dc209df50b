#pragma once
// What a widget draws with: a named shader setting plus integer properties the painter
// reads, such as "_StencilComp" (6 draws only where no mask has drawn: outside the Mask
// rectangles). Copies are independent: changing one leaves the material it came from as it
// was.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kw {

class Material {
public:
    // The stencil comparison property and the value that draws outside the masks.
    static constexpr const char* kStencilComp = "_StencilComp";
    static constexpr int kStencilNotEqual = 6;
    // The material an ordinary image draws with.
    static constexpr const char* kDefaultUi = "UI/Default";

    // A material of that shader setting, without properties.
    explicit Material(std::string name = kDefaultUi);
    // Copies carry the name and every property (and count as materials of their own).
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    // The shader setting's name.
    const std::string& name() const { return name_; }
    // An integer property; 0 when it was never set.
    int GetInt(std::string_view property) const;
    // Sets (or adds) an integer property.
    void SetInt(std::string_view property, int value);
    // Whether the property was ever set.
    bool HasProperty(std::string_view property) const;

    // Materials alive in the process, to show that copies are released.
    static size_t LiveCount();

private:
    std::string name_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace kw
