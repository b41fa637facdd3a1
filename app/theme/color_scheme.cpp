// The Material colour roles of one brightness.
#include "theme/color_scheme.h"

#include "theme/tone_pair.h"

namespace {

// Assigns the values purely by position, so the list must hold one value for each of the 34 roles,
// in their order. A shorter list would be read past its end, and a swapped pair would compile
// without complaint.
ColorScheme makeScheme(bool dark, std::initializer_list<QRgb> roles)
{
    ColorScheme s;
    s.dark = dark;
    auto it = roles.begin();
// The semicolon belongs to the macro because the role list puts nothing between its entries.
#define TANDREL_SCHEME_ASSIGN(name) s.name = QColor::fromRgb(*it++);
    TANDREL_SCHEME_ROLES(TANDREL_SCHEME_ASSIGN)
#undef TANDREL_SCHEME_ASSIGN
    return s;
}

} // namespace

const ColorScheme &ColorScheme::lightScheme()
{
    // In the order of TANDREL_SCHEME_ROLES.
    static const ColorScheme scheme = makeScheme(false,
        { 0x3B5BFF, 0xFFFFFF, 0xE6EAFF, 0x1F35B8, 0x7C3AED, 0xFFFFFF, 0xE6EAFF, 0x1F35B8, 0x075985,
            0xFFFFFF, 0xDDF3FD, 0x075985, 0xB42318, 0xFFFFFF, 0xFDE3E1, 0x8E1C13, 0xF5F6FB,
            0x0F172A, 0xDCE0EC, 0xFFFFFF, 0xFFFFFF, 0xF0F2F9, 0xEBEEF7, 0xE4E8F2, 0xDCE1EC,
            0x4A5568, 0x768096, 0xDDE2EC, 0x0F172A, 0x0F172A, 0x1E293B, 0xF1F5F9, 0x9DAEFF,
            0x3B5BFF });
    return scheme;
}

const ColorScheme &ColorScheme::darkScheme()
{
    static const ColorScheme scheme = makeScheme(true,
        { 0x8094FF, 0x0B1460, 0x1D2861, 0xDCE2FF, 0xD7BFFF, 0x2E1065, 0x1D2861, 0xDCE2FF, 0x8ADCFF,
            0x00344D, 0x0B3A52, 0xC4ECFF, 0xFF9A8F, 0x5F0E09, 0x5A1712, 0xFFDAD6, 0x0B1222,
            0xE6EAF2, 0x0B1222, 0x2A3654, 0x080E1B, 0x111A2E, 0x152038, 0x1B2742, 0x23304D,
            0xA6B0C3, 0x6B7890, 0x243049, 0x000000, 0x000000, 0xE6EAF2, 0x1E293B, 0x3B5BFF,
            0x9DAEFF });
    return scheme;
}

// Blends every role with mixColor; t at or beyond an end returns that scheme unchanged.
ColorScheme ColorScheme::mix(const ColorScheme &a, const ColorScheme &b, double t)
{
    if (t <= 0) return a;
    if (t >= 1) return b;
    ColorScheme s;
    // A flag has no middle value, so it flips at the halfway point: 0.49 still gives a's, 0.5
    // gives b's.
    s.dark = t < 0.5 ? a.dark : b.dark;
#define TANDREL_SCHEME_MIX(name) s.name = mixColor(a.name, b.name, t);
    TANDREL_SCHEME_ROLES(TANDREL_SCHEME_MIX)
#undef TANDREL_SCHEME_MIX
    return s;
}
