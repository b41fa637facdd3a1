/*
 * Checks that a text field keeps to its length limit, in the two halves of a data-driven Qt test.
 * addLimitedFieldRows belongs in the data function and lays down the columns; checkLimitedFieldRow
 * belongs in the test function, fetches those columns by name, feeds the input to the field and
 * compares text and caret. When several fields are named, the rows are repeated for each under an
 * extra "field" column, which the calling test has to fetch itself to find the item.
 */
#include "support/limited_field_cases.h"

#include "support/qml_harness.h"
#include "support/settled_target.h"
#include "support/text_length_peak.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

QString units(int count, char16_t unit)
{
    return QString(count, QChar(unit));
}

const QString kEmoji = QStringLiteral("\U0001F600"); // two UTF-16 units
// Far past any field's limit, and without a blank: the longest line to lay out.
constexpr int kLongPaste = 100'000;

// Drags `text` from outside the window onto the field where its caret is, and drops it.
void drop(QmlHarness &qml, QQuickItem *field, const QString &text)
{
    // A field that does not settle only causes a warning; the drop goes ahead, and the row's own
    // comparisons decide.
    if (const QString fault = SettledTarget::waitFor(field); !fault.isEmpty())
        qWarning("drop: %s", qPrintable(fault));
    QRectF caret;
    // The caret's rectangle is in the field's coordinates, while the events go to the window, so
    // its centre is mapped to the scene. Aiming at the caret makes the drop land where the row's
    // expected text assumes.
    QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, caret),
        Q_ARG(int, field->property("cursorPosition").toInt()));
    const QPointF at = field->mapToScene(caret.center());
    QMimeData data;
    data.setText(text);
    // Enter, move and drop follow each other as in a real drag. sendEvent returns only after
    // delivery, so the events and the data they share can live on the stack.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&qml.window(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&qml.window(), &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&qml.window(), &dropped);
}

} // namespace

// The limit counts UTF-16 units and must be at least 11, the length of "Hello world", which some
// rows start from.
void addLimitedFieldRows(int limit, LimitedInput input, const QStringList &fields)
{
    struct Row
    {
        QString name;
        QString before;
        int caret;
        QString input;
        QString by;
        QString kept;
        int keptCaret;
    };
    const int n = limit;
    const QString pasted = QStringLiteral("pasted");
    const QString dropped = QStringLiteral("dropped");
    const QString typed = QStringLiteral("typed");
    // With a limit of 20, the paste into "Hello world" at 6 has room for 9 letters: 6 + 9 + 5 =
    // 20, and the caret ends at 15, which is n - 5. An emoji after n - 1 letters would reach n +
    // 1, so both its units go. In the row of repeated letters there is room for one more: cutting
    // "ba" at caret 1 gives "abb", whereas guessing the place by comparing texts could also give
    // "aab" or "aba".
    QList<Row> rows {
        { QStringLiteral("a paste one past the limit keeps the limit"), QString(), 0,
            units(n + 1, u'a'), pasted, units(n, u'a'), n },
        { QStringLiteral("a paste of exactly the limit is kept whole"), QString(), 0,
            units(n, u'a'), pasted, units(n, u'a'), n },
        { QStringLiteral("an emoji across the limit is left out, not split"), QString(), 0,
            units(n - 1, u'a') + kEmoji, pasted, units(n - 1, u'a'), n - 1 },
        { QStringLiteral("an emoji that ends at the limit is kept"), QString(), 0,
            units(n - 2, u'a') + kEmoji + u'b', pasted, units(n - 2, u'a') + kEmoji, n },
        // The text after the caret was the user's before the paste: the paste gives way.
        { QStringLiteral("a paste in the middle keeps the text after it"),
            QStringLiteral("Hello world"), 6, units(n, u'b'), pasted,
            QStringLiteral("Hello ") + units(n - 11, u'b') + QStringLiteral("world"), n - 5 },
        { QStringLiteral("a paste of letters the text repeats is cut where it went in"),
            QStringLiteral("ab") + units(n - 3, u'c'), 1, QStringLiteral("ba"), pasted,
            QStringLiteral("abb") + units(n - 3, u'c'), 2 },
        { QStringLiteral("a paste into a full field is refused"), units(n, u'a'), n,
            QStringLiteral("more"), pasted, units(n, u'a'), n },
        // A long line is cut before the field lays it out.
        { QStringLiteral("a paste of 100,000 characters without a blank keeps the limit"),
            QStringLiteral("Hello "), 6, units(kLongPaste, u'l'), pasted,
            QStringLiteral("Hello ") + units(n - 6, u'l'), n },
        { QStringLiteral("a drop of 100,000 characters without a blank keeps the limit"),
            QStringLiteral("Hello "), 6, units(kLongPaste, u'l'), dropped,
            QStringLiteral("Hello ") + units(n - 6, u'l'), n },
        { QStringLiteral("a drop in the middle keeps the text after it"),
            QStringLiteral("Hello world"), 6, units(n, u'b'), dropped,
            QStringLiteral("Hello ") + units(n - 11, u'b') + QStringLiteral("world"), n - 5 },
    };
    // What the field does not store is left out before the paste is measured.
    rows.append({ QStringLiteral("a paste with control characters is counted without them"),
        QString(), 0, u'\u0001' + units(n, u'a') + QStringLiteral("\u202E\u0007"), pasted,
        units(n, u'a'), n });
    if (n >= 16) {
        // Ten units in all: two emoji of two each, the joiner between them, a blank and four
        // Hebrew letters. It therefore fits whole, and the caret ends at 10.
        const QString kept = QStringLiteral("\U0001F469\u200D\U0001F4BB \u05E9\u05DC\u05D5\u05DD");
        rows.append({ QStringLiteral("a paste keeps emoji, joiners and right-to-left text"),
            QString(), 0, kept, pasted, kept, int(kept.size()) });
    }
    if (input == LimitedInput::typedAndPasted) {
        rows.append({ QStringLiteral("a typed right-to-left override is left out"),
            QStringLiteral("ab"), 2, QStringLiteral("\u202Ec"), typed, QStringLiteral("abc"), 3 });
        // Two units are free, so "b" and "c" go in and "d" is refused.
        rows.append({ QStringLiteral("typing stops at the limit"), units(n - 2, u'a'), n - 2,
            QStringLiteral("bcd"), typed, units(n - 2, u'a') + QStringLiteral("bc"), n });
        rows.append({ QStringLiteral("a letter typed at the start of a full field is refused"),
            units(n, u'a'), 0, QStringLiteral("x"), typed, units(n, u'a'), 0 });
    }

    // Values are streamed into a row in the order of the columns, so "field" comes first both here
    // and below.
    if (!fields.isEmpty()) QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptCaret");
    QTest::addColumn<int>("limit");
    // Without named fields the loop runs once with an empty name, which stands for no column and
    // no prefix. With them the prefix keeps the row names distinct.
    for (const QString &field : fields.isEmpty() ? QStringList { QString() } : fields) {
        for (const Row &row : std::as_const(rows)) {
            QTestData &data = field.isEmpty()
                ? QTest::newRow(qPrintable(row.name))
                : QTest::addRow("%s: %s", qPrintable(field), qPrintable(row.name));
            if (!field.isEmpty()) data << field;
            data << row.before << row.caret << row.input << row.by << row.kept << row.keptCaret
                 << limit;
        }
    }
}

