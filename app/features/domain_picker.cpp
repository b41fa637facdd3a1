#include "features/domain_picker.h"

#include <QJSEngine>
#include <QVariantMap>

QStringList toggledDomainIds(const QStringList &given, const QString &id, bool on)
{
    QStringList ids = given;
    if (on) {
        if (!ids.contains(id)) ids.append(id);
    } else {
        ids.removeAll(id);
    }
    return ids;
}

void DomainPickerState::setDomains(const QVariantList &domains)
{
    if (domains == m_domains) return;
    m_domains = domains;
    Q_EMIT chipsChanged();
}

void DomainPickerState::setSelectedIds(const QStringList &ids)
{
    // The first set given is the field's initial value.
    if (!m_valueGiven) setValue(ids);
    if (ids == m_selectedIds) return;
    m_selectedIds = ids;
    Q_EMIT chipsChanged();
}

void DomainPickerState::setValidator(const QJSValue &validator)
{
    if (validator.strictlyEquals(m_validator)) return;
    m_validator = validator;
    Q_EMIT validatorChanged();
}

QVariantList DomainPickerState::chips() const
{
    QVariantList chips;
    chips.reserve(m_domains.size());
    for (const QVariant &domain : m_domains) {
        const QVariantMap map = domain.toMap();
        const QString id = map.value(QStringLiteral("id")).toString();
        chips.append(QVariantMap {
            { QStringLiteral("id"), id },
            { QStringLiteral("name"), map.value(QStringLiteral("name")).toString() },
            { QStringLiteral("selected"), m_selectedIds.contains(id) },
        });
    }
    return chips;
}

void DomainPickerState::toggle(const QString &id, bool on)
{
    const QStringList ids = toggledDomainIds(m_selectedIds, id, on);
    Q_EMIT changed(ids);
    setValue(ids);
}

bool DomainPickerState::validate()
{
    QString error;
    if (m_validator.isCallable()) {
        // The set goes to the validator as a JavaScript array of the engine the state lives in.
        QJSEngine *engine = qjsEngine(this);
        const QJSValue answer = engine ? m_validator.call({ engine->toScriptValue(m_selectedIds) })
                                       : QJSValue(QJSValue::UndefinedValue);
        if (!engine) qWarning("DomainPicker: the validator has no engine to run in");
        if (answer.isError())
            qWarning("DomainPicker: the validator failed: %s", qPrintable(answer.toString()));
        else if (!answer.isUndefined() && !answer.isNull())
            error = answer.toString();
    }
    if (error != m_errorText) {
        m_errorText = error;
        Q_EMIT errorTextChanged();
    }
    return error.isEmpty();
}

void DomainPickerState::setValue(const QStringList &value)
{
    m_valueGiven = true;
    if (value == m_value) return;
    m_value = value;
    Q_EMIT valueChanged();
}
