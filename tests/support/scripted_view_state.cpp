#include "scripted_view_state.h"

#include <QCoro/QCoroSignal>
#include <QtQml/qqml.h>
#include <stdexcept>

// One load of a scripted state, until the test (or the state going away) settles it.
class ScriptedLoad : public QObject
{
    Q_OBJECT
public:
    void settle(int count, const char *failure = nullptr)
    {
        if (m_settled) return;
        m_settled = true;
        m_count = count;
        if (failure) m_failure = std::make_exception_ptr(std::runtime_error(failure));
        Q_EMIT settled();
    }
    // A load its state left unanswered ends as the state goes, instead of staying suspended
    // for the rest of the run; the state is gone by then, so its answer is dropped.
    void abandon() { settle(0, "abandoned"); }
    bool isSettled() const { return m_settled; }
    int count() const { return m_count; }
    std::exception_ptr failure() const { return m_failure; }

Q_SIGNALS:
    void settled();

private:
    bool m_settled = false;
    int m_count = 0;
    std::exception_ptr m_failure;
};

namespace {

QCoro::Task<int> scriptedAnswer(std::shared_ptr<ScriptedLoad> load)
{
    if (!load->isSettled()) co_await qCoro(load.get(), &ScriptedLoad::settled);
    if (load->failure()) std::rethrow_exception(load->failure());
    co_return load->count();
}

} // namespace

ScriptedViewState::ScriptedViewState(QObject *parent)
    : AsyncViewState(parent)
{
    setLoader([this] { return scriptedAnswer(startLoad()); });
    setEmptyTest<int>([](const int &count) { return count == 0; });
    onLoaded<int>(this, [this](const int &) { Q_EMIT countChanged(); });
}

ScriptedViewState::~ScriptedViewState() = default;

std::shared_ptr<ScriptedLoad> ScriptedViewState::startLoad()
{
    auto load = std::make_shared<ScriptedLoad>();
    m_loads.push_back(load);
    connect(this, &QObject::destroyed, load.get(), &ScriptedLoad::abandon);
    if (m_outcome == u"data")
        load->settle(1);
    else if (m_outcome == u"empty")
        load->settle(0);
    else if (m_outcome == u"error")
        load->settle(0, "refused");
    return load;
}

void ScriptedViewState::answer(int index, int count)
{
    m_loads.at(std::size_t(index))->settle(count);
}

void ScriptedViewState::refuse(int index)
{
    m_loads.at(std::size_t(index))->settle(0, "no");
}

int ScriptedViewState::count() const
{
    const int *count = loaded<int>();
    return count ? *count : 0;
}

void registerScriptedViewState()
{
    qmlRegisterType<ScriptedViewState>("TandrelTest", 1, 0, "ScriptedViewState");
}

#include "scripted_view_state.moc"
