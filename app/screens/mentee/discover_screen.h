// The mentor discovery page's state: the search, the chosen interest areas, the open-slots
// switch and the page number that together pick one page of mentors, and the texts and
// navigation of the results.
#pragma once

#include "features/domain_model.h"
#include "models_availability.h"
#include "page.h"
#include "screen_state/async_view.h"
#include "screen_state/debounce.h"
#include "screens/mentee/mentor_model.h"
#include "screens/mentee/open_slots_text.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class DiscoverScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The route's `domain`: an interest area to start with ("" for none).
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY domainChanged)
    // What the search box holds; each change waits 350 ms before it is searched.
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldTextChanged)
    // The sheet's content: the filter controls with a done button.
    Q_PROPERTY(
        QQmlComponent *filterSheet READ filterSheet WRITE setFilterSheet NOTIFY filterSheetChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)

    Q_PROPERTY(QString searchText READ searchText NOTIFY filtersChanged)
    // In the order they were chosen.
    Q_PROPERTY(QStringList domainIds READ domainIds NOTIFY filtersChanged)
    Q_PROPERTY(bool onlyOpen READ onlyOpen WRITE setOnlyOpen NOTIFY filtersChanged)
    Q_PROPERTY(int page READ page NOTIFY filtersChanged)
    Q_PROPERTY(bool filtered READ filtered NOTIFY filtersChanged)
    // "Interests" or "Interests (<n>)".
    Q_PROPERTY(QString interestsLabel READ interestsLabel NOTIFY filtersChanged)
    // The chosen areas that the loaded list names, in the order chosen.
    Q_PROPERTY(DomainModel *chosenAreas READ chosenAreas CONSTANT)

    // The loaded page.
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(bool noMentors READ noMentors NOTIFY resultsChanged)
    // One card per mentor of the loaded page.
    Q_PROPERTY(MentorModel *mentors READ mentors CONSTANT)
    Q_PROPERTY(QString countLine READ countLine NOTIFY textsChanged)
    Q_PROPERTY(bool showPagination READ showPagination NOTIFY resultsChanged)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY resultsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY resultsChanged)
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY resultsChanged)
    // The empty state, which says more when a filter is on.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY textsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY textsChanged)

public:
    static constexpr int kSearchDelayMs = 350;

    explicit DiscoverScreenState(QObject *parent = nullptr);

    void classBegin() override { }
    void componentComplete() override { start(); }
    // Settles the chosen areas from `domain` and asks for the areas' names, once. QML does
    // this when the page is made; a caller without QML calls it before the first load.
    Q_INVOKABLE void start();

    QString domain() const { return m_domain; }
    void setDomain(const QString &domain);
    QString fieldText() const { return m_fieldText; }
    void setFieldText(const QString &text);
    QQmlComponent *filterSheet() const { return m_filterSheet; }
    void setFilterSheet(QQmlComponent *component);
    AsyncViewState *view() const { return m_view; }

    QString searchText() const { return m_searchText; }
    QStringList domainIds() const;
    bool onlyOpen() const { return m_onlyOpen; }
    int page() const { return m_page; }
    bool filtered() const;
    QString interestsLabel() const;
    DomainModel *chosenAreas() const { return m_chosenAreas; }

    // The loaded page; nullptr before the first answer.
    const Page<MentorSummary> *results() const;
    bool hasResults() const { return results() != nullptr; }
    bool noMentors() const;
    MentorModel *mentors() const { return m_mentors; }
    QString countLine() const;
    bool showPagination() const;
    QString pageLabel() const;
    bool canGoBack() const;
    bool canGoOn() const;
    QString emptyTitle() const;
    QString emptyMessage() const;

    // The load key: the search, the chosen ids sorted and joined with ",", the switch and
    // the page.
    QVariantList loadKey() const;

    // A new set of chosen areas, or a new switch value: back to page 1.
    Q_INVOKABLE void setDomains(const QStringList &ids);
    Q_INVOKABLE void removeDomain(const QString &id);
    void setOnlyOpen(bool onlyOpen);
    // Empties the search box and every filter, back to page 1.
    Q_INVOKABLE void clear();
    // Back to what the page shows when it is opened: the search empty, only the route's area
    // chosen, the switch off, page 1.
    Q_INVOKABLE void startAgain();
    Q_INVOKABLE void goToPage(int page);
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    // Pushes the mentor's profile over the list.
    Q_INVOKABLE void openMentor(const QString &mentorId);

    // The filter controls in the adaptive sheet; every change there applies at once.
    Q_INVOKABLE void openFilterSheet();
    QCoro::Task<> doOpenFilterSheet();

    // "No open slots this week", or "<n> open slot(s) this week".
    static QString slotsText(qint64 openSlotsThisWeek) { return openSlotsText(openSlotsThisWeek); }

Q_SIGNALS:
    void domainChanged();
    void fieldTextChanged();
    void filterSheetChanged();
    void filtersChanged();
    void chosenAreasChanged();
    void resultsChanged();
    void textsChanged();
    // An answer for other filters, search or page than the list shown before it.
    void listReplaced();

private:
    QStringList &ids();
    void applySearch();
    void resetFilters(const QStringList &domainIds);
    void filtersMoved();
    QCoro::Task<> loadDomainNames();
    void showChosenAreas();

    QString m_domain;
    QString m_fieldText;
    QString m_searchText;
    // Made on first use, from `domain` when it is given.
    std::optional<QStringList> m_domainIds;
    bool m_onlyOpen = false;
    int m_page = 1;
    // The load key and filter state of the latest load asked for, and of the list shown.
    QVariantList m_askedKey;
    bool m_askedFiltered = false;
    QVariantList m_shownKey;
    bool m_shownFiltered = false;
    QList<Domain> m_areas;
    MentorModel *m_mentors;
    DomainModel *m_chosenAreas;
    bool m_areasAsked = false;
    Debounce m_debounce;
    QPointer<QQmlComponent> m_filterSheet;
    AsyncViewState *m_view;
};
