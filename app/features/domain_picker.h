// The interest-area chooser's state: its chips, the set a toggle hands to the parent, and the
// form field's value and validation. The chips and the validation follow the set the parent
// gives, so a parent that keeps the old set keeps showing and validating it.
#pragma once

#include "features/domain_model.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A copy of the given ids with the id added (on) or removed (off); the given order is kept
// and a new id goes last.
QStringList toggledDomainIds(const QStringList &given, const QString &id, bool on);

class DomainPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The interest areas in the order shown: a list model with `domainId` and `name` roles
    // (a DomainModel).
    Q_PROPERTY(QAbstractItemModel *domains READ domains WRITE setDomains NOTIFY domainsChanged)
    // The set the parent gives.
    Q_PROPERTY(QStringList selectedIds READ selectedIds WRITE setSelectedIds NOTIFY chipsChanged)
    // (ids) -> error text, or null/undefined/"" when the set is acceptable.
    Q_PROPERTY(QJSValue validator READ validator WRITE setValidator NOTIFY validatorChanged)
    // One chip per area, in the areas' order, selected by the set the parent gives.
    Q_PROPERTY(DomainModel *chips READ chips CONSTANT)
    // The form field's value: the first set given, then each set a toggle handed on.
    Q_PROPERTY(QStringList value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    explicit DomainPickerState(QObject *parent = nullptr);

    QAbstractItemModel *domains() const { return m_domains; }
    void setDomains(QAbstractItemModel *domains);
    QStringList selectedIds() const { return m_selectedIds; }
    void setSelectedIds(const QStringList &ids);
    QJSValue validator() const { return m_validator; }
    void setValidator(const QJSValue &validator);
    DomainModel *chips() const { return m_chips; }
    QStringList value() const { return m_value; }
    QString errorText() const { return m_errorText; }

    // A chip turned on or off: hands the parent a changed copy of its set (changed), then
    // takes the copy as the field's value (valueChanged), which the form listens to.
    Q_INVOKABLE void toggle(const QString &id, bool on);
    // Runs the validator on the set the parent gave and shows its answer; true when valid.
    // Nothing validates by itself: the form calls this when it validates its fields.
    Q_INVOKABLE bool validate();

Q_SIGNALS:
    void changed(const QStringList &ids);
    void chipsChanged();
    void domainsChanged();
    void validatorChanged();
    void valueChanged();
    void errorTextChanged();

private:
    void setValue(const QStringList &value);
    void copyDomains();

    QPointer<QAbstractItemModel> m_domains;
    DomainModel *m_chips;
    QStringList m_selectedIds;
    QJSValue m_validator;
    QStringList m_value;
    bool m_valueGiven = false;
    QString m_errorText;
};
