/*
 * Runs the form validators over tables of example texts and checks the exact message that comes
 * back. A slot ending in _data fills the table, and Qt Test then calls the slot of the same name
 * without that ending once per row. Most slots compare the result through CHECK_RULE, where a null
 * expected message stands for an accepted text. The last slot has no table: it calls the same
 * kinds of rule through a FormValidators object, which takes QVariant values and answers with
 * plain text. The messages are compared word for word, so rewording one in the validators means
 * changing it here too.
 */
#include "format/form_validators.h"
#include "format/validators.h"

#include <QTest>

namespace {

// Texts with lengths counted in UTF-16 code units.
QString letters(int count)
{
    // The letter takes one code unit, so the text's size is exactly count and the rows can sit
    // right on a limit or one past it.
    return QString(count, QLatin1Char('a'));
}

// It must stay null and not merely empty: CHECK_RULE asks isNull() to decide whether a message is
// due, and "" would count as one.
const QString kOk; // a null expected message: the text is accepted

} // namespace

// Qt Test pairs a test with its table by name, so a slot and its _data partner must be renamed
// together; otherwise QFETCH finds no column to read.
class ValidatorsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void email_data();
    void email();
    void name_data();
    void name();
    void passwordsAreJudgedAsTyped_data();
    void passwordsAreJudgedAsTyped();
    void bio_data();
    void bio();
    void linkedinAcceptsOnlyTheLinkedinDomain_data();
    void linkedinAcceptsOnlyTheLinkedinDomain();
    void normaliseLinkedinStoresAWebAddress_data();
    void normaliseLinkedinStoresAWebAddress();
    void years_data();
    void years();
    void requiredNamesTheField_data();
    void requiredNamesTheField();
    void requestNote_data();
    void requestNote();
    void rejectionReason_data();
    void rejectionReason();
    void domainName_data();
    void domainName();
    void orgName_data();
    void orgName();
    void orgSlug_data();
    void orgSlug();
    void optionalMax_data();
    void optionalMax();
    void qmlRulesAnswerEmptyTextWhenValid();
};

// Needs a table with QString columns named exactly "text" and "expected". Two comparisons are made
// because QString treats null and empty as equal: the first alone could not tell an accepted text
// from one refused with an empty message. It is a macro so that a failed QCOMPARE returns from the
// test slot itself. It declares local variables, so it can be used once per scope, and the caller
// supplies the last semicolon.
#define CHECK_RULE(rule)                                                                           \
    QFETCH(QString, text);                                                                         \
    QFETCH(QString, expected);                                                                     \
    QCOMPARE(Validators::rule(text).value_or(QString()), expected);                                \
    QCOMPARE(Validators::rule(text).has_value(), !expected.isNull())

void ValidatorsTest::email_data()
{
    // Values are streamed into a row in the order of these calls and must match the column types.
    // Qt Test stores a plain string literal as a QString, which is why unwrapped literals fit
    // here.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString invalid
        = QStringLiteral("Enter a valid email address, like name@students.velmar.ac.za.");
    QTest::newRow("nothing") << QString() << "Enter your email address.";
    // Blanks get the same message as no text at all, so the text is trimmed before the check for
    // emptiness.
    QTest::newRow("blanks") << "   "
                            << "Enter your email address.";
    QTest::newRow("plain") << "jane@example.org" << kOk;
    QTest::newRow("blanks at the ends ignored") << "  jane@example.org\t" << kOk;
    QTest::newRow("sub-domains") << "jane.doe@students.velmar.ac.za" << kOk;
    QTest::newRow("domain without a full stop") << "jane@example" << invalid;
    QTest::newRow("one character after the last full stop") << "jane@example.o" << invalid;
    // Accepted because "org.z", five characters, follows the first full stop of the domain. In
    // "example.o" above, the sole stop has one character after it, so no stop there qualifies.
    QTest::newRow("a later stop with one character") << "jane@example.org.z" << kOk;
    QTest::newRow("no local part") << "@example.org" << invalid;
    QTest::newRow("two at signs") << "jane@doe@example.org" << invalid;
    QTest::newRow("blank inside") << "jane doe@example.org" << invalid;
    // U+00A0 must count as a blank like the ordinary space in the row above; a check for the ASCII
    // space alone would let it through.
    QTest::newRow("no-break space inside")
        << QStringLiteral("jane\u00A0doe@example.org") << invalid;
    QTest::newRow("no domain") << "jane@" << invalid;
    QTest::newRow("no at sign") << "jane.example.org" << invalid;
}

