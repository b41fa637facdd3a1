/*
 * Feeds CSV texts to parseCohortCsv and checks its two kinds of ending: a CsvFileError for the
 * file as a whole, or a CsvParseOutcome that sorts the rows into members and problems. The helpers
 * turn both endings into plain text, so that a whole result can be compared at once. A slot ending
 * in _data fills a table, and QTest runs the slot of the same name once per table row. The tests
 * share constants and helpers but no changing state, so their order does not matter. Messages are
 * compared word for word, so new wording in the parser needs the same change here.
 */
#include "csv_import.h"

#include <QTest>

// Lets the optional travel through QVariant, which addColumn and QFETCH use to carry table values.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The column order here must match the cell order in rowWith, or values land under the wrong
// header.
const QString fullHeader = QStringLiteral(
    "name,email,role,bio,job_title,company,experience_years,linkedin_url,province");

// One row under the full nine-column header, cells given in header order.
QString rowWith(const QString &name, const QString &email, const QString &role,
    const QString &bio = {}, const QString &jobTitle = {}, const QString &company = {},
    const QString &experience = {}, const QString &linkedin = {}, const QString &province = {})
{
    // Cells are joined as they are, without quoting, so a comma inside one would shift all later
    // cells. Arguments left out become empty cells, which keeps the row at nine cells.
    return QStringList { name, email, role, bio, jobTitle, company, experience, linkedin, province }
        .join(QLatin1Char(','));
}

