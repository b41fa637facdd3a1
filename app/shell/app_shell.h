// The application shell's rules: each role's destinations, which one is current, where the
// navigation goes (rail, extended rail, bottom bar), and the texts of the rail.
#pragma once

#include "enums.h"
#include "shell/nav_destination_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppScope;

// The rail items of the role's routes, in their order. `organisationHome`: the user's home is
// an organisation page or the organisations list.
QList<NavDestination> destinationsFor(UserRole role, bool organisationHome);

// The destination whose path equals the location path or is followed in it by "/"; of
// several, the longest path, the earlier on equal length; none when nothing matches.
std::optional<int> selectedIndexFor(UserRole role, const QString &path, bool organisationHome);

// Task pages inside the shell (chat, request, feedback) get no bottom bar on compact windows.
bool isTaskPath(const QString &path);

// "Admin", "Mentee" or "Mentor".
QString roleLabel(UserRole role);

// The rail's caption: "Organisation" with an organisation home, else the role's label,
// followed by " workspace", all in capitals.
QString railCaption(UserRole role, bool organisationHome);

// The account tile's accessible label: "Your profile, <name>, <role label>".
QString accountTileLabel(const QString &name, UserRole role);

enum class ShellNavigation { none, bar, rail, extendedRail };

template<> struct EnumTable<ShellNavigation>
{
    static constexpr std::string_view typeName = "ShellNavigation";
    static constexpr std::array<EnumEntry<ShellNavigation>, 4> entries { {
        { ShellNavigation::none, "none", "none" },
        { ShellNavigation::bar, "bar", "bar" },
        { ShellNavigation::rail, "rail", "rail" },
        { ShellNavigation::extendedRail, "extendedRail", "extendedRail" },
    } };
};

// From 600 wide (or a width that is not a number) a rail, extended from 1280; below 600 the
// bottom bar, except on task pages.
ShellNavigation shellNavigationFor(double width, bool taskPage);

// What AppShell.qml shows, recomputed whenever the AuthState notifies or the location
// changes. Signed out, it offers nothing and the shell shows the page alone.
class AppShellState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(NavDestinationModel *destinations READ destinations CONSTANT)
    // -1 when no destination is current.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool isTask READ isTask NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabelText NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userInitials READ userInitials NOTIFY changed)
    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY changed)
    // The window width the navigation is chosen for; set by the shell.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    // "none", "bar", "rail" or "extendedRail".
    Q_PROPERTY(QString navigation READ navigation NOTIFY navigationChanged)

public:
    explicit AppShellState(QObject *parent = nullptr);
    // For tests: a scope of their own instead of the run's.
    explicit AppShellState(AppScope *scope, QObject *parent = nullptr);

    bool signedIn() const { return m_role.has_value(); }
    QString path() const { return m_path; }
    NavDestinationModel *destinations() const { return m_destinationModel; }
    int selectedIndex() const { return m_selected.value_or(-1); }
    bool isTask() const { return isTaskPath(m_path); }
    QString caption() const;
    QString roleLabelText() const;
    bool isAdmin() const { return m_role == UserRole::admin; }
    QString userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    QString userInitials() const;
    QString accountLabel() const;
    double width() const { return m_width; }
    void setWidth(double width);
    QString navigation() const;

    // Goes to the destination's path.
    Q_INVOKABLE void open(int index);
    Q_INVOKABLE void openProfile();

Q_SIGNALS:
    void changed();
    void widthChanged();
    void navigationChanged();

private:
    void attach(AppScope *scope);
    void refresh();

    QPointer<AppScope> m_scope;
    std::optional<UserRole> m_role;
    bool m_organisationHome = false;
    QString m_path;
    QString m_userId;
    QString m_userName;
    QList<NavDestination> m_destinations;
    NavDestinationModel *m_destinationModel;
    std::optional<int> m_selected;
    double m_width = 1280;
    ShellNavigation m_navigation = ShellNavigation::rail;
};