void ValidatorsTest::email()
{
    CHECK_RULE(email);
}

void ValidatorsTest::name_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Enter your full name.";
    QTest::newRow("blanks") << "   "
                            << "Enter your full name.";
    // Three code units as typed but one after trimming: the length is measured on the trimmed
    // text, and a single letter gets a different message from an empty field.
    QTest::newRow("two blanks and a letter") << "  J"
                                             << "That name looks too short.";
    QTest::newRow("two letters") << "Jo" << kOk;
    QTest::newRow("100 characters") << letters(100) << kOk;
    // 102 code units as typed, 100 once trimmed, so the blanks do not use up the limit.
    QTest::newRow("100 characters inside blanks") << " " + letters(100) + " " << kOk;
    QTest::newRow("101 characters") << letters(101) << "Keep your name under 100 characters.";
    // An emoji is two UTF-16 code units.
    QTest::newRow("one emoji is two units") << QStringLiteral("\U0001F600") << kOk;
    // 99 + 2 = 101 code units, one over the limit, although a reader sees 100 characters.
    QTest::newRow("99 letters and an emoji")
        << letters(99) + QStringLiteral("\U0001F600") << "Keep your name under 100 characters.";
}

void ValidatorsTest::name()
{
    CHECK_RULE(name);
}

void ValidatorsTest::passwordsAreJudgedAsTyped_data()
{
    // One text goes through both password rules, so each row carries two expected messages, in the
    // order new password, then sign-in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("signInPassword");
    QTest::newRow("nothing") << QString() << "Choose a password."
                             << "Enter your password.";
    QTest::newRow("empty") << ""
                           << "Choose a password."
                           << "Enter your password.";
    // The minimum of 8 applies when a password is chosen. Signing in asks for no more than a
    // non-empty text.
    QTest::newRow("one character") << "a"
                                   << "Use at least 8 characters." << kOk;
    QTest::newRow("seven characters") << "abcdefg"
                                      << "Use at least 8 characters." << kOk;
    QTest::newRow("eight characters") << "abcdefgh" << kOk << kOk;
    // Trimming would leave nothing here and give "Choose a password." instead. Blanks are part of
    // a password, so both rules must see the text as typed.
    QTest::newRow("eight blanks are not trimmed") << "        " << kOk << kOk;
    QTest::newRow("one blank") << " "
                               << "Use at least 8 characters." << kOk;
}

void ValidatorsTest::passwordsAreJudgedAsTyped()
{
    QFETCH(QString, text);
    // QTEST fetches the named column and compares it with the first argument. Only the text is
    // compared here, so null and empty count as the same answer.
    QTEST(Validators::newPassword(text).value_or(QString()), "newPassword");
    QTEST(Validators::signInPassword(text).value_or(QString()), "signInPassword");
}

void ValidatorsTest::bio_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Add a short bio so others know who you are.";
    // Line breaks are trimmed like spaces, so a multi-line field holding nothing else still counts
    // as empty.
    QTest::newRow("blank lines") << "\n \n"
                                 << "Add a short bio so others know who you are.";
    QTest::newRow("one character") << "x" << kOk;
    QTest::newRow("1000 characters") << letters(1000) << kOk;
    QTest::newRow("1001 characters")
        << letters(1001) << "Keep your bio to 1000 characters or fewer.";
}

void ValidatorsTest::bio()
{
    CHECK_RULE(bio);
}

