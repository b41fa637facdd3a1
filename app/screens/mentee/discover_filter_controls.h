// The discovery filters' own load of the interest areas, for the side panel and the sheet.
#pragma once

#include "features/domain_model.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class DiscoverFilterControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Loads every interest area, in the repository's order; empty when none.
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)

public:
    explicit DiscoverFilterControlsState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    DomainModel *domains() const { return m_domains; }

    static QString emptyText() { return QStringLiteral("No interest areas yet."); }

Q_SIGNALS:
    void domainsChanged();

private:
    AsyncViewState *m_view;
    DomainModel *m_domains;
};
