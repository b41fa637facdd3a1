// The state of the member CSV import sheet: the pasted text (starting with the full header
// line), importing it as typed, and the last result's banner; it closes with whether an
// import went through.
#pragma once

#include "features/sheet_form.h"
#include "models_programme.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class CsvImportSheetState : public SheetFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cohortId READ cohortId WRITE setCohortId NOTIFY cohortIdChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text is too large for the field to lay out without a pause: the sheet shows its
    // start (`preview`) in place of the field, and imports it whole.
    Q_PROPERTY(bool held READ held NOTIFY textChanged)
    // The first lines of the text, each cut short.
    Q_PROPERTY(QString preview READ preview NOTIFY textChanged)
    // What the preview stands for.
    Q_PROPERTY(QString heldNote READ heldNote NOTIFY textChanged)
    // Why the last paste was not taken; empty once the text changes.
    Q_PROPERTY(QString pasteError READ pasteError NOTIFY pasteErrorChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool imported READ imported NOTIFY resultChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY resultChanged)
    // One line per row that carries messages; empty when none does.
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultChanged)
    // "Done" once the last result was imported, else "Close".
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY resultChanged)

public:
    explicit CsvImportSheetState(QObject *parent = nullptr);

    static QString headerLine()
    {
        return QStringLiteral(
            "name,email,role,bio,job_title,company,experience_years,linkedin_url,province");
    }

    QString cohortId() const { return m_cohortId; }
    void setCohortId(const QString &id);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool held() const;
    QString preview() const;
    QString heldNote() const;
    // Back to the header line alone, for the field to take again.
    Q_INVOKABLE void clearText();
    QString pasteError() const { return m_pasteError; }
    // The field refused a paste too large for it; its text stays as it was.
    Q_INVOKABLE void pasteRefused();
    bool hasResult() const { return m_result.has_value(); }
    bool imported() const { return m_result && m_result->imported; }
    QString resultTitle() const;
    QString resultMessage() const;
    QString closeLabel() const;

    // Sends the text exactly as typed and keeps the result; a failure shows in the banner.
    Q_INVOKABLE void importCsv();
    QCoro::Task<> doImportCsv();
    // Asks for the sheet to close with the last result's imported flag.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void cohortIdChanged();
    void textChanged();
    void pasteErrorChanged();
    void resultChanged();

private:
    QString m_cohortId;
    QString m_text;
    QString m_pasteError;
    std::optional<CsvImportResult> m_result;
};
