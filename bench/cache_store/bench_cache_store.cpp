// Times the cache's file store: writes per second (new keys, and overwrites of a small set
// of keys that make the file compact itself), and opening a file of 100,000 lines against
// the floor of parsing the same lines, already in memory, with QJsonDocument alone. The
// open/floor ratio (best runs) is the figure that matters; above 1.5 it is flagged and the
// program exits with 1. Then the file's size while a saved chat of 2,500 messages (one
// record) is saved again and again, against the size of what it holds; above 3 times it is
// flagged too.
#include "cache/cache_codecs.h"
#include "cache/file_key_value_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kOverwriteKeys = 1000;
constexpr int kRuns = 7;
constexpr double kFlagRatio = 1.5;
constexpr int kChatMessages = 2500;
constexpr int kChatSaves = 40;
constexpr double kFlagGrowth = 3;

// A record the size and shape the cache keeps: a session row with a nested profile.
QJsonObject record(int index)
{
    const QString id
        = QStringLiteral("0b%1-0000-4000-8000-000000000001").arg(index, 6, 10, QLatin1Char('0'));
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("status"), QStringLiteral("CONFIRMED") },
        { QStringLiteral("scheduled_at"), QStringLiteral("2026-03-10T08:00:00.000000Z") },
        { QStringLiteral("duration_minutes"), 45 },
        { QStringLiteral("topic"), QStringLiteral("Career planning for session %1").arg(index) },
        { QStringLiteral("unread_messages"), index % 7 },
        { QStringLiteral("mentor"),
            QJsonObject { { QStringLiteral("id"), id },
                { QStringLiteral("name"), QStringLiteral("Thandiwe Nkosi-Müller") },
                { QStringLiteral("average_rating"), 4.5 },
                { QStringLiteral("domains"),
                    QJsonArray { QStringLiteral("Engineering"), QStringLiteral("C++") } } } },
    };
}

QString keyOf(int index)
{
    return QStringLiteral("u:7d1e3c2a-0000-4000-8000-00000000000%1:session:%2")
        .arg(index % 3)
        .arg(index);
}

// Keys and values are built before the clock starts, so only the store is timed.
double writesPerSecond(const QString &path, int writes, int distinctKeys)
{
    std::vector<QString> keys;
    std::vector<QJsonObject> values;
    for (int i = 0; i < writes; ++i) {
        keys.push_back(keyOf(i % distinctKeys));
        values.push_back(record(i));
    }
    QFile::remove(path);
    auto store = runTask(FileKeyValueStore::open(path));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < writes; ++i)
        runTask(store->write(keys[size_t(i)], values[size_t(i)]));
    return writes / (double(timer.nsecsElapsed()) / 1e9);
}

double openMillis(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    auto store = runTask(FileKeyValueStore::open(path));
    const double millis = double(timer.nsecsElapsed()) / 1e6;
    if (store->recordCount() != kLines) qFatal("the benchmark file did not read back whole");
    return millis;
}

// The floor: parse every line of the file with QJsonDocument, keeping nothing. The file is
// read into memory before the clock starts, so the floor holds no I/O at all.
double floorMillis(const QByteArray &bytes)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype objects = 0;
    const char *cursor = bytes.constData();
    const char *const end = cursor + bytes.size();
    while (cursor < end) {
        const auto *lineFeed
            = static_cast<const char *>(std::memchr(cursor, '\n', size_t(end - cursor)));
        if (!lineFeed) lineFeed = end;
        const QJsonDocument document
            = QJsonDocument::fromJson(QByteArray::fromRawData(cursor, lineFeed - cursor));
        objects += document.isObject();
        cursor = lineFeed + 1;
    }
    const double millis = double(timer.nsecsElapsed()) / 1e6;
    if (objects != kLines + 1) qFatal("the benchmark file has unexpected lines");
    return millis;
}

// A saved chat as the caching repository keeps it: its envelope around the whole thread,
// one more message at each save.
QJsonObject savedChat(int messages)
{
    QList<Message> thread;
    for (int i = 0; i < messages; ++i)
        thread.append(Message {
            QStringLiteral("e9%1-0000-4000-8000-000000000001").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("5e550000-0000-4000-8000-000000000001"),
            i % 3 ? QStringLiteral("7d1e3c2a-0000-4000-8000-000000000001")
                  : QStringLiteral("7d1e3c2a-0000-4000-8000-000000000002"),
            QStringLiteral("Message %1 of the long chat, about the next steps and what to read "
                           "before the session.")
                .arg(i),
            Instant::fromUtc(2026, 1, 5, 8).addMinutes(i) });
    return QJsonObject { { QStringLiteral("at"), QStringLiteral("2026-03-10T08:00:00.000Z") },
        { QStringLiteral("data"), encodeMessages(thread).toObject() } };
}

