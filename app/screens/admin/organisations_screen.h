// The state behind the organisations list: the organisations of the user's reach, where back
// leads, and (for platform administrators) the form that creates an organisation.
#pragma once

#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/admin/organisation_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class OrganisationsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(OrganisationModel *organisations READ organisations CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY listChanged)
    // Empty when the list is the user's home.
    Q_PROPERTY(QString backPath READ backPath NOTIFY whoChanged)
    // The "New organisation" panel is for platform administrators only.
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY whoChanged)

    // The form, as typed; the messages appear once "Create organisation" was pressed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY formChanged)
    Q_PROPERTY(QString contactEmail READ contactEmail WRITE setContactEmail NOTIFY formChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY checksChanged)
    Q_PROPERTY(QString slugError READ slugError NOTIFY checksChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY checksChanged)
    // The refusal of the last attempt; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit OrganisationsScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    OrganisationModel *organisations() const { return m_organisations; }
    bool isEmpty() const { return m_organisations->isEmpty(); }
    QString backPath() const;
    bool canCreate() const;

    QString name() const { return m_name; }
    void setName(const QString &text);
    QString slug() const { return m_slug; }
    void setSlug(const QString &text);
    QString contactEmail() const { return m_contactEmail; }
    void setContactEmail(const QString &text);
    QString nameError() const { return m_nameError; }
    QString slugError() const { return m_slugError; }
    QString emailError() const { return m_emailError; }
    QString error() const { return m_actions->errorText(); }

    // Checks the form; when it passes, creates the organisation, clears the form, says so
    // and reloads the list. A refusal shows in the form's banner.
    Q_INVOKABLE void create();
    QCoro::Task<> doCreate();
    // Pushes the organisation's page.
    Q_INVOKABLE void open(const QString &orgId);

Q_SIGNALS:
    void listChanged();
    void whoChanged();
    void formChanged();
    void checksChanged();
    void errorChanged();

private:
    void clearForm();

    AsyncViewState *m_view;
    ActionRunner *m_actions;
    OrganisationModel *m_organisations;
    QString m_name;
    QString m_slug;
    QString m_contactEmail;
    QString m_nameError;
    QString m_slugError;
    QString m_emailError;
};
