// The longest text a field held at any of its changes while the peak was kept: a field that
// takes a long paste and cuts it after shows here, though it ends within its limit. Its size
// and caret change before its text change is announced, and a limit that cuts on the text
// change may already have cut when a later listener hears it, so each is watched.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariant>
#include <algorithm>

class TextLengthPeak : public QObject
{
    Q_OBJECT
public:
    explicit TextLengthPeak(QObject *field)
        : m_field(field)
        , m_peak(field->property("length").toInt())
    {
        for (const char *change : { "textChanged()", "contentSizeChanged()",
                 "cursorPositionChanged()", "lineCountChanged()" })
            if (field->metaObject()->indexOfSignal(change) >= 0)
                connect(field, QByteArray("2") + change, this, SLOT(seen()));
    }
    int peak() const { return m_peak; }

private Q_SLOTS:
    void seen() { m_peak = std::max(m_peak, m_field->property("length").toInt()); }

private:
    QObject *m_field;
    int m_peak;
};
