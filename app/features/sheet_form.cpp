/*
 * Lets a form start once and passes on the runner's error changes.
 */
#include "features/sheet_form.h"

#include <utility>

SheetFormState::SheetFormState(QObject *parent)
    : QObject(parent)
    , m_actions(new ActionRunner(this))
{
    connect(m_actions, &ActionRunner::errorTextChanged, this, &SheetFormState::errorChanged);
}

void SheetFormState::setInput(const QVariant &input)
{
    if (m_started) return;
    // Stored before the start function runs, so the form can already read input(); a refused value
    // is put back without a signal.
    const QVariant before = std::exchange(m_input, input);
    if (!m_startFrom || !m_startFrom(input)) {
        m_input = before;
        return;
    }
    Q_EMIT inputChanged();
}

bool SheetFormState::beginStart()
{
    if (m_started) return false;
    m_started = true;
    return true;
}
