// CursorBlink: the desktop's convention for text cursors (GTK's blink timeout). Cursors blink
// while a person types or clicks, and once ten seconds pass without a key or a click they
// stop blinking and stay shown, so that a focused field draws nothing while nobody uses it;
// the next key or click sets them blinking again.
#pragma once

#include "clock.h"
#include "instant.h"

#include <QObject>
#include <QTimer>

// One per application. It watches the input of every window and sets the blink period that
// every text cursor follows, the style hints' cursor flash time: the toolkit's own cursors
// and the application's TextCursor alike. While the cursors rest the flash time is 0; the
// desktop's own is given back on the next input and when the watcher goes.
class CursorBlink : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRestAfterMs = 10'000;

    explicit CursorBlink(QObject *parent = nullptr);
    ~CursorBlink() override;

    bool isBlinking() const { return m_blinking; }
    // The clock to read; null (the default) reads the clock of the run's AppScope.
    void setClock(const Clock *clock);
    // What the wait's timer runs: puts the cursors to rest once the clock says ten seconds
    // passed since the last input, else waits for the rest of that time.
    void check();

Q_SIGNALS:
    void blinkingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Clock &clock() const;
    void noteInput();

    QTimer m_wait;
    const Clock *m_clock = nullptr;
    Instant m_lastInput;
    int m_desktopFlashTime = 0;
    bool m_blinking = true;
};
