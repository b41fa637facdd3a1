// The longest text a field held at any of its text changes while the peak was kept: a field
// that takes a long paste and cuts it after shows here, though it ends within its limit.
#pragma once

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
        connect(field, SIGNAL(textChanged()), this, SLOT(seen()));
    }
    int peak() const { return m_peak; }

private Q_SLOTS:
    void seen() { m_peak = std::max(m_peak, m_field->property("length").toInt()); }

private:
    QObject *m_field;
    int m_peak;
};