// The message of the file error the text raises, or "(no error)".
QString fileErrorOf(const QString &text)
{
    // Only the file error is turned into text. Any other exception leaves this helper and fails
    // the test that called it.
    try {
        parseCohortCsv(text);
    } catch (const CsvFileError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// A member as one comparable line: row, values and the missing ones as "-".
QString describe(const CsvMemberRow &member)
{
    // The brackets keep a present but empty value, "[]", apart from a missing one, "-". They also
    // make blanks at the ends of a value visible.
    const auto opt = [](const std::optional<QString> &value) {
        return value ? QLatin1Char('[') + *value + QLatin1Char(']') : QStringLiteral("-");
    };
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
        .arg(member.row)
        .arg(member.name, member.email, enumName(member.role), opt(member.bio),
            opt(member.jobTitle), opt(member.company),
            member.experienceYears ? QString::number(*member.experienceYears) : QStringLiteral("-"),
            opt(member.linkedinUrl))
        .arg(opt(member.province));
}

// Members come first and problems after them, so the lines are not in file order: a valid row 6
// stands before a problem on row 1. Several errors of one row are joined with a slash in the order
// the parser gave them.
QStringList describeAll(const CsvParseOutcome &outcome)
{
    QStringList lines;
    for (const auto &member : outcome.members)
        lines.append(describe(member));
    for (const auto &problem : outcome.problems)
        lines.append(QStringLiteral("problem %1|%2|%3|%4")
                         .arg(problem.row)
                         .arg(problem.email, dbValue(problem.status),
                             problem.errors.join(QLatin1Char('/'))));
    return lines;
}

// Gives a header and count valid rows, without a line end after the last. The number goes into
// both the name and the email, so that no row fails as a repeated email.
QString manyRows(int count)
{
    QStringList lines { QStringLiteral("name,email,role") };
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Person %1,p%1@example.org,mentee").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// The marker takes the missing column names, joined with a comma and a blank. The rest repeats the
// text of fullHeader, so the two must change together.
const QString headerMessage = QStringLiteral(
    "The header must include %1. Expected: "
    "name,email,role,bio,job_title,company,experience_years,linkedin_url,province.");

} // namespace

// QTest finds the tests through the private slots, so a test has to be declared here to run. A
// _data slot must keep the exact name of its test plus that ending, or the test gets no table.
class CsvImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unreadableFileGivesItsFileError_data();
    void unreadableFileGivesItsFileError();
    void fiveHundredRowsAreAccepted();

    void lineEndsAndByteOrderMarkDoNotChangeTheRows();
    void blankLinesAreNeitherRowsNorNumbered();
    void headerMatchesByTrimmedLowerCaseNameInAnyOrder();

    void fieldsAreSplitByTheQuotingRules_data();
    void fieldsAreSplitByTheQuotingRules();
    void valueSpanningTwoLinesGivesAnUnclosedQuoteRow();

    void rowProblemsAreListedInCheckOrder_data();
    void rowProblemsAreListedInCheckOrder();
    void experienceYearsAcceptsWholeNumbersFromZeroToSixty_data();
    void experienceYearsAcceptsWholeNumbersFromZeroToSixty();
    void validRowKeepsTrimmedValues();

    void repeatedEmailNamesTheFirstRowThatHadIt();
    void problemRowKeepsItsLowerCasedEmail();
    void outcomeIsCleanOnlyWhenEveryRowIsValid();
    void oddTextNeverThrowsAnythingButFileErrors_data();
    void oddTextNeverThrowsAnythingButFileErrors();
};

void CsvImportTest::unreadableFileGivesItsFileError_data()
{
    // Columns have to be added before the first newRow, and each row must stream its values in
    // this order and with these types.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString empty = QStringLiteral("The file is empty.");
    const QString noRows = QStringLiteral("The file has a header but no rows.");
    QTest::newRow("nothing") << "" << empty;
    // Mixes the line ends \n, \r\n and \r with blanks and tabs. Each line trims to nothing, so no
    // header is found and the file counts as empty.
    QTest::newRow("only blank lines") << " \n\t\r\n\r  \n" << empty;
    QTest::newRow("only a byte-order mark") << "\xEF\xBB\xBF" << empty;
    QTest::newRow("unclosed quote in the header")
        << "name,\"email,role\nAnn Lee,ann@example.org,mentee"
        << "The header row has an unclosed quote.";
    // Two faults at once fix the order of the checks: the quote opened before name is not closed
    // on its line, and email and role are absent. The quote is reported.
    QTest::newRow("unclosed quote beats missing columns")
        << "\"name\nAnn"
        << "The header row has an unclosed quote.";
    QTest::newRow("only a name column") << "name\nAnn Lee"
                                        << "The header must include email, role. Expected: "
                                           "name,email,role,bio,job_title,company,experience_years,"
                                           "linkedin_url,province.";
    // Name and Email match in spite of their capitals, so the message lists role alone.
    QTest::newRow("missing role") << "Name,Email,bio\nAnn,ann@example.org,x"
                                  << headerMessage.arg(QStringLiteral("role"));
    // Names that merely resemble the required ones do not count. The message lists the missing
    // columns as name, email, role, although the file has its lookalikes in the reverse order.
    QTest::newRow("all three missing, in fixed order")
        << "role_x,e-mail,full name\nx" << headerMessage.arg(QStringLiteral("name, email, role"));
    QTest::newRow("quoted header names count") << "\"name\",\"email\",\"role\"" << noRows;
    // Replacing the first four characters turns the header's "name" into "nom" and leaves the 501
    // rows alone. Both faults are then present, and the header is the one reported.
    QTest::newRow("missing columns beat too many rows") << manyRows(501).replace(
        0, 4, QStringLiteral("nom")) << headerMessage.arg(QStringLiteral("name"));
    // One row above the limit; fiveHundredRowsAreAccepted holds the other side of it.
    QTest::newRow("501 rows") << manyRows(501)
                              << "The file has more than 500 rows. Split it into smaller files.";
    QTest::newRow("header only") << "name,email,role" << noRows;
    QTest::newRow("header and blank lines") << "name,email,role\n\n   \r\n\t\n" << noRows;
}

void CsvImportTest::unreadableFileGivesItsFileError()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    QCOMPARE(fileErrorOf(text), message);
}

