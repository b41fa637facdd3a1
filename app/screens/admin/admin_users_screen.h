// The administrators' list of every account: the search by name or e-mail address (applied
// once typing has settled), the role and status filters, and the result as a table or as
// cards by the room the list has; an entry opens that user's page.
#pragma once

#include "enums.h"
#include "screen_state/async_view.h"
#include "screen_state/debounce.h"
#include "screens/admin/user_admin_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AdminUsersScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(UserAdminModel *users READ users CONSTANT)
    // What the search field holds; the search follows it once typing has paused.
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldTextChanged)
    // The applied search: the field's text trimmed, once it settled.
    Q_PROPERTY(QString searchText READ searchText NOTIFY filtersChanged)
    // The filters by their declared names ("mentor", "pending"), or "" for none.
    Q_PROPERTY(QString role READ roleName WRITE setRoleName NOTIFY filtersChanged)
    Q_PROPERTY(QString status READ statusName WRITE setStatusName NOTIFY filtersChanged)
    // The input chips' texts on compact windows: "Mentor", "Pending review"; "" without one.
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY filtersChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY filtersChanged)
    // A search text or a filter is applied.
    Q_PROPERTY(bool filtered READ filtered NOTIFY filtersChanged)
    // "12 users", and the empty result's texts.
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY filtersChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY filtersChanged)
    // The filters' content inside the compact window's sheet.
    Q_PROPERTY(
        QQmlComponent *filterSheet READ filterSheet WRITE setFilterSheet NOTIFY filterSheetChanged)

public:
    static constexpr int kSearchDelayMs = 300;
    // The list's width from which the table replaces the cards, and the table gains its
    // interests column.
    static constexpr qreal kTableWidth = 680;
    static constexpr qreal kInterestsWidth = 900;

    explicit AdminUsersScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    UserAdminModel *users() const { return m_users; }
    QString fieldText() const { return m_fieldText; }
    void setFieldText(const QString &text);
    QString searchText() const { return m_searchText; }
    std::optional<UserRole> role() const { return m_role; }
    std::optional<ProfileStatus> status() const { return m_status; }
    void setRole(std::optional<UserRole> role);
    void setStatus(std::optional<ProfileStatus> status);
    QString roleName() const;
    void setRoleName(const QString &name);
    QString statusName() const;
    void setStatusName(const QString &name);
    QString roleLabel() const;
    QString statusLabel() const;
    bool filtered() const;
    QString countText() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QQmlComponent *filterSheet() const { return m_filterSheet; }
    void setFilterSheet(QQmlComponent *component);

    Q_INVOKABLE static bool showsTable(qreal listWidth) { return listWidth >= kTableWidth; }
    Q_INVOKABLE static bool showsInterests(qreal listWidth) { return listWidth >= kInterestsWidth; }

    // Empties the field, the search and both filters.
    Q_INVOKABLE void clear();
    // Pushes the user's page over the list.
    Q_INVOKABLE void open(const QString &userId);
    // The filters in a sheet; every choice applies at once.
    Q_INVOKABLE void openFilters();
    QCoro::Task<> doOpenFilters();

Q_SIGNALS:
    void fieldTextChanged();
    void filtersChanged();
    // The loaded list's count text.
    void countChanged();
    void filterSheetChanged();

private:
    void applySearch();
    // A new key loads the list; an unchanged one (a blank added to the text) loads nothing.
    void filtersMoved();
    QVariantList loadKey() const;

    AsyncViewState *m_view;
    UserAdminModel *m_users;
    Debounce m_debounce;
    QString m_fieldText;
    QString m_searchText;
    std::optional<UserRole> m_role;
    std::optional<ProfileStatus> m_status;
    QPointer<QQmlComponent> m_filterSheet;
};
