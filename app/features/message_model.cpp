/*
 * Keeps transcript rows, newest first, in step with messages held oldest first, and announces
 * changes row by row so that a view can keep its delegates. setMessages has a short way for
 * messages added at the end; otherwise refresh makes all rows anew with rowsFrom and apply merges
 * them by key into the shown ones. Each row carries its own copy of its message, so data reads
 * m_rows alone.
 */
#include "features/message_model.h"

#include "core/app_scope.h"
#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

#include <QHash>
#include <algorithm>

TANDREL_LIST_MODEL(MessageModel);

MessageModel::MessageModel(QObject *parent)
    : MessageModel(nullptr, parent)
{
}

MessageModel::MessageModel(const Clock *clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
{
}

const Clock &MessageModel::clock() const
{
    // A clock given to the constructor wins over the scope's. The scope is asked on every call, so
    // the model follows whichever one is current.
    if (m_clock) return *m_clock;
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

int MessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> MessageModel::roleNames() const
{
    return {
        { KindRole, "kind" },
        { KeyRole, "key" },
        { OwnRole, "own" },
        { NameRole, "name" },
        { BodyRole, "body" },
        { TimeRole, "time" },
        { DayTextRole, "dayText" },
    };
}

QVariant MessageModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const bool bubble = row.item.kind == MessageListItem::Kind::bubble;
    switch (role) {
    case KindRole:
        return bubble ? QStringLiteral("bubble") : QStringLiteral("day");
    case KeyRole:
        return row.key;
    case OwnRole:
        return row.item.own;
    case NameRole:
        // An invalid QVariant reaches QML as undefined, which keeps "no name" apart from an empty
        // name.
        return row.item.senderName ? QVariant(*row.item.senderName) : QVariant();
    case BodyRole:
        return bubble ? row.message.body : QString();
    case TimeRole:
        return bubble ? Sast::time(row.message.sentAt) : QString();
    case DayTextRole:
        return row.item.text;
    default:
        return {};
    }
}

bool MessageModel::Row::showsAs(const Row &other) const
{
    // messageIndex is not compared: no role exposes it, so a message that merely changed its place
    // in the list is not announced as changed.
    return item.kind == other.item.kind && item.own == other.item.own
        && item.senderName == other.item.senderName && item.text == other.item.text
        && message == other.message && key == other.key;
}

SenderNameLookup MessageModel::lookup() const
{
    // An empty function makes messageListItems leave out the names.
    if (!m_senderName.isCallable()) return {};
    const QJSValue senderName = m_senderName;
    return [senderName](const QString &userId) -> std::optional<QString> {
        const QJSValue name = QJSValue(senderName).call({ QJSValue(userId) });
        if (name.isError()) {
            qWarning("MessageList: the sender-name lookup failed: %s", qPrintable(name.toString()));
            return std::nullopt;
        }
        if (name.isUndefined() || name.isNull()) return std::nullopt;
        return name.toString();
    };
}

QList<MessageModel::Row> MessageModel::rowsFrom(
    const QList<Message> &messages, qsizetype from) const
{
    // The message before the first new one decides whether that one opens a new day; its
    // own items are left out.
    const qsizetype base = from > 0 ? from - 1 : 0;
    // With from 5 the part starts at message 4. Its items have index 0 and are skipped below, and
    // index 1 becomes 5 again once base is added.
    const QList<Message> part = from > 0 ? messages.mid(base) : messages;
    const QList<MessageListItem> items
        = messageListItems(part, m_ownUserId, m_showNames, lookup(), clock());
    QList<Row> rows;
    rows.reserve(items.size());
    for (MessageListItem item : items) {
        if (from > 0 && item.messageIndex == 0) continue;
        item.messageIndex += base;
        const Message &message = messages.at(item.messageIndex);
        // A message without an id is known by its index, as in "#3". Indexes count from the oldest
        // message, so appending later ones leaves these keys alone.
        const QString id = message.id.isEmpty()
            ? QLatin1Char('#') + QString::number(item.messageIndex)
            : message.id;
        // The prefix keeps a message's bubble and the day marker made from the same message apart,
        // as both carry the same id.
        const bool bubble = item.kind == MessageListItem::Kind::bubble;
        rows.append(
            { item, message, (bubble ? QStringLiteral("message:") : QStringLiteral("day:")) + id });
    }
    return rows;
}

void MessageModel::setMessages(const QList<Message> &messages)
{
    // Taken before m_messages is replaced: it is both the old count and the index of the first new
    // message. The size test below has to come before std::equal, which reads that many elements
    // from the new list.
    const qsizetype had = m_messages.size();
    // Messages added after the shown ones, which all stay as they are: only their rows are
    // made. Anything else (a message put in between, one changed or gone) goes row by row.
    const bool appended = messages.size() > had && !m_rows.isEmpty()
        && std::equal(m_messages.cbegin(), m_messages.cend(), messages.cbegin());
    // The same list given again also takes this way, which brings the marker texts up to the
    // current day.
    if (!appended) {
        m_messages = messages;
        refresh();
        return;
    }
    m_messages = messages;
    const QList<Row> added = rowsFrom(m_messages, had);
    // There is at least one new message and so at least one row, which keeps the last index from
    // falling below the first.
    beginInsertRows(QModelIndex(), 0, int(added.size()) - 1);
    // In front, newest first: the rows already shown are not copied.
    for (auto row = added.crbegin(); row != added.crend(); ++row)
        m_rows.prepend(*row);
    endInsertRows();
    Q_EMIT countChanged();

    // A new day can turn the older days' "Today" into "Yesterday".
    const bool newDay = std::any_of(added.cbegin(), added.cend(),
        [](const Row &row) { return row.item.kind == MessageListItem::Kind::dayMarker; });
    if (!newDay) return;
    // Starts behind the rows just inserted, whose texts were made in this same call.
    for (qsizetype i = added.size(); i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (row.item.kind != MessageListItem::Kind::dayMarker) continue;
        const QString text = dayMarkerText(row.message.sentAt, clock());
        if (text == row.item.text) continue;
        row.item.text = text;
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed, { DayTextRole });
    }
}