void ValidatorsTest::linkedinAcceptsOnlyTheLinkedinDomain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString refused
        = QStringLiteral("Enter a LinkedIn profile link, like linkedin.com/in/your-name.");
    // The field may be left blank: no text and blanks alone both pass, unlike in the email and
    // name tables.
    QTest::newRow("empty is optional") << "" << kOk;
    QTest::newRow("blanks are optional") << "   " << kOk;
    QTest::newRow("full address") << "https://www.linkedin.com/in/jane" << kOk;
    QTest::newRow("plain http") << "http://linkedin.com/in/jane" << kOk;
    QTest::newRow("without a scheme") << "linkedin.com/in/jane" << kOk;
    QTest::newRow("sub-domain without a scheme") << "za.linkedin.com/in/jane" << kOk;
    QTest::newRow("host in capitals") << "https://WWW.LinkedIn.COM/in/jane" << kOk;
    QTest::newRow("blanks at the ends") << "  linkedin.com/in/jane  " << kOk;
    QTest::newRow("other site") << "https://example.org/in/jane" << refused;
    // From here the domain appears somewhere other than as the host, or as part of a longer one. A
    // search for "linkedin.com" anywhere in the text would accept these rows.
    QTest::newRow("domain only in the path") << "https://example.org/linkedin.com" << refused;
    QTest::newRow("longer host containing the domain")
        << "https://linkedin.com.example.net/in/jane" << refused;
    // A host that merely ends in the domain's letters is refused, while za.linkedin.com passes:
    // what comes before the domain must end in a full stop.
    QTest::newRow("name ending in the domain") << "https://notlinkedin.com/in/jane" << refused;
    // Everything before the @ is user information, so the host of this address is example.net.
    QTest::newRow("user part naming the domain")
        << "https://linkedin.com@example.net/in/jane" << refused;
    // A port has to be a number, so this text is no valid URL even though the part before the
    // colon looks right.
    QTest::newRow("does not parse") << "https://linkedin.com:port/in/jane" << refused;
    QTest::newRow("capital scheme is not http") << "HTTPS://linkedin.com/in/jane" << refused;
}

void ValidatorsTest::linkedinAcceptsOnlyTheLinkedinDomain()
{
    CHECK_RULE(linkedin);
}

void ValidatorsTest::normaliseLinkedinStoresAWebAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // null: no link
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("blanks") << "  " << QString();
    QTest::newRow("without a scheme") << " linkedin.com/in/jane "
                                      << "https://linkedin.com/in/jane";
    QTest::newRow("with https") << "https://linkedin.com/in/jane"
                                << "https://linkedin.com/in/jane";
    // An http address is kept as given and is not turned into https.
    QTest::newRow("with http") << "http://linkedin.com/in/jane"
                               << "http://linkedin.com/in/jane";
}

void ValidatorsTest::normaliseLinkedinStoresAWebAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<QString> stored = normaliseLinkedin(text);
    // Presence is checked apart from the text, because value_or gives the same empty text for no
    // link and for a stored empty one.
    QCOMPARE(stored.has_value(), !expected.isNull());
    QCOMPARE(stored.value_or(QString()), expected);
}

