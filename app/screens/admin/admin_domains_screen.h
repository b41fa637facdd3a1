// The interest areas page's state: the list of areas, adding one from the side form (its
// check under the field, a refusal in the form's banner) and removing one after asking.
#pragma once

#include "features/domain_model.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AdminDomainsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY domainsChanged)
    // "No domains yet", or "1 domain", "12 domains".
    Q_PROPERTY(QString countText READ countText NOTIFY domainsChanged)
    // The name field as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The field check's message after a refused "Add domain"; empty otherwise.
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    // The last addition's failure, for the form's banner; empty otherwise.
    Q_PROPERTY(QString addError READ addError NOTIFY addErrorChanged)

public:
    explicit AdminDomainsScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    DomainModel *domains() const { return m_domains; }
    int count() const { return m_domains->rowCount(); }
    QString countText() const;

    QString name() const { return m_name; }
    void setName(const QString &text);
    QString nameError() const { return m_nameError; }
    QString addError() const { return m_actions->errorText(); }

    // Checks the name; when it passes, adds the area under its trimmed name, empties the
    // field, says so and reloads the list.
    Q_INVOKABLE void add();
    QCoro::Task<> doAdd();
    // Asks first; then removes the area, says so and reloads the list.
    Q_INVOKABLE void remove(const QString &domainId);
    QCoro::Task<> doRemove(QString domainId);

Q_SIGNALS:
    void domainsChanged();
    void nameChanged();
    void nameErrorChanged();
    void addErrorChanged();

private:
    void setNameError(const QString &text);

    AsyncViewState *m_view;
    ActionRunner *m_actions;
    DomainModel *m_domains;
    QString m_name;
    QString m_nameError;
};
