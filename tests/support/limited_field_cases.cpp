#include "support/limited_field_cases.h"

#include "support/qml_harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

QString units(int count, char16_t unit)
{
    return QString(count, QChar(unit));
}

const QString kEmoji = QStringLiteral("\U0001F600"); // two UTF-16 units

} // namespace

void addLimitedFieldRows(int limit)
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptCaret");

    const int n = limit;
    QTest::newRow("a paste one past the limit keeps the limit")
        << QString() << 0 << units(n + 1, u'a') << true << units(n, u'a') << n;
    QTest::newRow("a paste of exactly the limit is kept whole")
        << QString() << 0 << units(n, u'a') << true << units(n, u'a') << n;
    QTest::newRow("an emoji across the limit is left out, not split")
        << QString() << 0 << units(n - 1, u'a') + kEmoji << true << units(n - 1, u'a') << n - 1;
    QTest::newRow("an emoji that ends at the limit is kept")
        << QString() << 0 << units(n - 2, u'a') + kEmoji + u'b' << true
        << units(n - 2, u'a') + kEmoji << n;
    // The text after the caret was the user's before the paste: the paste gives way.
    QTest::newRow("a paste in the middle keeps the text after it")
        << QStringLiteral("Hello world") << 6 << units(n, u'b') << true
        << QStringLiteral("Hello ") + units(n - 11, u'b') + QStringLiteral("world") << n - 5;
    QTest::newRow("a paste of letters the text repeats is cut where it went in")
        << QStringLiteral("ab") + units(n - 3, u'c') << 1 << QStringLiteral("ba") << true
        << QStringLiteral("abb") + units(n - 3, u'c') << 2;
    QTest::newRow("a paste into a full field is refused")
        << units(n, u'a') << n << QStringLiteral("more") << true << units(n, u'a') << n;
    QTest::newRow("typing stops at the limit")
        << units(n - 2, u'a') << n - 2 << QStringLiteral("bcd") << false
        << units(n - 2, u'a') + QStringLiteral("bc") << n;
    QTest::newRow("a letter typed at the start of a full field is refused")
        << units(n, u'a') << 0 << QStringLiteral("x") << false << units(n, u'a') << 0;
}

void checkLimitedFieldRow(QmlHarness &qml, QQuickItem *field)
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    QFETCH(int, keptCaret);
    QVERIFY(field);

    field->setProperty("text", before);
    QCOMPARE(field->property("text").toString(), before);
    field->forceActiveFocus(Qt::MouseFocusReason);
    field->setProperty("cursorPosition", caret);
    if (pasted) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(&qml.window(), Qt::Key_V, Qt::ControlModifier);
        qml.settle();
    } else {
        qml.typeText(input);
    }
    QCOMPARE(field->property("text").toString().size(), kept.size());
    QCOMPARE(field->property("text").toString(), kept);
    QCOMPARE(field->property("cursorPosition").toInt(), keptCaret);
}
