// The window a later start shows when the running copy is busy: the sentence whole and
// within the window, and a Close button that closes it (by mouse and by key).
#include "app.h"
#include "shell/already_open_window.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Opens the window that showAlreadyOpenWindow builds afresh for each test run and examines it from
// outside, through the root objects of the returned engine. The items are looked up by object
// name, so the tests hold only while the QML keeps the names alreadyOpenText and alreadyOpenClose.
// One test measures the text and the button against the window's area; the other closes the window
// with a click or the space key, as its data rows say.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class AlreadyOpenWindowTest : public QObject
{
    Q_OBJECT

    static QQuickWindow *windowOf(QQmlApplicationEngine &engine)
    {
        // An engine whose QML did not load has no root objects, and constFirst() must not be
        // called on an empty list. A root that is not a window gives null as well.
        return engine.rootObjects().isEmpty()
            ? nullptr
            : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    }

private Q_SLOTS:
    void initTestCase() { TandrelApp::prepareProcess(); }

    void showsTheSentenceWhole();
    void closeEndsIt_data();
    void closeEndsIt();
};

void AlreadyOpenWindowTest::showsTheSentenceWhole()
{
    const auto engine = showAlreadyOpenWindow(alreadyOpenBusyText());
    QVERIFY(engine);
    QQuickWindow *window = windowOf(*engine);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("Tandrel by Quorvane"));
    auto *text = window->findChild<QQuickItem *>(QStringLiteral("alreadyOpenText"));
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(),
        QStringLiteral("Tandrel is already open, and its window is busy. Try again when it "
                       "answers."));
    // Wrapped inside the window, not cut.
    QVERIFY(text->property("lineCount").toInt() >= 1);
    QCOMPARE(text->property("truncated").toBool(), false);
    // The content size is that of the laid-out text, which can be larger than the item holding it,
    // so text that spills over its item is measured too.
    const QRectF drawn = text->mapRectToScene(QRectF(
        0, 0, text->property("contentWidth").toReal(), text->property("contentHeight").toReal()));
    QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(drawn),
        qPrintable(QStringLiteral("the sentence is drawn outside the window")));
    auto *close = window->findChild<QQuickItem *>(QStringLiteral("alreadyOpenClose"));
    QVERIFY(close && close->isVisible());
    QVERIFY(QRectF(0, 0, window->width(), window->height())
                .contains(close->mapRectToScene(QRectF(0, 0, close->width(), close->height()))));
}

void AlreadyOpenWindowTest::closeEndsIt_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("space on the focused button") << true;
}

void AlreadyOpenWindowTest::closeEndsIt()
{
    QFETCH(bool, byKey);
    const auto engine = showAlreadyOpenWindow(alreadyOpenBusyText());
    QVERIFY(engine);
    QQuickWindow *window = windowOf(*engine);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *close = window->findChild<QQuickItem *>(QStringLiteral("alreadyOpenClose"));
    QVERIFY(close);
    if (byKey) {
        window->requestActivate();
        // Key events reach the item with active focus, which needs an active window. The test
        // never focuses the button itself, so this also shows that the window hands it the focus.
        QTRY_VERIFY(close->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
    } else {
        // mouseClick expects window coordinates, so the button's centre is mapped out of its own.
        const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // The window may hide only after some events have been handled, hence the polling check.
    QTRY_VERIFY(!window->isVisible());
}

QTEST_MAIN(AlreadyOpenWindowTest)
#include "tst_already_open_window.moc"
