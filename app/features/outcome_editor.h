// The state of the add/edit outcome sheet: the title and description as typed, the title's
// check, and saving the outcome.
#pragma once

#include "features/cohort_outcomes_section.h"
#include "features/editor_form.h"

#include <QtQml/qqmlregistration.h>
#include <optional>

class OutcomeEditorState : public EditorFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editing READ editing NOTIFY inputChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    // "<length>/<maximum>" under each field.
    Q_PROPERTY(QString titleCounter READ titleCounter NOTIFY titleChanged)
    Q_PROPERTY(QString descriptionCounter READ descriptionCounter NOTIFY descriptionChanged)
    // The title check's message after a refused save; empty otherwise.
    Q_PROPERTY(QString titleError READ titleError NOTIFY titleErrorChanged)

    Q_PROPERTY(int titleMaxLength READ titleMaxLength CONSTANT)
    Q_PROPERTY(int descriptionMaxLength READ descriptionMaxLength CONSTANT)
    Q_PROPERTY(QString titleLabel READ titleLabel CONSTANT)
    Q_PROPERTY(QString descriptionLabel READ descriptionLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)

public:
    explicit OutcomeEditorState(QObject *parent = nullptr);

    // Starts the form from the input (once; later inputs are ignored).
    void start(const OutcomeEditorInput &input);
    bool editing() const { return m_outcome.has_value(); }

    QString title() const { return m_title; }
    void setTitle(const QString &text);
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    QString titleCounter() const;
    QString descriptionCounter() const;
    QString titleError() const { return m_titleError; }

    static int titleMaxLength() { return 120; }
    static int descriptionMaxLength() { return 500; }
    static QString titleLabel() { return QStringLiteral("Outcome"); }
    static QString descriptionLabel() { return QStringLiteral("What it means (optional)"); }
    static QString cancelLabel() { return QStringLiteral("Cancel"); }
    static QString saveLabel() { return QStringLiteral("Save outcome"); }

    // The title check: the message, or none when the title may be saved.
    static std::optional<QString> titleRule(const QString &text);

Q_SIGNALS:
    void titleChanged();
    void descriptionChanged();
    void titleErrorChanged();

private:
    // Puts the title check's message (or none) under the field; true when it passed.
    bool validate() override;
    // Creates the outcome, or updates the one being edited.
    ActionRunner::Action saveAction() const override;

    QString m_cohortId;
    std::optional<CohortOutcome> m_outcome;
    QString m_title;
    QString m_description;
    QString m_titleError;
};
