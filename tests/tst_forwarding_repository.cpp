/*
 * Checks that a repository wrapped around another passes on calls, arguments, answers, failures,
 * signals and streams, and that the unavailable repository refuses operations with one message.
 * The operation list is expanded into a table of probes, and the two data-driven tests look a
 * probe up by its index. Each forwarding test puts a fake inside a wrapper that changes a single
 * operation, calls the wrapper, and then reads the fake's scripts to see what arrived. The
 * expected arguments come from the same sampling function as the ones passed, so both sides agree
 * by construction.
 */
#include "core/unavailable_repository.h"
#include "forwarding_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/fake_repository.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <utility>

namespace {

// A distinct value for the argument at each position, so that a dropped, defaulted or swapped
// argument shows in what the inner repository was given.
template<typename T> T sample(int position)
{
    // The branches are tried in order. The optional set of statuses has to come before the general
    // optional branch, which would sample the bare set and end in an empty one.
    if constexpr (std::is_same_v<T, QString>) {
        return QStringLiteral("text%1").arg(position);
    } else if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_same_v<T, int>) {
        return 40 + position;
    } else if constexpr (std::is_same_v<T, Instant>) {
        // The day is position + 1 because no month has a day 0; position 0 gives 1 February.
        return Instant::fromUtc(2026, 2, position + 1, 9);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return QStringList { QStringLiteral("list%1").arg(position) };
    } else if constexpr (std::is_same_v<T, std::optional<QSet<SessionStatus>>>) {
        return QSet<SessionStatus> { SessionStatus::confirmed };
    } else if constexpr (std::is_enum_v<T>) {
        // The value 1 differs from a value-initialised enum, which is 0, so a defaulted argument
        // shows.
        return static_cast<T>(1);
    } else if constexpr (requires {
                             typename T::value_type;
                             T(std::nullopt);
                         }) {
        // Reached by optional-like types, known by their value_type and by being constructible
        // from nullopt. The inner value is sampled and wrapped on return: an optional int at
        // position 1 holds 41.
        return sample<typename T::value_type>(position);
    } else {
        return T {};
    }
}

using Member = std::function<QString(TandrelRepository &)>;

// The index sequence pairs each parameter type with its position. Decaying the type turns a const
// QString & into QString, so that it matches its branch in sample().
template<typename R, typename... A, size_t... I>
QString callSampled(TandrelRepository &repository, QCoro::Task<R> (TandrelRepository::*op)(A...),
    std::index_sequence<I...>)
{
    // A call through a pointer to a virtual member dispatches on the object, so one probe serves
    // both the wrapper and the unavailable repository.
    return failureText((repository.*op)(sample<std::decay_t<A>>(int(I))...));
}

// The member pointer is unnamed because it serves only to deduce the parameter types. Types and
// positions must be taken exactly as in callSampled(), or the expected texts would not match the
// passed values.
template<typename R, typename... A, size_t... I>
QStringList sampledArguments(QCoro::Task<R> (TandrelRepository::*)(A...), std::index_sequence<I...>)
{
    return QStringList { describeArgument(sample<std::decay_t<A>>(int(I)))... };
}

// One operation of the contract: how to call it with sampled arguments, what the inner
// repository should then be given, and its script in the fake.
struct Probe
{
    RepositoryOperation operation;
    Member call;
    QStringList arguments;
    // The fake is a parameter here and below, so the shared probes can read the fresh fake of each
    // test.
    std::function<int(const FakeRepository &)> calls;
    std::function<QStringList(const FakeRepository &)> given;
};

template<typename R, typename... A>
Probe probe(RepositoryOperation operation, QCoro::Task<R> (TandrelRepository::*op)(A...),
    std::function<int(const FakeRepository &)> calls,
    std::function<QStringList(const FakeRepository &)> given)
{
    // The lambda copies op, since it outlives this function's parameters.
    return Probe { operation,
        [op](TandrelRepository &repository) {
            return callSampled(repository, op, std::index_sequence_for<A...> {});
        },
        sampledArguments(op, std::index_sequence_for<A...> {}), std::move(calls),
        std::move(given) };
}

const QList<Probe> &probes()
{
    // Built on the first call and unchanged afterwards, so an index stored in a test row keeps
    // pointing at the same probe. An operation added to the macro list gets its probe, and its
    // rows in both data-driven tests, without an edit here.
    static const QList<Probe> all {
#define TANDREL_PROBE(result, name, params, args)                                                  \
    probe(                                                                                         \
        RepositoryOperation::name, &TandrelRepository::name,                                       \
        [](const FakeRepository &fake) { return fake.scripts.name.calls(); },                      \
        [](const FakeRepository &fake) { return fake.scripts.name.arguments(); }),
        TANDREL_REPOSITORY_OPERATIONS(TANDREL_PROBE)
#undef TANDREL_PROBE
    };
    return all;
}

// Compared with the count of a single probe, this total shows whether any other operation was
// called as well.
int allCalls(const FakeRepository &fake)
{
    int total = 0;
    for (const Probe &p : probes())
        total += p.calls(fake);
    return total;
}

void addOperationRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < probes().size(); ++i)
        QTest::newRow(operationName(probes().at(i).operation)) << i;
}

// Changes one operation and notes what passes through `around`.
class OneChange : public ForwardingTandrelRepository
{
public:
    using ForwardingTandrelRepository::ForwardingTandrelRepository;

    QStringList seen;

    // Answers without going through around(), so the call neither reaches the inner repository nor
    // appears in seen.
    QCoro::Task<MentorDetail> getMentor(QString) override { co_return MentorDetail {}; }

protected:
    QCoro::Task<> around(RepositoryOperation operation, Call call) override
    {
        // Noted before the inner call is awaited, so the entry is there even when that call fails.
        seen.append(QString::fromLatin1(operationName(operation)));
        auto task = ForwardingTandrelRepository::around(operation, std::move(call));
        co_await std::move(task);
    }
};

} // namespace

class ForwardingRepositoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void forwardsEveryOperationItDoesNotChange_data() { addOperationRows(); }
    void forwardsEveryOperationItDoesNotChange();
    void answersAChangedOperationItself();
    void forwardsTheSignedInStateAndItsChanges();
    void forwardsTheStreams();
    void innerValuesComeBackUnchanged();
    void unavailableRefusesEveryOperation_data() { addOperationRows(); }
    void unavailableRefusesEveryOperation();
};

void ForwardingRepositoryTest::forwardsEveryOperationItDoesNotChange()
{
    QFETCH(int, index);
    const Probe &p = probes().at(index);
    // OneChange answers this one itself, so the inner repository would never name it;
    // answersAChangedOperationItself() covers it.
    if (p.operation == RepositoryOperation::getMentor) QSKIP("the one operation changed here");
    const QString name = QString::fromLatin1(operationName(p.operation));

    FakeRepository inner;
    // Declared after inner, the wrapper is destroyed before the repository it points to.
    OneChange outer(&inner);
    // Nothing is scripted, so the inner repository's answer names the operation it reached,
    // and that failure must come back as it is.
    QCOMPARE(p.call(outer),
        QStringLiteral("RepositoryException: ") + name + QStringLiteral(" is not scripted."));
    QCOMPARE(p.calls(inner), 1);
    // Together with the line above: one call reached the right operation and none reached another.
    QCOMPARE(allCalls(inner), 1);
    QCOMPARE(p.given(inner), p.arguments);
    QCOMPARE(outer.seen, QStringList { name });
}

void ForwardingRepositoryTest::answersAChangedOperationItself()
{
    FakeRepository inner;
    OneChange outer(&inner);
    QCOMPARE(failureText(outer.getMentor(QStringLiteral("m1"))), QStringLiteral("<returned>"));
    QCOMPARE(allCalls(inner), 0);
    QCOMPARE(outer.seen, QStringList());
}

void ForwardingRepositoryTest::forwardsTheSignedInStateAndItsChanges()
{
    FakeRepository inner;
    OneChange outer(&inner);
    // The spy listens to the wrapper, not to the fake, and has to exist before the first
    // announcement.
    QSignalSpy changes(&outer, &TandrelRepository::authChanges);
    QCOMPARE(outer.currentUser(), std::nullopt);
    QVERIFY(!outer.hasRecoverySession());

    const Profile mentee = FakeRepository::profile(QStringLiteral("u1"), UserRole::mentee);
    inner.setRecoverySession(true);
    inner.announce(mentee);
    QCOMPARE(outer.currentUser(), std::optional(mentee));
    QVERIFY(outer.hasRecoverySession());
    inner.announce(std::nullopt);

    // One signal for each announce(); setting the recovery session adds none.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).value<std::optional<Profile>>(), std::optional(mentee));
    QCOMPARE(changes.at(1).at(0).value<std::optional<Profile>>(), std::nullopt);
}

void ForwardingRepositoryTest::forwardsTheStreams()
{
    FakeRepository inner;
    OneChange outer(&inner);
    const auto chat = outer.watchMessages(QStringLiteral("s7"));
    const auto count = outer.watchUnreadCount();
    QCOMPARE(inner.watchedChats.size(), 1);
    QCOMPARE(inner.watchedChats.at(0).sessionId, QStringLiteral("s7"));
    // The same object must come back, not a wrapper around it, hence the comparison of addresses.
    QCOMPARE(inner.watchedChats.at(0).subscription.data(), chat.get());
    QCOMPARE(inner.watchedCounts.size(), 1);
    QCOMPARE(inner.watchedCounts.at(0).data(), count.get());
}

void ForwardingRepositoryTest::innerValuesComeBackUnchanged()
{
    FakeRepository inner;
    OneChange outer(&inner);
    const Profile admin = FakeRepository::profile(QStringLiteral("a1"), UserRole::admin);
    inner.scripts.adminSuspendUser.answer(admin);
    QCOMPARE(runTask(outer.adminSuspendUser(QStringLiteral("u2"))), admin);

    inner.scripts.adminAuditLog.answer({});
    // The contract's defaults reach the inner repository.
    runTask(outer.adminAuditLog(QStringLiteral("u2")));
    // One argument was passed and three arrive, the last two filled in from the defaults.
    QCOMPARE(inner.scripts.adminAuditLog.arguments(),
        (QStringList { QStringLiteral("u2"), QStringLiteral("none"), QStringLiteral("50") }));

    // Holding the answer leaves the call pending, so the failure travels back through a wrapper
    // that is already suspended, unlike in the other tests, where the answer is there at once.
    inner.scripts.signOut.hold();
    auto signingOut = outer.signOut();
    QCOMPARE(inner.scripts.signOut.waiting(), 1);
    inner.scripts.signOut.releaseFailure(
        0, std::make_exception_ptr(RuleViolation(Refusal::invalidStatus, QStringLiteral("No."))));
    QCOMPARE(failureText(std::move(signingOut)), QStringLiteral("RuleViolation: No."));
}

void ForwardingRepositoryTest::unavailableRefusesEveryOperation()
{
    QFETCH(int, index);
    UnavailableRepository repository;
    // No row is skipped here, getMentor included, and the text is the same for every operation.
    QCOMPARE(probes().at(index).call(repository),
        QStringLiteral("ConnectionFailure: Tandrel cannot reach its service from this build yet."));
}

QTEST_GUILESS_MAIN(ForwardingRepositoryTest)
#include "tst_forwarding_repository.moc"