void CsvImportTest::fiveHundredRowsAreAccepted()
{
    QString text = manyRows(500);
    // Puts two blank lines before row 250. If they counted, the file would have 502 rows and be
    // refused as too long.
    text.replace(QStringLiteral("\nPerson 250,"), QStringLiteral("\n\n  \nPerson 250,"));

    const CsvParseOutcome outcome = parseCohortCsv(text);
    QCOMPARE(outcome.dataRows, 500);
    QCOMPARE(outcome.members.size(), 500);
    QVERIFY(outcome.isClean());
    // Index 249 holds row 250 because rows are numbered from 1, with neither the header nor the
    // two blank lines counted.
    QCOMPARE(outcome.members.at(249).row, 250);
    QCOMPARE(outcome.members.at(249).name, QStringLiteral("Person 250"));
    QCOMPARE(outcome.members.last().row, 500);
}

void CsvImportTest::lineEndsAndByteOrderMarkDoNotChangeTheRows()
{
    // The third row has the role admin, which is refused, so the comparisons below cover a problem
    // line as well as two members.
    const QString plain = QStringLiteral(
        "name,email,role,province\nAnn Lee,ann@example.org,mentee,Gauteng\nBo Chen,"
        "bo@example.org,mentor,\nCy Dube,cy@example.org,admin,x\n");
    QString marked = plain;
    marked.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The mark stands directly before "name". Left in place, it would become part of the first
    // header cell and the name column would be missing.
    marked.prepend(QChar(0xFEFF));
    QString mixed = plain;
    // Afterwards one text holds all three line ends: \n after the header and the last row, \r\n
    // after the first row and \r after the second.
    mixed.replace(QStringLiteral("Gauteng\n"), QStringLiteral("Gauteng\r\n"));
    mixed.replace(QStringLiteral("mentor,\n"), QStringLiteral("mentor,\r"));

    const QStringList expected = describeAll(parseCohortCsv(plain));
    // Checks the reference list itself first, so that the later comparisons cannot pass merely
    // because two results are wrong in the same way.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(
        expected.first(), QStringLiteral("1|Ann Lee|ann@example.org|mentee|-|-|-|-|-|[Gauteng]"));
    QCOMPARE(describeAll(parseCohortCsv(marked)), expected);
    QCOMPARE(describeAll(parseCohortCsv(mixed)), expected);
}

void CsvImportTest::blankLinesAreNeitherRowsNorNumbered()
{
    // Blank lines stand before the header, after it, between the rows and at the end. The header
    // is still found, and the faulty row is number 2 although it is further down in the text.
    const CsvParseOutcome outcome = parseCohortCsv(QStringLiteral(
        "\n  \nname,email,role\n\nAnn Lee,ann@example.org,mentee\n\t\n\r\nX,bad,admin\n  \n"));
    QCOMPARE(outcome.dataRows, 2);
    QCOMPARE(outcome.members.size(), 1);
    QCOMPARE(outcome.members.first().row, 1);
    QCOMPARE(outcome.problems.size(), 1);
    QCOMPARE(outcome.problems.first().row, 2);
}

void CsvImportTest::headerMatchesByTrimmedLowerCaseNameInAnyOrder()
{
    // Covers four header rules together: names are trimmed, including the tab, and compared
    // without regard to case, the unknown column Notes is skipped, and of two name columns the
    // first wins, so "Other Name" is dropped.
    const CsvParseOutcome outcome = parseCohortCsv(
        QStringLiteral(" EMAIL ,Notes,  Name\t,ROLE,name,Province\n"
                       "ann@example.org,ignored, Ann Lee ,mentee,Other Name,Limpopo\n"));
    QCOMPARE(describeAll(outcome),
        QStringList { QStringLiteral("1|Ann Lee|ann@example.org|mentee|-|-|-|-|-|[Limpopo]") });
}

