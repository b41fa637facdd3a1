// A test bench for QML of the Tandrel module: loads a snippet or a component into a shown
// window on the offscreen platform, collects every warning so the test can fail on it, and
// finds, clicks and types into items the way a user would.
//
// Use in a test file (one QObject test class, QTEST_MAIN because it needs a window):
//
//     #include "qml_harness.h"
//     Q_IMPORT_QML_PLUGIN(TandrelPlugin)        // once per test executable, in the test file
//
//     class DialogsTest : public QObject {
//         Q_OBJECT
//         QmlHarness m_qml;                     // after QTEST_MAIN has made the application
//     private Q_SLOTS:
//         void initTestCase() { QVERIFY(m_qml.start()); }
//         void cleanup() { m_qml.clear(); QML_VERIFY_NO_WARNINGS(m_qml); }
//         void confirmAnswersTrue() {
//             QQuickItem *view = m_qml.load("EmptyState { title: \"Nothing\" }");
//             QVERIFY(view);
//             QVERIFY(m_qml.click(m_qml.findByText("Retry")));
//             QVERIFY(m_qml.waitUntil([&] { return m_qml.findByName("done"); }));
//         }
//     };
//
// Snippets get `import QtQuick`, `import QtQuick.Controls` and `import Tandrel` put in front
// of them unless they hold an import of their own.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <vector>

class QQmlComponent;
class Theme;

class QmlHarness
{
public:
    QmlHarness();
    ~QmlHarness();
    QmlHarness(const QmlHarness &) = delete;
    QmlHarness &operator=(const QmlHarness &) = delete;

    // Prepares the process (style, locale, font) and the engine, installs the warning
    // collector and shows the window (default 1280 × 800, an expanded window); false when
    // the window could not be exposed or the module could not be imported.
    bool start(QSize windowSize = QSize(1280, 800));

    // Creates the QML document (or snippet, see above) with the given initial properties,
    // puts it into the window filling its width (and its height unless the item has an
    // implicit height) and waits for the frame. Null, with the errors collected as warnings,
    // when it does not compile.
    QQuickItem *load(const QString &qml, const QVariantMap &properties = {});
    // The same for a component of the module by its type name ("ErrorState").
    QQuickItem *loadComponent(const QString &typeName, const QVariantMap &properties = {});
    // The same for a QML file (relative imports and URLs resolve against its own address).
    QQuickItem *loadUrl(const QUrl &url, const QVariantMap &properties = {});
    // Destroys everything loaded so far (call in cleanup()).
    void clear();

    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow &window() { return *m_window; }
    // The module's `Theme` singleton of this engine (reduced motion, window width, palette).
    Theme *theme();
    void resizeWindow(QSize size);

    // Searches depth first from `root` (the window's content item, dialogs and popups
    // included, by default) through the visual tree.
    // The first visible item whose `text` property equals `text` exactly.
    QQuickItem *findByText(const QString &text, QQuickItem *root = nullptr) const;
    // Every visible item whose `text` property equals `text`, in tree order.
    QList<QQuickItem *> findAllByText(const QString &text, QQuickItem *root = nullptr) const;
    // The first item with this objectName, preferring a visible one.
    QQuickItem *findByName(const QString &objectName, QQuickItem *root = nullptr) const;
    // Any object (an item or a non-visual object declared inside one) with this objectName.
    QObject *findObject(const QString &objectName, QQuickItem *root = nullptr) const;
    // Every visible item that shows text (has a non-empty `text` property), for messages.
    QStringList visibleTexts(QQuickItem *root = nullptr) const;
    // True when every text is shown (findByText finds it); otherwise false, with a warning
    // naming the first one missing (which the test's check of warnings reports too).
    bool shown(const QStringList &texts, QQuickItem *root = nullptr) const;
    // True when none of the texts is shown; otherwise false, with a warning naming the first
    // one that is.
    bool hidden(const QStringList &texts, QQuickItem *root = nullptr) const;
    // Processes events until an item shows the text (see waitUntil); false after the timeout.
    bool waitForText(const QString &text, int timeoutMs = 5000) const;
    // Processes events until no item shows the text; false after the timeout.
    bool waitForNoText(const QString &text, int timeoutMs = 5000) const;

    // A left click at the item's centre once it has settled (see settled_target.h); false
    // (with a warning naming the reason) when the item is null, hidden or of no size, or did
    // not settle inside the window.
    bool click(QQuickItem *item);
    // Gives the item active focus (when given) and types the text as key presses into the
    // window's focus item, once that has settled (a warning when it did not).
    void typeText(const QString &text, QQuickItem *field = nullptr);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Processes events until the predicate holds or the timeout passes; its last answer.
    static bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 5000);
    // Lets the window lay out and draw one frame.
    void settle();

    // Collects every warning from here on (start() does it too): for tests that run the whole
    // application rather than a loaded snippet.
    static void installWarningCollector();

    // The warnings (and errors) collected since the last call, which clears them. Messages
    // about the headless platform session itself are not collected.
    static QStringList takeWarnings();

private:
    void waitForKeyTarget(const char *caller);
    QQuickItem *create(const QByteArray &source, const QVariantMap &properties);
    QQuickItem *place(QQmlComponent &component, const QVariantMap &properties);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::vector<QPointer<QQuickItem>> m_loaded;
    int m_documents = 0;
};

// Fails the running test with the collected warnings, one a line, when there are any.
#define QML_VERIFY_NO_WARNINGS(harness)                                                            \
    do {                                                                                           \
        const QStringList qmlWarnings_ = (harness).takeWarnings();                                 \
        QVERIFY2(qmlWarnings_.isEmpty(), qPrintable(qmlWarnings_.join(u'\n')));                    \
    } while (false)
