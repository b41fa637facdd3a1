// The state of the session record's editor sheet: the summary, the outcome choices and
// the ones picked, the summary rule, and saving the record.
#pragma once

#include "features/editor_form.h"
#include "features/session_log_choice_model.h"
#include "features/session_log_section.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SessionLogEditorState : public EditorFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString summary READ summary WRITE setSummary NOTIFY summaryChanged)
    // "<length> / 1000".
    Q_PROPERTY(QString counterText READ counterText NOTIFY summaryChanged)
    // The summary rule's message after a refused save; empty otherwise.
    Q_PROPERTY(QString summaryError READ summaryError NOTIFY summaryErrorChanged)
    // The chips, in choice order.
    Q_PROPERTY(SessionLogChoiceModel *choices READ choiceModel CONSTANT)
    Q_PROPERTY(QStringList picked READ picked NOTIFY choicesChanged)
    Q_PROPERTY(bool hasChoices READ hasChoices NOTIFY choicesChanged)

    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    Q_PROPERTY(QString outcomesHeading READ outcomesHeading CONSTANT)
    Q_PROPERTY(QString noChoicesText READ noChoicesText CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)

public:
    explicit SessionLogEditorState(QObject *parent = nullptr);

    // Starts the form from the input (once; later inputs are ignored).
    void start(const SessionLogEditorInput &input);

    QString summary() const { return m_summary; }
    void setSummary(const QString &text);
    QString counterText() const;
    QString summaryError() const { return m_summaryError; }
    QList<SessionLogChoice> choices() const { return m_choices->rows(); }
    SessionLogChoiceModel *choiceModel() const { return m_choices; }
    QStringList picked() const { return m_picked; }
    bool hasChoices() const { return !m_choices->isEmpty(); }

    static int maxLength() { return 1000; }
    static QString fieldLabel() { return QStringLiteral("What did you cover?"); }
    static QString outcomesHeading() { return QStringLiteral("Outcomes this session moved"); }
    static QString noChoicesText()
    {
        return QStringLiteral("This session has no cohort outcomes to pick from. The record is "
                              "saved without outcomes.");
    }
    static QString cancelLabel() { return QStringLiteral("Cancel"); }
    static QString saveLabel() { return QStringLiteral("Save log"); }

    // The summary rule, on the trimmed text: the message, or none when it may be saved.
    static std::optional<QString> summaryRule(const QString &text);
    static QList<SessionLogChoice> choicesFor(
        const std::optional<SessionLog> &log, const QList<CohortOutcome> &outcomes);

    // Selecting adds the id at the end of the picked ones; unselecting removes it.
    Q_INVOKABLE void setPicked(const QString &outcomeId, bool selected);

Q_SIGNALS:
    void summaryChanged();
    void summaryErrorChanged();
    void choicesChanged();

private:
    // Puts the summary rule's message (or none) under the field; true when it passed.
    bool validate() override;
    // Records the log with the outcomes in the order they were picked.
    ActionRunner::Action saveAction() const override;

    QString m_sessionId;
    QString m_summary;
    QString m_summaryError;
    SessionLogChoiceModel *m_choices;
    // In the order they were picked, which is the order they are sent in.
    QStringList m_picked;
};
