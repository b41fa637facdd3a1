// The route table's links for QML, as the `Paths` singleton: the pages' back paths and the
// few fixed locations a page names itself.
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PathBuilder : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Paths)
    QML_SINGLETON

public:
    explicit PathBuilder(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The location of the parent route of the one route that shows `screen` (its QML type
    // name), filled from the page's parameters; empty when that route is top-level, and when
    // no route or several show the screen.
    Q_INVOKABLE QString parentOf(const QString &screen, const QVariantMap &params) const;

    Q_INVOKABLE QString landing() const;
    Q_INVOKABLE QString home() const;
    Q_INVOKABLE QString adminOverview() const;
};