void ValidatorsTest::years_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The two messages split the failures: this one is for text that does not read as an integer,
    // the next for an integer outside 0 to 60, both ends included.
    const QString notWhole = QStringLiteral("Use a whole number, like 5.");
    const QString outOfRange = QStringLiteral("Enter a number between 0 and 60.");
    QTest::newRow("empty") << ""
                           << "Enter your years of experience.";
    QTest::newRow("blanks") << "  "
                            << "Enter your years of experience.";
    QTest::newRow("zero") << "0" << kOk;
    QTest::newRow("sixty") << "60" << kOk;
    QTest::newRow("blanks at the ends") << " 12 " << kOk;
    QTest::newRow("plus sign") << "+5" << kOk;
    QTest::newRow("minus zero") << "-0" << kOk;
    QTest::newRow("leading zeros") << "007" << kOk;
    // Hexadecimal is read by value: 0x1e is 30, 0X3C is 60 and still allowed, and 0x3d further
    // down is 61 and out of range.
    QTest::newRow("hexadecimal") << "0x1e" << kOk;
    QTest::newRow("hexadecimal capital X") << "0X3C" << kOk;
    QTest::newRow("sixty-one") << "61" << outOfRange;
    QTest::newRow("minus one") << "-1" << outOfRange;
    QTest::newRow("hexadecimal over 60") << "0x3d" << outOfRange;
    // The text is a whole number, so it must get the range message. A conversion that merely
    // reports failure on overflow would lead to the wrong one.
    QTest::newRow("too large for 64 bits") << "99999999999999999999999" << outOfRange;
    QTest::newRow("fraction") << "5.5" << notWhole;
    QTest::newRow("letters") << "five" << notWhole;
    QTest::newRow("blank inside") << "1 0" << notWhole;
    QTest::newRow("unit") << "5y" << notWhole;
    // A prefix or a sign needs at least one digit after it.
    QTest::newRow("hex prefix alone") << "0x" << notWhole;
    QTest::newRow("sign alone") << "-" << notWhole;
    // U+0665 is the Arabic-Indic digit five. Unicode classes it as a digit, but the rule takes
    // ASCII digits.
    QTest::newRow("other digits") << QStringLiteral("\u0665") << notWhole;
}

void ValidatorsTest::years()
{
    CHECK_RULE(years);
}

void ValidatorsTest::requiredNamesTheField_data()
{
    QTest::addColumn<QString>("text");
    // The label is the field's name as shown to the user, and the message starts with it:
    // "Company" gives "Company is required."
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QString() << "Job title"
                             << "Job title is required.";
    QTest::newRow("blank") << " "
                           << "Company"
                           << "Company is required.";
    QTest::newRow("given") << "Acme"
                           << "Company" << kOk;
}

void ValidatorsTest::requiredNamesTheField()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QTEST(Validators::required(text, label).value_or(QString()), "expected");
}

void ValidatorsTest::requestNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Tell your mentor what you would like help with.";
    // 15 code units as typed, 9 after trimming, so padding with blanks cannot reach the minimum of
    // 10.
    QTest::newRow("nine inside blanks") << "   " + letters(9) + "   "
                                        << "Add at least 10 characters so your mentor knows "
                                           "what to prepare.";
    QTest::newRow("ten") << letters(10) << kOk;
    QTest::newRow("300") << letters(300) << kOk;
    QTest::newRow("301") << letters(301) << "Keep your note to 300 characters or fewer.";
}

void ValidatorsTest::requestNote()
{
    CHECK_RULE(requestNote);
}

void ValidatorsTest::rejectionReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << " "
                           << "Give the applicant a reason so they can reapply.";
    // Accepted lengths run from 10 to 500, both included; the rows sit on each end and one step
    // outside it.
    QTest::newRow("nine") << letters(9) << "Add a little more detail so the reason is useful.";
    QTest::newRow("ten") << letters(10) << kOk;
    QTest::newRow("500") << letters(500) << kOk;
    QTest::newRow("501") << letters(501) << "Keep the reason to 500 characters or fewer.";
}

void ValidatorsTest::rejectionReason()
{
    CHECK_RULE(rejectionReason);
}

void ValidatorsTest::domainName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The text is a single blank, so this row also shows that blanks are trimmed before the
    // emptiness check.
    QTest::newRow("empty") << " "
                           << "Enter a domain name.";
    QTest::newRow("one") << "A" << kOk;
    QTest::newRow("100") << letters(100) << kOk;
    QTest::newRow("101") << letters(101) << "Keep domain names to 100 characters or fewer.";
}

void ValidatorsTest::domainName()
{
    CHECK_RULE(domainName);
}

