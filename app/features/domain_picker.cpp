/*
 * Copies the areas of a given list model into chips and turns chip toggles into changed sets of
 * ids. Two sets are held: the parent's selection, which drives the chips and the validation, and
 * the form value, which starts as the first selection given and then moves with the toggles. A
 * toggle leaves the selection alone, so a chip changes only once the parent passes the new set
 * back through setSelectedIds.
 */
#include "features/domain_picker.h"

#include <QJSEngine>

QStringList toggledDomainIds(const QStringList &given, const QString &id, bool on)
{
    QStringList ids = given;
    if (on) {
        if (!ids.contains(id)) ids.append(id);
    } else {
        // Drops every copy of the id, should the given set hold it more than once.
        ids.removeAll(id);
    }
    return ids;
}

DomainPickerState::DomainPickerState(QObject *parent)
    : QObject(parent)
    , m_chips(new DomainModel(this))
{
}

void DomainPickerState::setDomains(QAbstractItemModel *domains)
{
    if (domains == m_domains) return;
    // Cuts all connections from the old model to this object, so its later changes no longer
    // refill the chips.
    if (m_domains) disconnect(m_domains, nullptr, this, nullptr);
    m_domains = domains;
    if (domains) {
        // The chips follow the areas change by change, so a chip keeps its focus.
        connect(domains, &QAbstractItemModel::rowsInserted, this, &DomainPickerState::copyDomains);
        connect(domains, &QAbstractItemModel::rowsRemoved, this, &DomainPickerState::copyDomains);
        connect(domains, &QAbstractItemModel::rowsMoved, this, &DomainPickerState::copyDomains);
        connect(domains, &QAbstractItemModel::dataChanged, this, &DomainPickerState::copyDomains);
        connect(domains, &QAbstractItemModel::modelReset, this, &DomainPickerState::copyDomains);
    }
    // Runs for a null model too, which empties the chips.
    copyDomains();
    Q_EMIT domainsChanged();
}

void DomainPickerState::copyDomains()
{
    QList<Domain> areas;
    if (m_domains) {
        const QHash<int, QByteArray> roles = m_domains->roleNames();
        // Roles are looked up by name because their numbers belong to the given model; -1 stands
        // for a name it lacks.
        const int idRole = roles.key("domainId", -1);
        const int nameRole = roles.key("name", -1);
        for (int row = 0; row < m_domains->rowCount(); ++row) {
            const QModelIndex index = m_domains->index(row, 0);
            areas.append(Domain { m_domains->data(index, idRole).toString(),
                m_domains->data(index, nameRole).toString(), std::nullopt });
        }
    }
    m_chips->setRows(areas);
    Q_EMIT chipsChanged();
}

void DomainPickerState::setSelectedIds(const QStringList &ids)
{
    // The first set given is the field's initial value.
    if (!m_valueGiven) setValue(ids);
    if (ids == m_selectedIds) return;
    m_selectedIds = ids;
    m_chips->setSelectedIds(ids);
    Q_EMIT chipsChanged();
}

void DomainPickerState::setValidator(const QJSValue &validator)
{
    if (validator.strictlyEquals(m_validator)) return;
    m_validator = validator;
    Q_EMIT validatorChanged();
}

void DomainPickerState::toggle(const QString &id, bool on)
{
    // Starts from the parent's set, not from m_value: if the parent kept [a] after b was turned
    // on, turning on c hands over [a, c].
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
    // A passing run arrives with an empty error and so clears the message of an earlier failed
    // one.
    if (error != m_errorText) {
        m_errorText = error;
        Q_EMIT errorTextChanged();
    }
    return error.isEmpty();
}

void DomainPickerState::setValue(const QStringList &value)
{
    // Set before the comparison, so an empty first set, which equals the initial value, still
    // counts as given.
    m_valueGiven = true;
    if (value == m_value) return;
    m_value = value;
    Q_EMIT valueChanged();
}
