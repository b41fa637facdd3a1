/*
 * Loads QML into a shown window, drives it with mouse and key events, and gathers warnings for the
 * test to check. start() has to come first, because it makes the engine and window that the
 * loaders, finders and input methods use. The loaders end in place(), which puts the item into the
 * window and remembers it for clear(). Warnings from Qt's message handler, the engine and failed
 * loads share one process-wide list behind a mutex, which takeWarnings() empties.
 */
#include "support/qml_harness.h"

#include "app.h"
#include "support/item_tree.h"
#include "support/settled_target.h"
#include "theme/theme.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlContext>
#include <QRegularExpression>

namespace {

// Guards g_warnings, because Qt calls the message handler on whichever thread logs.
QMutex g_mutex;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;

// Every warning is a defect (binding loops, unknown properties, type errors, failed loads),
// except the platform's own notes about the headless session.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null. A message "x" of category "qml" is stored as "qml: x", one of the
    // "default" category as plain "x".
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    const bool platformNote = category.startsWith("qt.qpa") || message.contains(u"XDG_RUNTIME_DIR");
    if (type != QtDebugMsg && type != QtInfoMsg && !platformNote) {
        QMutexLocker lock(&g_mutex);
        g_warnings.append(category.isEmpty() || category == "default"
                ? message
                : QString::fromUtf8(category) + QStringLiteral(": ") + message);
    }
    // Platform notes are passed on too, so they are still printed although they are not collected.
    // The lock has been released by now, so a handler that logs cannot block on it.
    if (g_previous) g_previous(type, context, message);
}

bool hasImport(const QString &qml)
{
    // With MultilineOption the caret matches at each line start, so an import below a leading
    // comment is found as well.
    static const QRegularExpression import(
        QStringLiteral("^\\s*import\\s"), QRegularExpression::MultilineOption);
    return import.match(qml).hasMatch();
}

} // namespace

QmlHarness::QmlHarness() = default;

QmlHarness::~QmlHarness()
{
    // m_loaded does not own its items, so they are deleted here, while the window and engine they
    // depend on still exist. The engine goes last.
    clear();
    m_window.reset();
    m_engine.reset();
}

void QmlHarness::installWarningCollector()
{
    // A second installation would store collectWarnings as its own predecessor, and each message
    // would then recurse without end.
    if (g_installed) return;
    g_previous = qInstallMessageHandler(collectWarnings);
    g_installed = true;
}

bool QmlHarness::start(QSize windowSize)
{
    installWarningCollector();
    TandrelApp::prepareProcess();
    m_engine = std::make_unique<QQmlEngine>();
    TandrelApp::prepareEngine(*m_engine);
    QObject::connect(
        m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [](const QList<QQmlError> &errors) {
            QMutexLocker lock(&g_mutex);
            for (const QQmlError &error : errors)
                g_warnings.append(error.toString());
        });
    // Otherwise the engine would also print its warnings through the message handler, and each
    // would be collected twice.
    m_engine->setOutputWarningsToStandardError(false);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(windowSize);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) return false;
    // The module's singletons exist once the module has been imported.
    QQuickItem *probe = load(QStringLiteral("Item {}"));
    // Loading the probe fails when the Tandrel import does, so this is where a missing module
    // shows up.
    if (!probe || !theme()) return false;
    clear();
    if (Theme *t = theme()) t->setWindowWidth(windowSize.width());
    return true;
}

Theme *QmlHarness::theme()
{
    if (!m_engine) return nullptr;
    // The id is negative until the module's types are registered, hence the null result before the
    // first import.
    const int id = qmlTypeId("Tandrel", 1, 0, "Theme");
    return id < 0 ? nullptr : m_engine->singletonInstance<Theme *>(id);
}

void QmlHarness::resizeWindow(QSize size)
{
    m_window->resize(size);
    if (Theme *t = theme()) t->setWindowWidth(size.width());
    // Only the width follows the window. An item that place() gave the window's height keeps it.
    for (const auto &item : m_loaded)
        if (item) item->setWidth(size.width());
    settle();
}

