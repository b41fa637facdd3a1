// The mentor application queue as an administrator meets it on the offscreen platform, over a
// scripted repository and the window's own dialogs: approving through the confirmation,
// rejecting with a reason the dialog checks, a busy card beside a usable one, the LinkedIn
// link or its stored text, texts shown as plain text, and the empty queue.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the pending applications page in a QML window against a repository whose answers the
// tests script. Each test opens the page through show(), clicks inside a card picked by position,
// then compares the messages shown, the links opened or the calls the repository recorded. Scope,
// repository and harness live for the whole run, so scripted answers and call counts carry over
// between tests; init() and cleanup() reset only the messages, the links, the window size and the
// loaded items. Where an approval should shorten the queue, the shorter list is scripted before
// the approval completes, because the page then reads the queue again.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The scope's clock is set to this instant, so relative times on the cards come out the same on
// every run.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// Builds a pending mentor; only id, name and LinkedIn text differ between applicants, so whatever
// differs between two cards comes from those three.
UserAdminView applicant(const QString &id, const QString &name, const QString &linkedin)
{
    UserAdminView view;
    view.profile = FakeRepository::profile(id, UserRole::mentor, name);
    view.profile.status = ProfileStatus::pending;
    view.profile.jobTitle = QStringLiteral("Data Engineer");
    view.profile.company = QStringLiteral("Qualiflow");
    // Three hours before kNow is 06:30 UTC on the same day, which the card turns into "Applied Tue
    // 6 Jan (3 h ago)".
    view.profile.createdAt = kNow.addSecs(-3 * 3600);
    view.profile.linkedinUrl = linkedin;
    view.profile.bio = QStringLiteral("<b>I build</b> data pipelines.");
    return view;
}

// This address has a web scheme and Sipho's below has none, so one applicant gets the link button
// and the other the stored text. Both constants call applicant(), which reads kNow, so kNow has to
// be initialised first; within one file that follows the order of definition.
const UserAdminView kThandi = applicant(QStringLiteral("u-thandi"),
    QStringLiteral("Thandi Mokoena"), QStringLiteral("https://www.linkedin.com/in/thandi"));