// A failed check returns from this function only, and the calling test carries on after it.
// `shown` turns the final length into a text that must then be found on screen, such as a counter;
// an empty function skips that check.
void checkLimitedFieldRow(
    QmlHarness &qml, QQuickItem *field, const std::function<QString(qsizetype length)> &shown)
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, input);
    QFETCH(QString, by);
    QFETCH(QString, kept);
    QFETCH(int, keptCaret);
    QFETCH(int, limit);
    QVERIFY(field);

    field->setProperty("text", before);
    // Makes sure the field took the starting text unchanged, since the expected result is built on
    // it.
    QCOMPARE(field->property("text").toString(), before);
    field->forceActiveFocus(Qt::MouseFocusReason);
    // Set after the focus, so that the caret stands where the row wants it whatever focusing did
    // to it.
    field->setProperty("cursorPosition", caret);
    qml.settle();
    // Created once the starting text is in and before the input, so it watches the input alone.
    const TextLengthPeak peak(field);
    if (by == QStringLiteral("pasted")) {
        QGuiApplication::clipboard()->setText(input);
        qml.pressKey(Qt::Key_V, Qt::ControlModifier);
    } else if (by == QStringLiteral("dropped")) {
        drop(qml, field, input);
    } else {
        qml.typeText(input);
    }
    qml.settle();
    // The sizes are compared first, so that a long text that was not cut fails with two numbers.
    QCOMPARE(field->property("text").toString().size(), kept.size());
    QCOMPARE(field->property("text").toString(), kept);
    QCOMPARE(field->property("cursorPosition").toInt(), keptCaret);
    // What is pasted or dropped is cut before it reaches the field: the field never holds more.
    if (by != QStringLiteral("typed"))
        QCOMPARE_LE(peak.peak(), std::max<int>(limit, before.size()));
    if (shown) QVERIFY2(qml.findByText(shown(kept.size())), qPrintable(shown(kept.size())));
}