QQuickItem *QmlHarness::load(const QString &qml, const QVariantMap &properties)
{
    QString source = qml;
    if (!hasImport(qml))
        source.prepend(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tandrel\n"));
    return create(source.toUtf8(), properties);
}

QQuickItem *QmlHarness::loadComponent(const QString &typeName, const QVariantMap &properties)
{
    return load(typeName + QStringLiteral(" {}"), properties);
}

QQuickItem *QmlHarness::create(const QByteArray &source, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    // A distinct address per document, so that the engine never hands back a cached one.
    const QUrl url(QStringLiteral("qrc:/tests/Snippet%1.qml").arg(++m_documents));
    component.setData(source, url);
    return place(component, properties);
}

QQuickItem *QmlHarness::loadUrl(const QUrl &url, const QVariantMap &properties)
{
    // place() does not wait for a component that is still loading, so compilation is asked to
    // finish in this call.
    QQmlComponent component(m_engine.get(), url, QQmlComponent::PreferSynchronous);
    return place(component, properties);
}

QQuickItem *QmlHarness::place(QQmlComponent &component, const QVariantMap &properties)
{
    if (component.isError()) {
        QMutexLocker lock(&g_mutex);
        g_warnings.append(component.errorString());
        return nullptr;
    }
    // The properties are set before creation completes, so required properties can be supplied
    // this way.
    QObject *object = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        QMutexLocker lock(&g_mutex);
        g_warnings.append(
            object ? QStringLiteral("The snippet is not an Item.") : component.errorString());
        delete object;
        return nullptr;
    }
    // Keeps the QML garbage collector away from the item; clear() deletes it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParentItem(m_window->contentItem());
    item->setWidth(m_window->width());
    // An item with an implicit height of 48 keeps its own height, while a bare Item gets the
    // window's, 800 by default. That also replaces a plain height set in the snippet.
    if (item->implicitHeight() <= 0) item->setHeight(m_window->height());
    m_loaded.emplace_back(item);
    settle();
    return item;
}

void QmlHarness::clear()
{
    // The pointer is null when an item has already been destroyed, and deleting null does nothing.
    for (auto &item : m_loaded)
        delete item.data();
    m_loaded.clear();
    // Deferred deletions (Loader items, popups) finish before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QQuickItem *QmlHarness::findByText(const QString &text, QQuickItem *root) const
{
    const auto all = findAllByText(text, root);
    return all.isEmpty() ? nullptr : all.constFirst();
}

QList<QQuickItem *> QmlHarness::findAllByText(const QString &text, QQuickItem *root) const
{
    QList<QQuickItem *> found;
    collectItems(
        root ? root : m_window->contentItem(),
        [&](QQuickItem *item) {
            // An item without this property gives an invalid value. The type check also keeps a
            // numeric text of 5 from matching "5".
            const QVariant value = item->property("text");
            return isShown(item) && value.typeId() == QMetaType::QString
                && value.toString() == text;
        },
        found);
    return found;
}

QQuickItem *QmlHarness::findByName(const QString &objectName, QQuickItem *root) const
{
    QList<QQuickItem *> found;
    collectItems(
        root ? root : m_window->contentItem(),
        [&](QQuickItem *item) { return item->objectName() == objectName; }, found);
    for (QQuickItem *item : std::as_const(found))
        if (isShown(item)) return item;
    // Falls back to a hidden item, so a test can find it and check that it is hidden. A result
    // therefore does not prove visibility.
    return found.isEmpty() ? nullptr : found.constFirst();
}

QObject *QmlHarness::findObject(const QString &objectName, QQuickItem *root) const
{
    if (QQuickItem *item = findByName(objectName, root)) return item;
    QList<QQuickItem *> all;
    collectItems(
        root ? root : m_window->contentItem(), [](QQuickItem *) { return true; }, all);
    for (QQuickItem *item : std::as_const(all)) {
        // Only direct children of each item are examined; an object nested inside a non-visual
        // object is not found.
        const auto children = item->children();
        for (QObject *child : children)
            if (child->objectName() == objectName) return child;
    }
    return nullptr;
}

QStringList QmlHarness::visibleTexts(QQuickItem *root) const
{
    QList<QQuickItem *> found;
    collectItems(
        root ? root : m_window->contentItem(),
        [](QQuickItem *item) {
            const QVariant value = item->property("text");
            return isShown(item) && value.typeId() == QMetaType::QString
                && !value.toString().isEmpty();
        },
        found);
    QStringList texts;
    for (QQuickItem *item : std::as_const(found))
        texts.append(item->property("text").toString());
    return texts;
}

bool QmlHarness::click(QQuickItem *item)
{
    if (!item) {
        qWarning("QmlHarness::click: no item");
        return false;
    }
    // Layouts must have run before the size is checked, or a new item could still measure zero.
    settle();
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        qWarning("QmlHarness::click: the item is hidden or has no size");
        return false;
    }
    if (const QString fault = SettledTarget::waitFor(item); !fault.isEmpty()) {
        qWarning("QmlHarness::click: %s", qPrintable(fault));
        return false;
    }
    // The click takes window coordinates: an item of 100 by 40 at scene position (20, 10) is
    // clicked at (70, 30).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
    // True means that the click was sent, not that the item reacted to it.
    return true;
}

