// The interest areas as the administrator's list shows them: name, the day each was added and
// the remove button's tooltip.
#pragma once

#include "models_core.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AdminDomainModel : public RecordModel<Domain>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by AdminDomainsScreenState")

public:
    enum Role { DomainIdRole = Qt::UserRole + 1, NameRole, AddedTextRole, RemoveTipRole };

    using RecordModel<Domain>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Added 6 Jan 2026" in SAST; empty for an area without a creation time.
    static QString addedText(const Domain &domain);

protected:
    QString keyOf(const Domain &domain) const override { return domain.id; }
};
