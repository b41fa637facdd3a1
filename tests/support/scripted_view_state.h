// A loader state for QML tests, `ScriptedViewState` of the `TandrelTest` module: each of its
// loads gives a count of items, waits until the test answers it or refuses it (in any order),
// unless `outcome` settles every load at once. A count of 0 is empty. The view's content
// reads the count of the newest applied load.
//
//     registerScriptedViewState();              // once, before the QML is made
//     AsyncView { state: ScriptedViewState { objectName: "script"; outcome: "data" } ... }
#pragma once

#include "screen_state/async_view.h"

#include <QObject>
#include <memory>
#include <vector>

class ScriptedLoad;

class ScriptedViewState : public AsyncViewState
{
    Q_OBJECT
    // "" (every load waits for answer() or refuse()), "data" (one item), "empty" (none),
    // "error" (refused) or "waiting" (never answered).
    Q_PROPERTY(QString outcome MEMBER m_outcome NOTIFY outcomeChanged)
    // What the newest applied load gave; 0 before the first.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ScriptedViewState(QObject *parent = nullptr);
    ~ScriptedViewState() override;

    // Load `index` (from 0, in the order they started) gives `count` items.
    Q_INVOKABLE void answer(int index, int count);
    // Load `index` fails with an error that is not one of the repository's failures.
    Q_INVOKABLE void refuse(int index);

    int count() const;

Q_SIGNALS:
    void outcomeChanged();
    void countChanged();

private:
    std::shared_ptr<ScriptedLoad> startLoad();

    QString m_outcome;
    std::vector<std::shared_ptr<ScriptedLoad>> m_loads;
};

// Registers `ScriptedViewState` as `import TandrelTest`.
void registerScriptedViewState();