void CsvImportTest::fieldsAreSplitByTheQuotingRules_data()
{
    QTest::addColumn<QString>("nameCell");
    QTest::addColumn<QString>("name");

    // In the cell "Lee, ""Ann""" the comma is plain text because the quotes are open. Each doubled
    // quote gives one quote; of the three at the end, two make a pair and the last closes the
    // cell.
    QTest::newRow("comma and doubled quote inside quotes") << "\"Lee, \"\"Ann\"\"\""
                                                           << "Lee, \"Ann\"";
    QTest::newRow("text after the closing quote belongs to the field") << "\"Ann\" Lee"
                                                                       << "Ann Lee";
    // Once a quoted part has closed, the cell cannot open another. The later quote is kept as a
    // character, giving AnnLe"e.
    QTest::newRow("quote after the closing quote is ordinary") << "\"Ann\"Le\"e"
                                                               << "AnnLe\"e";
    // A quote opens a quoted value only as the very first character of the cell. Trimming comes
    // after the split, so the blank goes and both quotes stay in the name.
    QTest::newRow("blank before the quote makes it ordinary") << " \"Ann\""
                                                              << "\"Ann\"";
    QTest::newRow("quote inside an unquoted field") << "An\"n"
                                                    << "An\"n";
    // Quotes do not protect blanks at the ends; the value is trimmed after they are removed.
    QTest::newRow("quoted blanks are trimmed") << "\"  Ann Lee  \""
                                               << "Ann Lee";
}

void CsvImportTest::fieldsAreSplitByTheQuotingRules()
{
    QFETCH(QString, nameCell);
    QFETCH(QString, name);

    const CsvParseOutcome outcome = parseCohortCsv(
        QStringLiteral("name,email,role\n") + nameCell + QStringLiteral(",a@example.org,mentee"));
    QCOMPARE(outcome.problems.size(), 0);
    QCOMPARE(outcome.members.size(), 1);
    QCOMPARE(outcome.members.first().name, name);
    // The right email shows that the name cell ended at its own comma and took in nothing of the
    // next cell.
    QCOMPARE(outcome.members.first().email, QStringLiteral("a@example.org"));
}

void CsvImportTest::valueSpanningTwoLinesGivesAnUnclosedQuoteRow()
{
    // Lines are cut before quotes are read, so the value that spans two lines becomes two rows.
    // Row 1 opens a quote and does not close it. Row 2 starts with Lee, so its quote is an
    // ordinary character and the row is valid. In row 3 the open quote runs over the commas to the
    // line end.
    const CsvParseOutcome outcome
        = parseCohortCsv(QStringLiteral("name,email,role\n\"Ann\nLee\",lee@example.org,mentor\n"
                                        "\"Bo Chen,bo@example.org,mentee  \n"));
    QCOMPARE(outcome.dataRows, 3);
    // Rows with an unclosed quote report an empty email and just the one error; the checks on
    // single values add nothing to it.
    QCOMPARE(describeAll(outcome),
        (QStringList {
            QStringLiteral("2|Lee\"|lee@example.org|mentor|-|-|-|-|-|-"),
            QStringLiteral("problem 1||invalid|A quoted value is never closed. A value "
                           "cannot contain a line break."),
            QStringLiteral("problem 3||invalid|A quoted value is never closed. A value "
                           "cannot contain a line break."),
        }));
}

