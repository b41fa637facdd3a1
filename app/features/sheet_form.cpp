#include "features/sheet_form.h"

#include <QPointer>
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
    const QVariant before = std::exchange(m_input, input);
    if (!startFrom(input)) {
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

bool SheetFormState::startFrom(const QVariant &)
{
    return false;
}

QCoro::Task<> SheetFormState::validateThenSave(
    std::function<bool()> validate, ActionRunner::Action save)
{
    if (busy() || !validate()) co_return;
    const QPointer<SheetFormState> self(this);
    auto task = m_actions->run(std::move(save), { .failureInline = true });
    // The sheet may have been closed meanwhile; then the runner answers false.
    const bool saved = co_await std::move(task);
    if (saved && self) Q_EMIT finished(true);
}