const UserAdminView kSipho = applicant(QStringLiteral("u-sipho"), QStringLiteral("Sipho Dube"),
    QStringLiteral("linkedin.com/in/sipho"));

} // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around every test
// function, in the order of declaration.
class AdminPendingScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Null until initTestCase() takes it from the scope, so show() cannot be used before that.
    FakeRepository *m_repository = nullptr;
    QmlHarness m_qml;

    // Scripts the queue before the page is loaded, so the answer is ready when the page asks for
    // it. Returns null if either component fails to load, which ends a test that wraps the call in
    // QVERIFY.
    QQuickItem *show(const QList<UserAdminView> &applications)
    {
        m_repository->scripts.adminPendingMentors.answer(applications);
        m_screen.router->go(QStringLiteral("/admin/pending"));
        // Dialogs are not among the faked services, so the confirmations need a real layer in the
        // window to appear in.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        QQuickItem *screen = m_qml.load(QStringLiteral("AdminPendingScreen { }"));
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // Walks the window's items breadth first: the front item is taken and its children join the
    // back, so sibling cards keep their child order. The tests count on index 0 being the first
    // scripted application. The list is built anew on each call, so it follows the queue after a
    // reload.
    QList<QQuickItem *> cards()
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> todo { m_qml.window().contentItem() };
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            // isVisible() is also false below a hidden parent, so only cards really on show are
            // counted.
            if (item->objectName() == QStringLiteral("applicationCard") && item->isVisible())
                found.append(item);
            todo.append(item->childItems());
        }
        return found;
    }
    QQuickItem *inCard(int card, const QString &name)
    {
        // value() yields a null item for an index without a card, where at() would assert.
        return m_qml.findByName(name, cards().value(card));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.at(kNow);
        m_repository = &m_screen.own<FakeRepository>();
        // Everything is configured before the closing start(). Messages and opened links are
        // recorded for comparison, while dialogs stay real.
        m_screen
            .fakes(ScreenScope::Fake::messages | ScreenScope::Fake::urlOpener
                | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/pending"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // Both lists are compared whole, so an entry left by an earlier test would fail the next
        // comparison.
        m_screen.messages.shown.clear();
        m_screen.urlOpener.opened.clear();
        m_qml.resizeWindow(QSize(1280, 1000));
    }
    void cleanup()
    {
        // The items go first, so warnings raised while they are torn down are caught as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void cardsShowTheApplicantsBesideTheGuide();
    void approveGoesThroughTheConfirmation();
    void rejectNeedsAUsefulReason();
    void busyCardLeavesTheOthersUsable();
    void linkedinOpensOnlyAWebLink();
    void emptyQueueHasNoGuide();
};

void AdminPendingScreenUiTest::cardsShowTheApplicantsBesideTheGuide()
{
    QVERIFY(show({ kThandi, kSipho }));
    // The count line appears once the queue has been read; the lookups after it do not wait.
    QVERIFY(m_qml.waitForText(QStringLiteral("2 applications waiting, oldest first.")));
    for (const QString &text :
        QStringList { "Thandi Mokoena", "Data Engineer at Qualiflow", "Applied Tue 6 Jan (3 h ago)",
            "Before you decide", "When rejecting, say what would change your decision." })
        QVERIFY2(m_qml.findByText(text), qPrintable(text));
    // A bio is never read as markup.
    QQuickItem *bio = m_qml.findByText(QStringLiteral("<b>I build</b> data pipelines."));
    QVERIFY(bio);
    // Finding the raw string is not enough, because a text item keeps its source text in any
    // format; the format itself shows that the tags are not interpreted.
    QCOMPARE(bio->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(cards().size(), 2);
    QVERIFY(m_qml.findByName(QStringLiteral("sideColumn"))->isVisible());
}

void AdminPendingScreenUiTest::approveGoesThroughTheConfirmation()
{
    QVERIFY(show({ kThandi, kSipho }));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    m_repository->scripts.adminApproveMentor.answer(kThandi.profile);
    // The repository is shared by the run, so the count is taken here and compared with one more
    // later.
    const int approvals = m_repository->scripts.adminApproveMentor.calls();

    QVERIFY(m_qml.click(inCard(0, QStringLiteral("approveButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Approve Thandi?")));
    QVERIFY(m_qml.findByText(QStringLiteral("Keep it")));
    // Swapped while the dialog is open: the page has already read two applications, and its next
    // read, after the approval, returns Sipho alone, so the cards go from 2 to 1.
    m_repository->scripts.adminPendingMentors.answer({ kSipho });
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));

    QTRY_COMPARE(m_screen.messages.shown, QStringList { "Thandi Mokoena approved." });
    QCOMPARE(m_repository->scripts.adminApproveMentor.calls(), approvals + 1);
    QTRY_COMPARE(cards().size(), 1);
    QVERIFY(m_qml.waitForText(QStringLiteral("1 application waiting, oldest first.")));
}

void AdminPendingScreenUiTest::rejectNeedsAUsefulReason()
{
    QVERIFY(show({ kThandi, kSipho }));
    QVERIFY(m_qml.waitForText(QStringLiteral("Sipho Dube")));
    m_repository->scripts.adminRejectMentor.answer(kSipho.profile);
    const int rejections = m_repository->scripts.adminRejectMentor.calls();

    QVERIFY(m_qml.click(inCard(1, QStringLiteral("rejectButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Reject Sipho's application?")));
    QQuickItem *field = m_qml.findByName(QStringLiteral("reasonField"));
    QVERIFY(field);
    // Nine characters once the outer spaces are trimmed, which the dialog refuses as too little
    // detail.
    m_qml.typeText(QStringLiteral(" too short "), field);
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Add a little more detail so the reason is useful.")));
    // A refused reason must stop in the dialog, so the call count has not moved.
    QCOMPARE(m_repository->scripts.adminRejectMentor.calls(), rejections);

    // The dialog keeps the refused text and this is typed after it: " too short " plus "for this
    // programme. " becomes, once trimmed, the "too short for this programme." compared below.
    m_qml.typeText(QStringLiteral("for this programme. "), field);
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    QTRY_COMPARE(m_screen.messages.shown, QStringList { "Application rejected." });
    QCOMPARE(m_repository->scripts.adminRejectMentor.arguments(),
        (QStringList { kSipho.profile.id, "too short for this programme." }));
}

void AdminPendingScreenUiTest::busyCardLeavesTheOthersUsable()
{
    QVERIFY(show({ kThandi, kSipho }));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    Script<Profile> &approval = m_repository->scripts.adminApproveMentor;
    // From here an approval stays unanswered until release(), which keeps the first card busy for
    // as long as the checks need.
    approval.hold();
    // The number of calls held so far is also the index of the next one, which release() uses
    // below.
    const int held = approval.held();

    QVERIFY(m_qml.click(inCard(0, QStringLiteral("approveButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Approve Thandi?")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    QTRY_COMPARE(approval.waiting(), 1);

    // Progress takes the place of the buttons on the first card alone; the second keeps a usable
    // approve button and shows no progress.
    QTRY_VERIFY(inCard(0, QStringLiteral("reviewProgress")));
    QVERIFY(!inCard(0, QStringLiteral("approveButton"))->isVisible());
    QQuickItem *other = inCard(1, QStringLiteral("approveButton"));
    QVERIFY(other && other->isVisible() && other->isEnabled());
    QVERIFY(!inCard(1, QStringLiteral("reviewProgress"))->isVisible());

    // Scripted before the release, since the page may read the queue again as soon as the approval
    // completes.
    m_repository->scripts.adminPendingMentors.answer({ kSipho });
    approval.release(held, kThandi.profile);
    QTRY_COMPARE(cards().size(), 1);
    // Returns the shared script to answering at once, so later tests do not inherit the hold.
    approval.answer(kThandi.profile);
}

void AdminPendingScreenUiTest::linkedinOpensOnlyAWebLink()
{
    QVERIFY(show({ kThandi, kSipho }));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QQuickItem *link = inCard(0, QStringLiteral("linkedinButton"));
    QVERIFY(link && link->isVisible());
    QVERIFY(!inCard(0, QStringLiteral("linkedinNotALink"))->isVisible());
    QVERIFY(m_qml.click(link));
    // The whole list is compared, so one click must open exactly one address.
    QCOMPARE(m_screen.urlOpener.opened, QList<QUrl> { QUrl("https://www.linkedin.com/in/thandi") });

    // The other applicant's text is no web address: shown as stored, with nothing to open.
    QVERIFY(!inCard(1, QStringLiteral("linkedinButton"))->isVisible());
    QQuickItem *stored = inCard(1, QStringLiteral("linkedinNotALink"));
    QVERIFY(stored && stored->isVisible());
    QCOMPARE(stored->property("text").toString(),
        QStringLiteral("LinkedIn (not a web link): linkedin.com/in/sipho"));
}

void AdminPendingScreenUiTest::emptyQueueHasNoGuide()
{
    QVERIFY(show({}));
    QVERIFY(m_qml.waitForText(QStringLiteral("No applications waiting")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "New mentor applications appear here, oldest first, as soon as they are submitted.")));
    // Checked after the empty text has appeared, so the absence of the guide is not just a page
    // still loading.
    QVERIFY(!m_qml.findByText(QStringLiteral("Before you decide")));
}

QTEST_MAIN(AdminPendingScreenUiTest)
#include "tst_admin_pending_screen_ui.moc"