void CsvImportTest::rowProblemsAreListedInCheckOrder_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("problems");

    // The messages are declared in the order in which the parser checks the values. An expected
    // list must keep that order, as the lists are compared item by item.
    const QString name = QStringLiteral("Name must be 2 to 100 characters.");
    const QString email = QStringLiteral("Enter a valid email address.");
    const QString role = QStringLiteral("Role must be MENTOR or MENTEE.");
    const QString bio = QStringLiteral("Bio must be 1000 characters or fewer.");
    const QString job = QStringLiteral("Job title must be 100 characters or fewer.");
    const QString company = QStringLiteral("Company must be 200 characters or fewer.");
    const QString years = QStringLiteral("Experience must be a whole number from 0 to 60.");
    const QString linkedin
        = QStringLiteral("LinkedIn address must start with http:// or https://.");
    const QString province = QStringLiteral("Province must be 100 characters or fewer.");
    const QString ok = QStringLiteral("a@example.org");
    const auto text = [](int length, QChar c = QLatin1Char('x')) { return QString(length, c); };
    // U+1F600 takes two UTF-16 code units.
    const auto smileys
        = [](int count) { return QString::fromUtf8("\xF0\x9F\x98\x80").repeated(count); };

    QTest::newRow("valid") << rowWith("Ann Lee", ok, "mentee") << QStringList {};
    QTest::newRow("bad name and bad role, name first")
        << rowWith("A", ok, "boss") << QStringList { name, role };
    QTest::newRow("name missing") << rowWith("", ok, "mentee") << QStringList { name };
    QTest::newRow("name of blanks is missing")
        << rowWith("   ", ok, "mentee") << QStringList { name };
    // The cell has three characters but trims to one, which is below the minimum of 2.
    QTest::newRow("name counted after trimming")
        << rowWith(" A ", ok, "mentee") << QStringList { name };
    QTest::newRow("name of 2") << rowWith("Al", ok, "mentee") << QStringList {};
    QTest::newRow("name of 100") << rowWith(text(100), ok, "mentee") << QStringList {};
    QTest::newRow("name of 101") << rowWith(text(101), ok, "mentee") << QStringList { name };
    // One visible character passes because it counts as two units. By the same count 51 of them
    // make 102 and break the limit of 100.
    QTest::newRow("one two-unit character is a name of 2")
        << rowWith(smileys(1), ok, "mentee") << QStringList {};
    QTest::newRow("51 two-unit characters are 102 units")
        << rowWith(smileys(51), ok, "mentee") << QStringList { name };
    QTest::newRow("email missing") << rowWith("Ann Lee", "", "mentee") << QStringList { email };
    QTest::newRow("email without at sign")
        << rowWith("Ann Lee", "ann", "mentee") << QStringList { email };
    QTest::newRow("email with two at signs")
        << rowWith("Ann Lee", "a@b@c", "mentee") << QStringList { email };
    QTest::newRow("email with a blank inside")
        << rowWith("Ann Lee", "a b@c", "mentee") << QStringList { email };
    QTest::newRow("email with a tab inside")
        << rowWith("Ann Lee", "a@b\tc", "mentee") << QStringList { email };
    QTest::newRow("nothing before the at sign")
        << rowWith("Ann Lee", "@c", "mentee") << QStringList { email };
    QTest::newRow("nothing after the at sign")
        << rowWith("Ann Lee", "a@", "mentee") << QStringList { email };
    // The email check is loose on purpose of these rows: one at sign, something on both sides of
    // it and no blank or tab inside are enough.
    QTest::newRow("email needs no full stop")
        << rowWith("Ann Lee", "a@b", "mentee") << QStringList {};
    QTest::newRow("role missing") << rowWith("Ann Lee", ok, "") << QStringList { role };
    // The role is refused here even though it is a word other code may know; an import accepts
    // mentor and mentee, in any case.
    QTest::newRow("role admin") << rowWith("Ann Lee", ok, "admin") << QStringList { role };
    QTest::newRow("role in mixed case") << rowWith("Ann Lee", ok, "MenTor") << QStringList {};
    QTest::newRow("bio of 1000") << rowWith("Ann Lee", ok, "mentee", text(1000)) << QStringList {};
    QTest::newRow("bio of 1001") << rowWith("Ann Lee", ok, "mentee", text(1001))
                                 << QStringList { bio };
    QTest::newRow("job title of 101")
        << rowWith("Ann Lee", ok, "mentee", "", text(101)) << QStringList { job };
    QTest::newRow("company of 201")
        << rowWith("Ann Lee", ok, "mentee", "", "", text(201)) << QStringList { company };
    // The cell is 204 characters long but 200 after trimming, so it just fits. Lengths are
    // measured on the trimmed value.
    QTest::newRow("company of 200 plus blanks")
        << rowWith("Ann Lee", ok, "mentee", "", "", "  " + text(200) + "  ") << QStringList {};
    QTest::newRow("experience 7.5")
        << rowWith("Ann Lee", ok, "mentee", "", "", "", "7.5") << QStringList { years };
    QTest::newRow("linkedin without scheme") << rowWith("Ann Lee", ok, "mentee", "", "", "", "",
        "linkedin.com/in/ann") << QStringList { linkedin };
    QTest::newRow("linkedin ftp") << rowWith("Ann Lee", ok, "mentee", "", "", "", "",
        "ftp://linkedin.com") << QStringList { linkedin };
    QTest::newRow("linkedin scheme in capitals") << rowWith("Ann Lee", ok, "mentee", "", "", "", "",
        "HTTPS://linkedin.com/in/ann") << QStringList {};
    QTest::newRow("linkedin of 500") << rowWith("Ann Lee", ok, "mentee", "", "", "", "",
        "http://" + text(493)) << QStringList {};
    QTest::newRow("linkedin of 501") << rowWith("Ann Lee", ok, "mentee", "", "", "", "",
        "http://" + text(494)) << QStringList { linkedin };
    QTest::newRow("province of 101") << rowWith("Ann Lee", ok, "mentee", "", "", "", "", "",
        text(101)) << QStringList { province };
    // Each of the nine cells breaks its own rule, which shows that the checks do not stop at the
    // first fault and fixes their full order.
    QTest::newRow("every check fails, in order")
        << rowWith("A", "nope", "x", text(1001), text(101), text(201), "61", "www", text(101))
        << QStringList { name, email, role, bio, job, company, years, linkedin, province };
    // A row may have fewer cells than the header. Those it lacks count as empty, which is an error
    // for role but not for the optional columns.
    QTest::newRow("short row lacks the later cells")
        << QStringLiteral("Ann Lee,a@example.org") << QStringList { role };
    QTest::newRow("one cell only") << QStringLiteral("Ann Lee") << QStringList { email, role };
}