// The characters travel as event text with an unknown key code, so handlers that look at the key
// itself need pressKey().
void QmlHarness::typeText(const QString &text, QQuickItem *field)
{
    if (field) {
        field->forceActiveFocus(Qt::MouseFocusReason);
        settle();
    }
    waitForKeyTarget("typeText");
    // One key press per character (Unicode included), as a keyboard would send them.
    for (const QChar ch : text)
        QTest::sendKeyEvent(
            QTest::Click, m_window.get(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    settle();
}

void QmlHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    waitForKeyTarget("pressKey");
    QTest::keyClick(m_window.get(), key, modifiers);
    settle();
}

void QmlHarness::waitForKeyTarget(const char *caller)
{
    QQuickItem *focused = m_window->activeFocusItem();
    // Without a focus item there is nothing to wait for, and the caller still sends its keys to
    // the window.
    if (!focused) return;
    // A fault only warns and the keys are sent anyway; the test's check of warnings then reports
    // it.
    if (const QString fault = SettledTarget::waitFor(focused, SettledTarget::Aim::Keys);
        !fault.isEmpty())
        qWarning("QmlHarness::%s: %s", caller, qPrintable(fault));
}

bool QmlHarness::shown(const QStringList &texts, QQuickItem *root) const
{
    for (const QString &text : texts)
        if (!findByText(text, root)) {
            qWarning("not shown: %s", qPrintable(text));
            return false;
        }
    return true;
}

bool QmlHarness::hidden(const QStringList &texts, QQuickItem *root) const
{
    for (const QString &text : texts)
        if (findByText(text, root)) {
            qWarning("shown: %s", qPrintable(text));
            return false;
        }
    return true;
}

bool QmlHarness::waitForText(const QString &text, int timeoutMs) const
{
    return waitUntil([&] { return findByText(text) != nullptr; }, timeoutMs);
}

bool QmlHarness::waitForNoText(const QString &text, int timeoutMs) const
{
    return waitUntil([&] { return findByText(text) == nullptr; }, timeoutMs);
}

bool QmlHarness::waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

void QmlHarness::settle()
{
    // Polishing (positioners, layouts) happens before a frame is drawn, so one drawn frame
    // means the items have their places.
    QCoreApplication::processEvents();
    // Whether a frame was drawn is not passed on, and callers continue either way.
    [[maybe_unused]] const bool drawn = SettledTarget::nextFrame(m_window.get());
}

QStringList QmlHarness::takeWarnings()
{
    // Copying and clearing under one lock means a message from another thread cannot be lost in
    // between.
    QMutexLocker lock(&g_mutex);
    QStringList taken = g_warnings;
    g_warnings.clear();
    return taken;
}