void ValidatorsTest::orgName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Enter a name of at least 2 characters.";
    // Five code units as typed but one after trimming. Too short and empty share one message here,
    // unlike in the name rule.
    QTest::newRow("one inside blanks") << "  Q  "
                                       << "Enter a name of at least 2 characters.";
    QTest::newRow("two") << "Qv" << kOk;
    QTest::newRow("120") << letters(120) << kOk;
    QTest::newRow("121") << letters(121) << "Keep the name to 120 characters or fewer.";
}

void ValidatorsTest::orgName()
{
    CHECK_RULE(orgName);
}

void ValidatorsTest::orgSlug_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString length = QStringLiteral("Use 2 to 60 characters.");
    const QString pattern = QStringLiteral("Use only lowercase letters, numbers and hyphens.");
    QTest::newRow("lower case") << "velmar-cs-2026" << kOk;
    QTest::newRow("capitals pass") << "Velmar-CS" << kOk;
    QTest::newRow("blanks at the ends") << "  velmar  " << kOk;
    QTest::newRow("60") << letters(60) << kOk;
    QTest::newRow("empty") << "" << length;
    // The underscore breaks both the length and the pattern rule. Getting the length message shows
    // that the length is checked first.
    QTest::newRow("one letter before the pattern") << "_" << length;
    QTest::newRow("61") << letters(61) << length;
    QTest::newRow("blank inside") << "velmar cs" << pattern;
    QTest::newRow("underscore") << "velmar_cs" << pattern;
    // Four characters, so the length passes and the pattern decides: a letter outside a to z is
    // refused even in lower case.
    QTest::newRow("accent") << QStringLiteral("caf\u00E9") << pattern;
}

void ValidatorsTest::orgSlug()
{
    CHECK_RULE(orgSlug);
}

void ValidatorsTest::optionalMax_data()
{
    QTest::addColumn<QString>("text");
    // The limit is an argument of the rule, so it has its own column. Its type must be the one
    // QFETCH names in the test, int.
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << 120 << kOk;
    QTest::newRow("nothing") << QString() << 300 << kOk;
    QTest::newRow("120") << letters(120) << 120 << kOk;
    // 124 code units as typed and 120 after trimming, so the text still fits.
    QTest::newRow("120 inside blanks") << "  " + letters(120) + "  " << 120 << kOk;
    QTest::newRow("121") << letters(121) << 120 << "Keep this to 120 characters or fewer.";
    QTest::newRow("501 for feedback")
        << letters(501) << 500 << "Keep this to 500 characters or fewer.";
}

void ValidatorsTest::optionalMax()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QTEST(Validators::optionalMax(text, maximum).value_or(QString()), "expected");
}

// Covers what the wrapper adds: values arrive as QVariant, and a valid text gives an empty string
// where Validators gives no value.
void ValidatorsTest::qmlRulesAnswerEmptyTextWhenValid()
{
    const FormValidators rules;
    // An invalid QVariant, which is how QML's undefined arrives, is judged as empty text.
    QCOMPARE(rules.email(QVariant()), QStringLiteral("Enter your email address."));
    QCOMPARE(rules.email(QStringLiteral("jane@example.org")), QString());
    QCOMPARE(rules.years(QStringLiteral("61")), QStringLiteral("Enter a number between 0 and 60."));
    // A QVariant holding nullptr is how a JavaScript null arrives. It too must count as a missing
    // value.
    QCOMPARE(rules.required(QVariant::fromValue(nullptr), QStringLiteral("Company")),
        QStringLiteral("Company is required."));
    QCOMPARE(rules.optionalMax(QStringLiteral("abc"), 2),
        QStringLiteral("Keep this to 2 characters or fewer."));
    QCOMPARE(rules.normaliseLinkedin(QStringLiteral("linkedin.com/in/jane")).toString(),
        QStringLiteral("https://linkedin.com/in/jane"));
    // Blank input must give a null result, not an empty string, so that "no link" stays distinct
    // from a stored text.
    QVERIFY(rules.normaliseLinkedin(QStringLiteral(" ")).isNull());
}

QTEST_GUILESS_MAIN(ValidatorsTest)
#include "tst_validators.moc"
