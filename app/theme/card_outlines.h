// The outlines that draw a card's soft shadows: three widening, fading outlines for each of
// the palette's card shadows, as a list model with typed roles. One model serves every card,
// so a card reads its outlines without building them anew.
#pragma once

#include "theme/tone_pair.h"

#include <QAbstractListModel>
#include <QList>

class CardOutlines : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { DxRole = Qt::UserRole + 1, DyRole, SpreadRole, OutlineColorRole, FadeRole };

    using QAbstractListModel::QAbstractListModel;

    // Resets the rows when the shadows differ from the ones shown.
    void setShadows(const QList<CardShadow> &shadows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kStepsPerShadow = 3;

private:
    QList<CardShadow> m_shadows;
};
