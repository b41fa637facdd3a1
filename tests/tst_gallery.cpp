// The component gallery of the screenshot tool: every section file loads, at each window
// class, without a single QML warning, and the gallery window finds a section by its name.
#include "support/fake_repository.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class GalleryTest : public QObject
{
    Q_OBJECT
    ScreenScope m_screen;
    QmlHarness m_qml;

    static QDir galleryDir() { return QDir(QFINDTESTDATA("../tools/gallery")); }
    // The section names, from the files sections/<Name>Section.qml.
    static QStringList sectionNames()
    {
        QStringList names;
        const auto files
            = QDir(galleryDir().filePath(QStringLiteral("sections")))
                  .entryList({ QStringLiteral("*Section.qml") }, QDir::Files, QDir::Name);
        for (const QString &file : files)
            names << file.chopped(int(qstrlen("Section.qml")));
        return names;
    }
    // The gallery window showing a section; null when the window itself did not load.
    std::unique_ptr<QObject> openGallery(const QString &section)
    {
        QQmlComponent component(&m_qml.engine(),
            QUrl::fromLocalFile(galleryDir().filePath(QStringLiteral("Gallery.qml"))));
        std::unique_ptr<QObject> window(component.createWithInitialProperties(
            { { QStringLiteral("section"), section }, { QStringLiteral("visible"), true } }));
        if (!window) qWarning("%s", qPrintable(component.errorString()));
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nobody signed in, the desktop's own services.
        m_screen.own<FakeRepository>();
        m_screen.fakes({}).start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
        QVERIFY2(!sectionNames().isEmpty(), "no gallery sections found");
    }
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        m_qml.clear();
        m_screen.dispose();
    }

    void everySectionLoadsWithoutWarnings_data();
    void everySectionLoadsWithoutWarnings();
    void galleryShowsTheNamedSection();
    void unknownSectionIsReportedAsFailed();
};

void GalleryTest::everySectionLoadsWithoutWarnings_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("dark");
    const QList<std::pair<const char *, QSize>> sizes { { "compact", QSize(400, 800) },
        { "medium", QSize(900, 700) }, { "expanded", QSize(1280, 860) } };
    for (const QString &section : sectionNames())
        for (const auto &[label, size] : sizes)
            for (const bool dark : { false, true })
                QTest::addRow("%s, %s, %s", qPrintable(section), label, dark ? "dark" : "light")
                    << section << size << dark;
}

void GalleryTest::everySectionLoadsWithoutWarnings()
{
    QFETCH(QString, section);
    QFETCH(QSize, window);
    QFETCH(bool, dark);
    m_qml.theme()->setInitialMode(dark ? ThemeMode::dark : ThemeMode::light);
    m_qml.resizeWindow(window);
    const QString file
        = galleryDir().filePath(QStringLiteral("sections/%1Section.qml").arg(section));
    QQuickItem *item = m_qml.loadUrl(QUrl::fromLocalFile(file));
    QVERIFY(item);
    QVERIFY(item->implicitHeight() > 0);
    QCOMPARE(item->width(), double(window.width()));
}

void GalleryTest::galleryShowsTheNamedSection()
{
    const QString section = sectionNames().constFirst();
    std::unique_ptr<QObject> gallery = openGallery(section);
    QVERIFY(gallery);
    QVERIFY(!gallery->property("sectionFailed").toBool());
    QVERIFY(gallery->property("sectionItem").value<QQuickItem *>());
    // The page is as tall as its section, so a picture can show all of it (once the
    // positioners have laid it out).
    QObject *page = gallery.get();
    QVERIFY(QmlHarness::waitUntil([page] {
        const auto *item = page->property("sectionItem").value<QQuickItem *>();
        return item && item->height() > 0
            && page->property("pageHeight").toDouble() > item->height();
    }));
    gallery.reset();
    m_qml.resizeWindow(QSize(1280, 800));
}

void GalleryTest::unknownSectionIsReportedAsFailed()
{
    std::unique_ptr<QObject> gallery = openGallery(QStringLiteral("NoSuch"));
    QVERIFY(gallery);
    QVERIFY(gallery->property("sectionFailed").toBool());
    QVERIFY(!gallery->property("sectionItem").value<QQuickItem *>());
    gallery.reset();
    // The loader says which file it missed; that warning is the expected one here.
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.join(u'\n').contains(u"NoSuchSection.qml"), qPrintable(warnings.join(u'\n')));
    m_qml.resizeWindow(QSize(1280, 800));
}

QTEST_MAIN(GalleryTest)
#include "tst_gallery.moc"
