// The application's router: the route table, the guard on every navigation and on every
// change of the AuthState, and the two page stacks the QML root and the shell show.
#pragma once

#include "routes/paths.h"
#include "routes/route_table.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AuthState;

// One page of a stack. A page with the same key as a page shown before is that page: the
// view keeps it (and its filters and scroll) instead of making a new one.
struct PageEntry
{
    QString key;
    QString screen; // QML type name, "NotFoundScreen" for an unknown location
    // The path parameters and query values as the location reads them: a list beneath keeps
    // them when a detail is pushed over it, and the page's typed properties come from them.
    QVariantMap params;
    PageMotion motion = PageMotion::tab;
    QString location; // the location shown while this page is on top
    int route = -1; // index in routeTable(); -1 for the shell frame and the not-found page
    // The route's own location with its parameters; the key unless that was already taken by
    // another page (a pushed page over itself, a screen that changed with the user).
    QString baseKey;
    // Which navigation showed this page: a new one for each page a navigation (go, push) asks
    // for, and the same as before for a page it leaves beneath. A kept page shown under a new
    // visit shows what a fresh page would.
    int visit = 0;

    bool operator==(const PageEntry &other) const = default;

    // {key, screen, properties, motion, location, visit} for QML; motion as "tab", "detail" or
    // "task"; properties the page's typed parameters (see `pageProperties`).
    QVariantMap toMap() const;
};

class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router is made once by the application and reached through AppScope.")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    // The root navigator's pages. While the location is inside the shell, the first of them is
    // the shell frame {key "shell", screen "AppShell", params {path}}; a root page such as
    // the call page may lie above it.
    Q_PROPERTY(QVariantList rootPages READ rootPages NOTIFY pagesChanged)
    // The pages inside the shell, parents first; empty outside the shell.
    Q_PROPERTY(QVariantList shellPages READ shellPages NOTIFY pagesChanged)
    // True while the shell frame is in the root stack (it may be covered by a root page).
    Q_PROPERTY(bool shellVisible READ shellVisible NOTIFY pagesChanged)

public:
    static QString shellKey() { return QStringLiteral("shell"); }
    static QString shellScreen() { return QStringLiteral("AppShell"); }
    static QString notFoundScreen() { return QStringLiteral("NotFoundScreen"); }

    // Goes to the initial location at once ("/" on a desktop start) and re-runs the guard on
    // the current location whenever the AuthState notifies. The AuthState must outlive the
    // router, or be disposed after it.
    explicit Router(AuthState *auth, const QString &initialLocation = Paths::landing(),
        QObject *parent = nullptr);

    QString location() const { return m_location; }
    QString path() const;
    QVariantList rootPages() const;
    QVariantList shellPages() const;
    bool shellVisible() const;
    const QList<PageEntry> &rootPageEntries() const { return m_rootPages; }
    const QList<PageEntry> &shellPageEntries() const { return m_shellPages; }

    // Replaces the stacks by the page chain of the location the guard leaves the user on.
    Q_INVOKABLE void go(const QString &location);
    // Stacks the location's page on the current one. A location the guard redirects, or a
    // shell page while a root page covers the shell, is gone to instead.
    Q_INVOKABLE void push(const QString &location);
    // Removes the top page; nothing happens when there is nothing to go back to.
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const;
    // A page's back button: pops when there is a page to go back to, otherwise goes to
    // `fallback` (nothing when that is empty).
    Q_INVOKABLE void back(const QString &fallback);

    // Stops following the AuthState; later notifications change nothing.
    void dispose();

Q_SIGNALS:
    void locationChanged();
    void pagesChanged();

private:
    void refresh();
    // Shows the page chain of a location the guard has already let through.
    void show(const QString &location);
    void setStacks(QList<PageEntry> root, QList<PageEntry> shell, const QString &location);
    bool shellOnTop() const;
    bool keyInUse(const QString &key) const;
    QString freshKey(const QString &baseKey);
    PageEntry notFoundPage(const QString &location);

    QPointer<AuthState> m_auth;
    QMetaObject::Connection m_refresh;
    QString m_location;
    QList<PageEntry> m_rootPages;
    QList<PageEntry> m_shellPages;
    int m_keySerial = 0;
    int m_visitSerial = 0;
};