// Makes the rows of the whole transcript, but apply announces only the differences from what is
// shown.
void MessageModel::refresh()
{
    apply(rowsFrom(m_messages, 0));
}

// Merges with two cursors: the shown rows before `at` already equal the wanted rows before `i`. A
// matching key is updated in place, a shown row standing before a key that is still ahead is
// removed, and a key not ahead is inserted. For shown b, a and wanted c, a: c goes in front,
// giving c, b, a; then b is removed because a is still ahead, and a is matched.
void MessageModel::apply(const QList<Row> &wanted)
{
    const qsizetype before = m_rows.size();
    // How often each key still stands among the shown rows not yet matched.
    QHash<QString, int> ahead;
    for (const Row &row : std::as_const(m_rows))
        ++ahead[row.key];

    qsizetype at = 0;
    for (qsizetype i = 0; i < wanted.size();) {
        const Row &want = wanted.at(i);
        // Without the count, a key new to the list would remove every remaining shown row in
        // search of it. A row that moved later is removed here and inserted again at its new
        // place: a, b becomes b, then b, a.
        while (at < m_rows.size() && m_rows.at(at).key != want.key && ahead.value(want.key) > 0) {
            // The shown row stands before one that is wanted here: it went (or moved later).
            --ahead[m_rows.at(at).key];
            beginRemoveRows(QModelIndex(), int(at), int(at));
            m_rows.removeAt(at);
            endRemoveRows();
        }
        if (at < m_rows.size() && m_rows.at(at).key == want.key) {
            --ahead[want.key];
            const bool same = m_rows.at(at).showsAs(want);
            // Stored even when it shows the same, since its messageIndex may differ.
            m_rows[at] = want;
            if (!same) {
                const QModelIndex changed = index(int(at));
                Q_EMIT dataChanged(changed, changed);
            }
            ++at;
            ++i;
            continue;
        }
        // New rows side by side go in at once.
        qsizetype end = i + 1;
        while (end < wanted.size() && ahead.value(wanted.at(end).key) == 0
            && (at >= m_rows.size() || m_rows.at(at).key != wanted.at(end).key))
            ++end;
        // The last index is inclusive: two rows inserted at 3 are announced as 3 to 4.
        beginInsertRows(QModelIndex(), int(at), int(at + end - i - 1));
        // Opens the whole gap with one insertion and then fills it, so the rows behind it shift
        // once rather than once per new row.
        m_rows.insert(at, end - i, Row {});
        std::copy(wanted.cbegin() + i, wanted.cbegin() + end, m_rows.begin() + at);
        endInsertRows();
        at += end - i;
        i = end;
    }
    // Shown rows left behind the last wanted one go in a single removal; an empty wanted list
    // clears the model this way.
    if (at < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(at), int(m_rows.size()) - 1);
        m_rows.remove(at, m_rows.size() - at);
        endRemoveRows();
    }
    // Compared with the count at the start, so one removal and one insertion together announce no
    // new count.
    if (m_rows.size() != before) Q_EMIT countChanged();
}

void MessageModel::setOwnUserId(const QString &id)
{
    if (id == m_ownUserId) return;
    m_ownUserId = id;
    Q_EMIT ownUserIdChanged();
    // The keys do not depend on the user id, so the rows stay in place and those whose own flag
    // flips are announced as changed.
    refresh();
}

void MessageModel::setShowNames(bool show)
{
    if (show == m_showNames) return;
    m_showNames = show;
    Q_EMIT showNamesChanged();
    refresh();
}

void MessageModel::setSenderName(const QJSValue &lookup)
{
    m_senderName = lookup;
    Q_EMIT senderNameChanged();
    // Names are looked up only while they are shown, so otherwise a new lookup would change no
    // row; setShowNames refreshes when they are turned on.
    if (m_showNames) refresh();
}
