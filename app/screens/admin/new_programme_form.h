// The state of the "New programme" sheet: the name and purpose as typed, their checks, and
// creating the programme; on success the sheet closes with the new programme's name.
#pragma once

#include "features/sheet_form.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NewProgrammeFormState : public SheetFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orgId READ orgId WRITE setOrgId NOTIFY orgIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY checksChanged)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY checksChanged)

public:
    explicit NewProgrammeFormState(QObject *parent = nullptr);

    QString orgId() const { return m_orgId; }
    void setOrgId(const QString &id);
    QString name() const { return m_name; }
    void setName(const QString &text);
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    QString nameError() const { return m_nameError; }
    QString descriptionError() const { return m_descriptionError; }

    static int descriptionLimit() { return 500; }

    Q_INVOKABLE void create();
    QCoro::Task<> doCreate();

Q_SIGNALS:
    void orgIdChanged();
    void nameChanged();
    void descriptionChanged();
    void checksChanged();
    // The sheet closes with the created programme's name.
    void created(const QString &cohortName);

private:
    bool validate();

    QString m_orgId;
    QString m_name;
    QString m_description;
    QString m_nameError;
    QString m_descriptionError;
};
