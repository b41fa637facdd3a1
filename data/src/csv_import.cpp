/*
 * Turns the text of a CSV file into member rows and a list of rows with problems. The text is
 * first cut into lines, and only then is each line split into fields, which is why a quoted value
 * cannot span lines. The header fixes where each column lies, so columns may come in any order and
 * unknown ones are ignored. Trouble with the file as a whole throws CsvFileError before any row is
 * read; trouble within a row is collected, and the reading goes on. Each data row ends up in
 * exactly one of the two lists.
 */
#include "csv_import.h"

#include <QHash>
#include <QStringList>
#include <array>

namespace {

// The error text for too many rows spells this number out, so the two must change together.
constexpr qsizetype maxDataRows = 500;

// The values serve as indexes into the column names and positions, so a new column must be added
// at the same place in both lists.
enum class Column {
    name,
    email,
    role,
    bio,
    jobTitle,
    company,
    experienceYears,
    linkedinUrl,
    province
};

// Header names in the order of the columns above; also the "Expected:" list of the header error.
constexpr std::array<const char *, 9> columnNames { "name", "email", "role", "bio", "job_title",
    "company", "experience_years", "linkedin_url", "province" };

QString withoutTrailingSpace(const QString &line)
{
    // Leading white space stays, and it matters: a field counts as quoted only when the quote is
    // its very first character.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

// Lines split at CR LF, LF or CR, trailing white space removed, blank lines left out.
QStringList keptLines(const QString &text)
{
    QStringList lines;
    const auto keep = [&lines](const QString &line) {
        QString trimmed = withoutTrailingSpace(line);
        if (!trimmed.isEmpty()) lines.append(std::move(trimmed));
    };
    // A byte order mark is skipped, as it would otherwise stick to the first header name and keep
    // it from matching.
    const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    qsizetype lineStart = start;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        keep(text.mid(lineStart, i - lineStart));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    // The last line may have no line break; when the text ends with one, this is an empty piece
    // and is dropped.
    keep(text.mid(lineStart));
    return lines;
}

// The fields of one line; none when a quoted field is still open at the end of the line.
std::optional<QStringList> splitFields(const QString &line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    // One round per field. There is always at least one, and a comma at the end opens another,
    // empty one: "a," gives "a" and "".
    while (true) {
        QString field;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                // The run up to the next quote is taken whole: a pasted file may hold a
                // value of a million characters.
                const qsizetype quote = line.indexOf(QLatin1Char('"'), i);
                if (quote < 0) break;
                field.append(QStringView(line).mid(i, quote - i));
                // Two quotes in a row stand for one quote within the value, so the field goes on:
                // "say ""hi""" is read as say "hi".
                if (quote + 1 < n && line.at(quote + 1) == QLatin1Char('"')) {
                    field.append(QLatin1Char('"'));
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                closed = true;
                break;
            }
            if (!closed) return std::nullopt;
        }
        // Unquoted text, and whatever follows a closing quote, runs to the next comma.
        const qsizetype comma = line.indexOf(QLatin1Char(','), i);
        const qsizetype end = comma < 0 ? n : comma;
        // Appended rather than assigned, because the field may already hold quoted text: "ab"cd
        // becomes abcd.
        field.append(QStringView(line).mid(i, end - i));
        fields.append(std::move(field));
        if (comma < 0) break;
        i = comma + 1;
    }
    return fields;
}

// The position of each column in the header (-1 when absent); the first of a repeated name wins.
std::array<qsizetype, 9> columnPositions(const QStringList &header)
{
    std::array<qsizetype, 9> positions;
    positions.fill(-1);
    for (qsizetype i = 0; i < header.size(); ++i) {
        // Header names match whatever their case and the space around them.
        const QString cell = header.at(i).trimmed().toLower();
        for (std::size_t column = 0; column < columnNames.size(); ++column) {
            if (positions[column] < 0 && cell == QLatin1String(columnNames[column]))
                positions[column] = i;
        }
    }
    return positions;
}

std::optional<QString> cellAt(const QStringList &fields, qsizetype position)
{
    // A row may have fewer fields than the header; its missing cells count as absent, just as
    // blank ones do. Callers therefore never see an empty text.
    if (position < 0 || position >= fields.size()) return std::nullopt;
    QString value = fields.at(position).trimmed();
    if (value.isEmpty()) return std::nullopt;
    return value;
}

// One or more characters that are neither "@" nor white space, "@", one or more such characters.
bool isEmailShaped(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Covers a missing "@" (-1), one at the start (0) and one at the end. Only the shape is
    // checked; no dot is required after the "@".
    if (at <= 0 || at == email.size() - 1) return false;
    if (email.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
    for (const QChar c : email)
        if (c.isSpace()) return false;
    return true;
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// A whole number from 0 to 60, written in decimal or as "0x" and hexadecimal digits, with an
// optional sign. Values beyond the range saturate rather than overflow.
std::optional<qint64> experienceValue(const QString &text)
{
    constexpr qint64 limit = 60;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix, and only a small "x" is recognised: "+0x1F" gives 31,
    // while "0X1F" is refused at the "X".
    if (QStringView(text).mid(i).startsWith(u"0x")) {
        base = 16;
        i += 2;
    }
    // Nothing is left after a lone sign or a bare "0x", which is no number.
    if (i >= text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0) return std::nullopt;
        // Held at 61, one past the limit, which later digits cannot bring back into range: "999"
        // goes 9, 61, 61 and is refused, however many digits follow.
        value = std::min(value * base + digit, limit + 1);
    }
    // A minus is accepted only before zero, so "-0" gives 0 and "-1" gives none.
    if (value > limit || (negative && value != 0)) return std::nullopt;
    return value;
}

bool hasWebScheme(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

CsvRowResult problemRow(qint64 row, const QString &email, const QStringList &problems)
{
    CsvRowResult result;
    result.row = row;
    result.email = email;
    result.status = CsvRowStatus::invalid;
    result.errors = problems;
    return result;
}

} // namespace

CsvParseOutcome parseCohortCsv(const QString &text)
{
    // Blank lines are gone from here on, so the header is the first line with content, and blank
    // lines count neither towards the row limit nor in the row numbers.
    const QStringList lines = keptLines(text);
    if (lines.isEmpty()) throw CsvFileError(QStringLiteral("The file is empty."));

    const std::optional<QStringList> header = splitFields(lines.first());
    if (!header) throw CsvFileError(QStringLiteral("The header row has an unclosed quote."));

    const std::array<qsizetype, 9> positions = columnPositions(*header);
    const auto positionOf
        = [&positions](Column column) { return positions[static_cast<std::size_t>(column)]; };
    QStringList missing;
    // Every missing required column is gathered first, so that one error names them all.
    for (const Column required : { Column::name, Column::email, Column::role }) {
        if (positionOf(required) < 0)
            missing.append(QLatin1String(columnNames[static_cast<std::size_t>(required)]));
    }
    if (!missing.isEmpty()) {
        QStringList expected;
        for (const char *column : columnNames)
            expected.append(QLatin1String(column));
        throw CsvFileError(QStringLiteral("The header must include ")
            + missing.join(QLatin1String(", ")) + QStringLiteral(". Expected: ")
            + expected.join(QLatin1Char(',')) + QLatin1Char('.'));
    }

    const qsizetype dataRows = lines.size() - 1;
    if (dataRows > maxDataRows)
        throw CsvFileError(
            QStringLiteral("The file has more than 500 rows. Split it into smaller files."));
    if (dataRows == 0) throw CsvFileError(QStringLiteral("The file has a header but no rows."));

    CsvParseOutcome outcome;
    outcome.dataRows = dataRows;
    QHash<QString, qint64> firstRowOfEmail;

    for (qsizetype index = 1; index < lines.size(); ++index) {
        const qint64 row = index;
        const std::optional<QStringList> fields = splitFields(lines.at(index));
        if (!fields) {
            outcome.problems.append(problemRow(row, QString(),
                { QStringLiteral(
                    "A quoted value is never closed. A value cannot contain a line break.") }));
            // The fields of such a row cannot be told apart, so it gets this one problem and no
            // email, and the checks below are skipped.
            continue;
        }
        const auto cell = [&](Column column) { return cellAt(*fields, positionOf(column)); };

        const std::optional<QString> name = cell(Column::name);
        std::optional<QString> email = cell(Column::email);
        // Lower case before the duplicate check, so that addresses differing only in case count as
        // the same.
        if (email) *email = email->toLower();
        std::optional<QString> role = cell(Column::role);
        if (role) *role = role->toUpper();
        const std::optional<QString> bio = cell(Column::bio);
        const std::optional<QString> jobTitle = cell(Column::jobTitle);
        const std::optional<QString> company = cell(Column::company);
        const std::optional<QString> experience = cell(Column::experienceYears);
        const std::optional<QString> linkedinUrl = cell(Column::linkedinUrl);
        const std::optional<QString> province = cell(Column::province);

        QStringList problems;
        // Sizes here and below count UTF-16 units, so a character outside the basic plane, such as
        // an emoji, counts as two.
        if (!name || name->size() < 2 || name->size() > 100)
            problems.append(QStringLiteral("Name must be 2 to 100 characters."));
        if (!email || !isEmailShaped(*email)) {
            problems.append(QStringLiteral("Enter a valid email address."));
        } else if (const auto earlier = firstRowOfEmail.constFind(*email);
                   earlier != firstRowOfEmail.constEnd()) {
            problems.append(QStringLiteral("This email is also on row %1.").arg(*earlier));
        } else {
            // Recorded even if the row fails another check, so a later row with the same email is
            // still reported. Only the first row is kept: when rows 2, 5 and 9 share an email,
            // both 5 and 9 point to row 2. Malformed emails never get here and are not compared.
            firstRowOfEmail.insert(*email, row);
        }
        // The role was put in upper case above, so "mentor" is accepted too.
        const bool roleKnown
            = role && (*role == QLatin1String("MENTOR") || *role == QLatin1String("MENTEE"));
        if (!roleKnown) problems.append(QStringLiteral("Role must be MENTOR or MENTEE."));
        if (bio && bio->size() > 1000)
            problems.append(QStringLiteral("Bio must be 1000 characters or fewer."));
        if (jobTitle && jobTitle->size() > 100)
            problems.append(QStringLiteral("Job title must be 100 characters or fewer."));
        if (company && company->size() > 200)
            problems.append(QStringLiteral("Company must be 200 characters or fewer."));
        // Stays none when the cell is blank, which is no problem; text that cannot be read as a
        // number in range is one.
        std::optional<qint64> years;
        if (experience) {
            years = experienceValue(*experience);
            if (!years)
                problems.append(QStringLiteral("Experience must be a whole number from 0 to 60."));
        }
        if (linkedinUrl && (!hasWebScheme(*linkedinUrl) || linkedinUrl->size() > 500))
            problems.append(
                QStringLiteral("LinkedIn address must start with http:// or https://."));
        if (province && province->size() > 100)
            problems.append(QStringLiteral("Province must be 100 characters or fewer."));

        if (!problems.isEmpty()) {
            // The email goes along in its lower-case form even when it is the faulty value, and as
            // an empty text when the cell was blank.
            outcome.problems.append(problemRow(row, email.value_or(QString()), problems));
            continue;
        }
        CsvMemberRow member;
        member.row = row;
        // A row without problems has a name, an email and a role, so these three can be
        // dereferenced; the optional cells are passed on as they are, none included. Any check
        // relaxed above must keep this true.
        member.name = *name;
        member.email = *email;
        member.role = *role == QLatin1String("MENTOR") ? CohortRole::mentor : CohortRole::mentee;
        member.bio = bio;
        member.jobTitle = jobTitle;
        member.company = company;
        member.experienceYears = years;
        member.linkedinUrl = linkedinUrl;
        member.province = province;
        outcome.members.append(std::move(member));
    }
    return outcome;
}
