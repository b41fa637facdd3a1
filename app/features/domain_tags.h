// How many interest-area tags a wrap shows and what the "+<k> more" tag says, for the
// DomainTags component; it follows the rows of the model it is given.
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DomainTagsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The areas (a list model with a `name` role).
    Q_PROPERTY(QAbstractItemModel *domains READ domains WRITE setDomains NOTIFY changed)
    // -1 shows them all.
    Q_PROPERTY(int maxShown READ maxShown WRITE setMaxShown NOTIFY changed)
    // The first rows shown; the rest are counted in moreText.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    // "+<k> more", or "" when every area is shown.
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)

public:
    using QObject::QObject;

    QAbstractItemModel *domains() const { return m_domains; }
    void setDomains(QAbstractItemModel *domains);
    int maxShown() const { return m_maxShown; }
    void setMaxShown(int maxShown);
    int shownCount() const;
    QString moreText() const;

Q_SIGNALS:
    void changed();

private:
    int count() const { return m_domains ? m_domains->rowCount() : 0; }

    QPointer<QAbstractItemModel> m_domains;
    int m_maxShown = -1;
};
