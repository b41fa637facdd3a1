#include "features/editor_form.h"

#include <QPointer>
#include <utility>

void EditorFormState::save()
{
    doSave();
}

QCoro::Task<> EditorFormState::doSave()
{
    if (!started() || busy() || !validate()) co_return;
    const QPointer<EditorFormState> self(this);
    auto task = actions()->run(saveAction(), { .failureInline = true });
    // The sheet may have been closed meanwhile; then the runner answers false.
    const bool saved = co_await std::move(task);
    if (saved && self) Q_EMIT finished(true);
}
