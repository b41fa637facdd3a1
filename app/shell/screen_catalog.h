// The singleton `Screens`: finds the QML file of a page by its type name, so the router's
// page entries ("MentorProfileScreen") can be shown without Qt 6.5's loadFromModule.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ScreenCatalog : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON
public:
    explicit ScreenCatalog(QObject *parent = nullptr);

    // The file of the screen (under screens/) or frame component (under shell/) of that
    // name; an empty URL when there is none.
    Q_INVOKABLE QUrl urlFor(const QString &name) const;
    // Every screen name found, sorted.
    Q_INVOKABLE QStringList names() const;

    static QHash<QString, QUrl> scan();

private:
    QHash<QString, QUrl> m_files;
};