void CsvImportTest::rowProblemsAreListedInCheckOrder()
{
    QFETCH(QString, row);
    QFETCH(QStringList, problems);

    const CsvParseOutcome outcome = parseCohortCsv(fullHeader + QLatin1Char('\n') + row);
    QCOMPARE(outcome.dataRows, 1);
    // An empty list means the row must be accepted, so it has to appear as a member and not as a
    // problem. Otherwise the reverse must hold.
    if (problems.isEmpty()) {
        QCOMPARE(outcome.problems.size(), 0);
        QCOMPARE(outcome.members.size(), 1);
        return;
    }
    QCOMPARE(outcome.members.size(), 0);
    QCOMPARE(outcome.problems.size(), 1);
    QCOMPARE(outcome.problems.first().row, 1);
    QCOMPARE(outcome.problems.first().status, CsvRowStatus::invalid);
    QCOMPARE(outcome.problems.first().errors, problems);
}

void CsvImportTest::experienceYearsAcceptsWholeNumbersFromZeroToSixty_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<std::optional<qint64>>("years"); // none: refused

    // An empty optional stands for two results, a refused cell and an empty cell that is accepted
    // without a value. The test tells them apart by whether the cell has text.
    const std::optional<qint64> refused;
    QTest::newRow("empty cell is no value") << "" << refused;
    QTest::newRow("zero") << "0" << std::optional<qint64>(0);
    QTest::newRow("sixty") << "60" << std::optional<qint64>(60);
    QTest::newRow("plus sign") << "+7" << std::optional<qint64>(7);
    QTest::newRow("minus zero") << "-0" << std::optional<qint64>(0);
    QTest::newRow("leading zeros") << "007" << std::optional<qint64>(7);
    // 0x3C is 3 * 16 + 12 = 60, the highest value allowed. 0x3D further down is 61 and is refused.
    QTest::newRow("hexadecimal") << "0x3C" << std::optional<qint64>(60);
    QTest::newRow("signed hexadecimal") << "+0xa" << std::optional<qint64>(10);
    QTest::newRow("blanks around are trimmed") << "  12 " << std::optional<qint64>(12);
    QTest::newRow("sixty-one") << "61" << refused;
    QTest::newRow("minus one") << "-1" << refused;
    QTest::newRow("fraction") << "7.5" << refused;
    QTest::newRow("hexadecimal above sixty") << "0x3D" << refused;
    // The prefix must have a small x, while the hexadecimal digits may be in either case.
    QTest::newRow("capital X is not hexadecimal") << "0X10" << refused;
    QTest::newRow("0x without digits") << "0x" << refused;
    QTest::newRow("sign alone") << "-" << refused;
    QTest::newRow("two signs") << "+-5" << refused;
    QTest::newRow("blank after the sign") << "+ 5" << refused;
    QTest::newRow("exponent") << "1e1" << refused;
    // The number is far beyond 64 bits. It must be refused and not wrap round to a value that
    // happens to lie in range.
    QTest::newRow("far too many digits")
        << "000000000000000000000000000099999999999999999999999999" << refused;
    // Length alone is no reason to refuse: leading zeros add nothing, so the value is still 0.
    QTest::newRow("many zeros") << "-0000000000000000000000000000000000000000"
                                << std::optional<qint64>(0);
    QTest::newRow("non-ASCII digit") << "\xD9\xA3" << refused;
}

