// The singleton `Screens`: finds the QML file of a page by its type name, so the router's
// page entries ("MentorProfileScreen") can be shown without Qt 6.5's loadFromModule.
#include "shell/screen_catalog.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kModuleRoot = QStringLiteral(":/qt/qml/Tandrel");

} // namespace

ScreenCatalog::ScreenCatalog(QObject *parent)
    : QObject(parent)
    , m_files(scan())
{
}

QHash<QString, QUrl> ScreenCatalog::scan()
{
    QHash<QString, QUrl> files;
    for (const QString &folder : { QStringLiteral("/screens"), QStringLiteral("/shell") }) {
        QDirIterator it(kModuleRoot + folder, { QStringLiteral("*.qml") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).completeBaseName();
            if (!files.contains(name)) files.insert(name, QUrl(QStringLiteral("qrc") + path));
        }
    }
    return files;
}

QUrl ScreenCatalog::urlFor(const QString &name) const
{
    return m_files.value(name);
}

QStringList ScreenCatalog::names() const
{
    QStringList list;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (it.value().path().contains(QStringLiteral("/screens/"))) list.append(it.key());
    std::sort(list.begin(), list.end());
    return list;
}