struct ChatGrowth
{
    qint64 recordBytes = 0; // one saved copy of the chat
    qint64 largestFile = 0;
    double largestRatio = 0; // the file's size over what it holds, after a save
    qint64 lastFile = 0;
    qint64 lastLive = 0;
};

// Saves the chat `kChatSaves` times beside 200 session records, reading the file's size on
// the disk after each save.
ChatGrowth chatGrowth(const QString &path)
{
    QFile::remove(path);
    auto store = runTask(FileKeyValueStore::open(path));
    for (int i = 0; i < 200; ++i)
        runTask(store->write(keyOf(i), record(i)));
    const QString key = QStringLiteral(
        "u:7d1e3c2a-0000-4000-8000-000000000001:chat:5e550000-0000-4000-8000-000000000001");
    ChatGrowth growth;
    growth.recordBytes
        = QJsonDocument(savedChat(kChatMessages)).toJson(QJsonDocument::Compact).size();
    for (int save = 0; save < kChatSaves; ++save) {
        runTask(store->write(key, savedChat(kChatMessages + save)));
        const qint64 size = QFileInfo(path).size();
        growth.largestFile = std::max(growth.largestFile, size);
        growth.largestRatio = std::max(growth.largestRatio, double(size) / store->liveBytes());
        growth.lastFile = size;
        growth.lastLive = store->liveBytes();
    }
    return growth;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    QTextStream out(stdout);

    const double overwrites = writesPerSecond(path, kLines, kOverwriteKeys);
    const double newKeys = writesPerSecond(path, kLines, kLines);
    const qint64 fileBytes = QFileInfo(path).size();
    out << QStringLiteral("writes/s, %1 new keys:                %2\n")
               .arg(kLines)
               .arg(newKeys, 0, 'f', 0);
    out << QStringLiteral("writes/s, %1 over %2 keys (compacting): %3\n")
               .arg(kLines)
               .arg(kOverwriteKeys)
               .arg(overwrites, 0, 'f', 0);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the benchmark file");
    const QByteArray bytes = file.readAll();
    (void)floorMillis(bytes); // warms the allocator as a long run would have
    // The first open of a run is the one the application makes at start-up.
    const double firstOpen = openMillis(path);
    // Alternated, so that a change in the machine's load touches both alike.
    double floor = 0;
    double open = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double floorRun = floorMillis(bytes);
        const double openRun = openMillis(path);
        floor = run == 0 ? floorRun : std::min(floor, floorRun);
        open = run == 0 ? openRun : std::min(open, openRun);
    }
    const double ratio = open / floor;
    out << QStringLiteral("file of %1 lines, %2 MB\n")
               .arg(kLines)
               .arg(double(fileBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("QJsonDocument floor, best of %1: %2 ms\n")
               .arg(kRuns)
               .arg(floor, 0, 'f', 1);
    out << QStringLiteral("open, best of %1:                %2 ms\n")
               .arg(kRuns)
               .arg(open, 0, 'f', 1);
    out << QStringLiteral("open, first of the run:         %1 ms\n").arg(firstOpen, 0, 'f', 1);
    out << QStringLiteral("open/floor:                     %1%2\n")
               .arg(ratio, 0, 'f', 2)
               .arg(ratio > kFlagRatio ? QStringLiteral("  <- above %1").arg(kFlagRatio)
                                       : QString());

    const ChatGrowth chat = chatGrowth(path);
    out << QStringLiteral("chat of %1 messages, %2 kB a copy, saved %3 times:\n")
               .arg(kChatMessages)
               .arg(double(chat.recordBytes) / 1e3, 0, 'f', 0)
               .arg(kChatSaves);
    out << QStringLiteral("  file after the last save: %1 kB, holding %2 kB\n")
               .arg(double(chat.lastFile) / 1e3, 0, 'f', 0)
               .arg(double(chat.lastLive) / 1e3, 0, 'f', 0);
    out << QStringLiteral("  largest file: %1 kB, at most %2x what it held%3\n")
               .arg(double(chat.largestFile) / 1e3, 0, 'f', 0)
               .arg(chat.largestRatio, 0, 'f', 2)
               .arg(chat.largestRatio > kFlagGrowth
                       ? QStringLiteral("  <- above %1").arg(kFlagGrowth)
                       : QString());
    out.flush();
    return ratio > kFlagRatio || chat.largestRatio > kFlagGrowth ? 1 : 0;
}