void CsvImportTest::experienceYearsAcceptsWholeNumbersFromZeroToSixty()
{
    QFETCH(QString, cell);
    QFETCH(std::optional<qint64>, years);

    const CsvParseOutcome outcome = parseCohortCsv(fullHeader + QLatin1Char('\n')
        + rowWith("Ann Lee", "a@example.org", "mentee", "", "", "", cell));
    // No expected value together with a cell that has text means refused. The empty cell goes on
    // to the checks below, where the row must be a member without a value.
    if (!years && !cell.isEmpty()) {
        QCOMPARE(outcome.members.size(), 0);
        QCOMPARE(outcome.problems.size(), 1);
        QCOMPARE(outcome.problems.first().errors,
            QStringList { QStringLiteral("Experience must be a whole number from 0 to 60.") });
        return;
    }
    QCOMPARE(outcome.problems.size(), 0);
    QCOMPARE(outcome.members.size(), 1);
    QCOMPARE(outcome.members.first().experienceYears, years);
}

void CsvImportTest::validRowKeepsTrimmedValues()
{
    // The company cell holds just blanks and so becomes a missing value, not an empty one. The
    // email is put in lower case, 0x0a is read as 10, and the second row stops after three of the
    // nine cells.
    const CsvParseOutcome outcome = parseCohortCsv(fullHeader + QLatin1Char('\n')
        + rowWith(" Ann Lee ", " Ann.Lee@Example.ORG ", " mentor ", " Likes maps. ", "Engineer",
            "  ", "0x0a", "https://www.linkedin.com/in/ann", "Free State")
        + QStringLiteral("\nBo Chen,bo@example.org,MENTEE"));
    QCOMPARE(describeAll(outcome),
        (QStringList {
            QStringLiteral("1|Ann Lee|ann.lee@example.org|mentor|[Likes maps.]|[Engineer]|-|"
                           "10|[https://www.linkedin.com/in/ann]|[Free State]"),
            QStringLiteral("2|Bo Chen|bo@example.org|mentee|-|-|-|-|-|-"),
        }));
}

void CsvImportTest::repeatedEmailNamesTheFirstRowThatHadIt()
{
    // Emails are compared in lower case, and the first row to have one is remembered even if that
    // row fails. Row 3 therefore names row 1, not row 2. The two equal texts that are no valid
    // emails get the email error and are not reported as repeats.
    const CsvParseOutcome outcome = parseCohortCsv(
        QStringLiteral("name,email,role\n"
                       "A,Ann@Example.org,mentee\n" // fails on its name, still remembered
                       "Ann Lee,ann@example.ORG,mentee\n"
                       "\n"
                       "Ann Two,ANN@EXAMPLE.ORG,nobody\n"
                       "Bad One,not an email,mentee\n"
                       "Bad Two,not an email,mentee\n"
                       "Bo Chen,bo@example.org,mentor\n"));
    // In row 3 the repeat comes before the role error, since it is found in the email's place in
    // the check order. The blank line above that row takes no number.
    QCOMPARE(describeAll(outcome),
        (QStringList {
            QStringLiteral("6|Bo Chen|bo@example.org|mentor|-|-|-|-|-|-"),
            QStringLiteral("problem 1|ann@example.org|invalid|Name must be 2 to 100 "
                           "characters."),
            QStringLiteral("problem 2|ann@example.org|invalid|This email is also on row 1."),
            QStringLiteral("problem 3|ann@example.org|invalid|This email is also on row "
                           "1./Role must be MENTOR or MENTEE."),
            QStringLiteral("problem 4|not an email|invalid|Enter a valid email address."),
            QStringLiteral("problem 5|not an email|invalid|Enter a valid email address."),
        }));
}

