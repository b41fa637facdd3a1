// What a field stores of a text: which characters are left out and which stay, in one-line
// and multi-line fields.
#include "stored_text.h"

#include <QTest>

// Runs storedText over a table of texts for one-line and multi-line fields and compares each
// result with the text that should be kept. The table has rows for what goes (control characters
// and the bidirectional embeddings, overrides and isolates) and rows for what looks similar but
// has to stay. Tab and line breaks are the one group whose fate depends on the kind of field.
// TextLines is declared as a metatype because it serves as a column of the table.
Q_DECLARE_METATYPE(TextLines)

class StoredTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void leavesOutControlAndBidirectionalCharacters_data();
    void leavesOutControlAndBidirectionalCharacters();
};

void StoredTextTest::leavesOutControlAndBidirectionalCharacters_data()
{
    QTest::addColumn<TextLines>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    constexpr TextLines one = TextLines::single;
    constexpr TextLines many = TextLines::multiple;
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    // Three emoji held together by zero-width joiners (U+200D). Leaving the joiners out would make
    // them fall apart into three pictures.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");

    QTest::newRow("plain text") << many << QStringLiteral("Hello") << QStringLiteral("Hello");
    QTest::newRow("empty") << one << QString() << QString();
    // The zero character does not end this text: QStringLiteral takes its length from the literal,
    // so the e after it is part of the input.
    QTest::newRow("pasted C0 controls")
        << many << QStringLiteral("a\u0001b\u0007c\u001Bd\u0000e") << QStringLiteral("abcde");
    QTest::newRow("delete") << one << QStringLiteral("a\u007Fb") << QStringLiteral("ab");
    QTest::newRow("C1 controls") << many << QStringLiteral("a\u0080b\u0085c\u009F")
                                 << QStringLiteral("abc");
    // QString counts a null and an empty string as equal, so either result passes.
    QTest::newRow("nothing but controls") << many << QStringLiteral("\u0001\u0002") << QString();
    QTest::newRow("embeddings, pop and overrides")
        << many << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee") << QStringLiteral("abcde");
    QTest::newRow("isolates") << one << QStringLiteral("\u2066a\u2067b\u2068c\u2069")
                              << QStringLiteral("abc");
    QTest::newRow("override before the end of a message")
        << many << QStringLiteral("See you \u202Eat ten") << QStringLiteral("See you at ten");
    QTest::newRow("tab and line breaks kept in several lines")
        << many << QStringLiteral("a\tb\nc\r\nd") << QStringLiteral("a\tb\nc\r\nd");
    // Nothing is put in place of a removed break, so the letters close up without a space.
    QTest::newRow("tab and line breaks left out of one line")
        << one << QStringLiteral("a\tb\nc\r\nd") << QStringLiteral("abcd");
    QTest::newRow("right-to-left scripts kept")
        << one << arabic + QLatin1Char(' ') + hebrew << arabic + QLatin1Char(' ') + hebrew;
    QTest::newRow("emoji with joiners kept") << many << family << family;
    QTest::newRow("flag and skin tone kept")
        << one << QStringLiteral("\U0001F1FF\U0001F1E6 \U0001F44D\U0001F3FD")
        << QStringLiteral("\U0001F1FF\U0001F1E6 \U0001F44D\U0001F3FD");
    // U+200E and U+200F mark a direction at one spot and open no run that would need closing,
    // unlike the embeddings and overrides.
    QTest::newRow("non-joiner, marks and soft hyphen kept")
        << many << QStringLiteral("a\u200Cb\u200Ec\u200Fd\u00ADe")
        << QStringLiteral("a\u200Cb\u200Ec\u200Fd\u00ADe");
    // U+2028 is a separator and not a control character, so it stays even in a one-line field.
    QTest::newRow("no-break space and line separator kept")
        << one << QStringLiteral("a\u00A0b\u2028c") << QStringLiteral("a\u00A0b\u2028c");
    // These emoji take two UTF-16 units each, and removing the control between them must leave
    // both pairs whole.
    QTest::newRow("a control between two emoji")
        << many << QStringLiteral("\U0001F600\u0007\U0001F600")
        << QStringLiteral("\U0001F600\U0001F600");
}

void StoredTextTest::leavesOutControlAndBidirectionalCharacters()
{
    QFETCH(TextLines, lines);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(storedText(text, lines), stored);
    // What is stored is stored again unchanged.
    QCOMPARE(storedText(stored, lines), stored);
}

QTEST_GUILESS_MAIN(StoredTextTest)
#include "tst_stored_text.moc"
