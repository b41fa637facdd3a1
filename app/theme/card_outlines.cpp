// The outlines that draw a card's soft shadows.
#include "theme/card_outlines.h"

#include <algorithm>

// Flattens each shadow into kStepsPerShadow consecutive rows computed on demand in data(), so only
// the shadow list is stored and an unchanged list causes no model reset.
void CardOutlines::setShadows(const QList<CardShadow> &shadows)
{
    const bool same = std::equal(shadows.cbegin(), shadows.cend(), m_shadows.cbegin(),
        m_shadows.cend(), [](const CardShadow &a, const CardShadow &b) {
            return a.color == b.color && a.dx == b.dx && a.dy == b.dy && a.blur == b.blur;
        });
    if (same) return;
    beginResetModel();
    m_shadows = shadows;
    endResetModel();
}

int CardOutlines::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_shadows.size()) * kStepsPerShadow;
}

QVariant CardOutlines::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const CardShadow &shadow = m_shadows.at(index.row() / kStepsPerShadow);
    // Steps run from 1 to 3, so FadeRole never divides by zero: row 4 is step 2 of the second
    // shadow, and a blur of 12 then spreads by 8.
    const int step = index.row() % kStepsPerShadow + 1;
    switch (role) {
    case DxRole:
        return shadow.dx;
    case DyRole:
        return shadow.dy;
    case SpreadRole:
        // Each step widens the outline by a third of the blur.
        return shadow.blur * step / kStepsPerShadow;
    case OutlineColorRole:
        return shadow.color;
    case FadeRole:
        // Gives 0.6, 0.3 and 0.2 from the innermost outline outwards.
        return 0.6 / step;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardOutlines::roleNames() const
{
    return { { DxRole, "dx" }, { DyRole, "dy" }, { SpreadRole, "spread" },
        { OutlineColorRole, "outlineColor" }, { FadeRole, "fade" } };
}