void CsvImportTest::problemRowKeepsItsLowerCasedEmail()
{
    // An email that fails its check is still kept in the problem, in lower case, so that the row
    // can be recognised. An empty cell gives an empty text.
    const CsvParseOutcome outcome
        = parseCohortCsv(QStringLiteral("name,email,role\nAnn Lee,ANN AT HOME,mentee\nBo,,mentor"));
    QCOMPARE(outcome.problems.size(), 2);
    QCOMPARE(outcome.problems.at(0).email, QStringLiteral("ann at home"));
    QCOMPARE(outcome.problems.at(1).email, QString());
}

void CsvImportTest::outcomeIsCleanOnlyWhenEveryRowIsValid()
{
    const CsvParseOutcome clean
        = parseCohortCsv(QStringLiteral("name,email,role\nAnn Lee,a@example.org,mentee"));
    QVERIFY(clean.isClean());

    // The second row ends with an empty role. One such row is enough to make the outcome not
    // clean, yet the valid row is still delivered as a member.
    const CsvParseOutcome mixed = parseCohortCsv(
        QStringLiteral("name,email,role\nAnn Lee,a@example.org,mentee\nBo Chen,b@example.org,"));
    QVERIFY(!mixed.isClean());
    QCOMPARE(mixed.dataRows, 2);
    QCOMPARE(mixed.members.size(), 1);
    QCOMPARE(mixed.problems.size(), 1);
}

void CsvImportTest::oddTextNeverThrowsAnythingButFileErrors_data()
{
    QTest::addColumn<QString>("text");

    // Written as UTF-16 because halves of a surrogate pair standing alone cannot be expressed in
    // valid UTF-8. The last line also has an unclosed quote.
    QTest::newRow("lone surrogates")
        << QStringView(u"name,email,role\n\xD800,\xDC00@\xD800,mentee\n\"\xDFFF").toString();
    // The length is given because a view made from the literal alone would end at the first NUL.
    // It is 16 units for the header with its line end plus 15 for the row.
    QTest::newRow("NUL characters")
        << QStringView(u"name,email,role\n\0\0,a\0@b,\0mentee", 31).toString();
    QTest::newRow("only quotes and commas")
        << "name,email,role\n\"\"\"\",,,\"\",\"\"\"\n,,,,,,,,,,,";
    // The first of the 1048576 quotes opens the cell, 524287 pairs follow and the last one closes
    // it. The name is then 524287 quotes long, so the row is a problem and not a file error.
    QTest::newRow("long line") << "name,email,role\n" + QString(1 << 20, QLatin1Char('"'));
    QTest::newRow("many columns") << "name,email,role\n" + QString(1 << 16, QLatin1Char(','));
}

void CsvImportTest::oddTextNeverThrowsAnythingButFileErrors()
{
    QFETCH(QString, text);

    try {
        const CsvParseOutcome outcome = parseCohortCsv(text);
        // Holds for any text that parses: each data row ends up as a member or a problem, so the
        // two sizes add up to the row count.
        QCOMPARE(outcome.members.size() + outcome.problems.size(), outcome.dataRows);
    } catch (const CsvFileError &) {
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the code moc makes for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(CsvImportTest)
#include "tst_csv_import.moc"
