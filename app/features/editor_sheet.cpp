/*
 * Shows a component in a sheet and waits for its result as a coroutine. The input is published
 * before the sheet is asked for, so the editor finds it, and cleared after the sheet closes.
 */
#include "features/editor_sheet.h"

#include "core/app_services.h"
#include "core/screen_context.h"

EditorSheet::EditorSheet(QObject *owner)
    : QObject(owner)
{
}

void EditorSheet::setComponent(QQmlComponent *component)
{
    if (component == m_component) return;
    m_component = component;
    Q_EMIT componentChanged();
}

QCoro::Task<bool> EditorSheet::open(QString title, QVariant input)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return false;
    const QPointer<EditorSheet> self(this);
    m_input = std::move(input);
    Q_EMIT inputChanged();

    auto sheet = context.dialogs().showAdaptiveSheet(SheetRequest { title, m_component });
    const std::optional<QVariant> result = co_await std::move(sheet);
    // This object or the run may have gone during the wait, so no member is touched before this
    // check.
    if (!self || !context.isValid()) co_return false;
    m_input = QVariant();
    Q_EMIT inputChanged();
    co_return result && result->toBool();
}
