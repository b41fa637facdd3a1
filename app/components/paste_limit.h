// PasteLimit: what a paste, a middle-click paste or a drop may bring into a text field, kept
// before the text reaches the field, measured without what the field does not store
// (storedText, with the lines of the field's TextLimit). A field that takes a long text and
// is cut after (TextLimit) has laid the whole text out meanwhile, which keeps the window from
// drawing for seconds. A paste that does not fit is cut to what fits: its start is kept, never half
// of a surrogate pair, the field's text around it stays and the caret goes after it.
//
// A field that takes pasted files (`whole`) cuts nothing: half a file is no file. A paste that
// would take its text past kLargestFieldText is refused (`refused`, the field keeps its text),
// and one that would take it past kLargestShownFileText, the most the field lays out without
// a pause, is handed over whole as `held(text)` (the field's text with the paste in place of
// the selection) for the form to keep and show another way; the field keeps its text.
//
//     TextArea {
//         PasteLimit.enabled: true
//         PasteLimit.maxLength: 300          // -1: the most the field can lay out
//         TextLimit.maxLength: PasteLimit.limit
//     }
//
// Typing and text set from outside are TextLimit's (or the form's) to keep: a stored text
// longer than the limit is never cut here. Works on TextEdit and TextArea.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The most UTF-16 units a field that takes pasted files takes (about 1 MB of text).
inline constexpr int kLargestFieldText = 1'000'000;
// The most UTF-16 units of a file (rows of some 600 characters) such a field lays out itself.
// Measured with bench_paste in the shipped build under xcb with software OpenGL (llvmpipe):
// the largest paste after which no frame took over about 100 ms, and a key then shows within
// about 100 ms.
inline constexpr int kLargestShownFileText = 20'000;
// The most UTF-16 units a paste brings into any other field without a limit of its own: the
// largest text without a blank (one paragraph, wrapped anywhere) such a field lays out
// without a frame over about 100 ms, measured the same way.
inline constexpr int kLargestPastedText = 10'000;

class PasteLimitAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // The field's own limit in UTF-16 units; -1 for none (then `limit` is the most it lays out).
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY limitChanged)
    // A paste that does not fit is refused whole rather than cut.
    Q_PROPERTY(bool whole READ whole WRITE setWhole NOTIFY limitChanged)
    // The most a paste or drop may take the field's text to.
    Q_PROPERTY(int limit READ limit NOTIFY limitChanged)
public:
    explicit PasteLimitAttached(QObject *target);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);
    bool whole() const { return m_whole; }
    void setWhole(bool whole);
    int limit() const;

    // The units of `incoming` that fit in place of `selected` units of a text of `length`
    // within `limit`: all of them when they fit, none when the field is full.
    static qsizetype room(qsizetype length, qsizetype selected, qsizetype incoming, int limit);

Q_SIGNALS:
    void enabledChanged();
    void limitChanged();
    void refused();
    void held(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Cuts or refuses a paste of `incoming` in place of the selection, or at the point `at`
    // of the field; false when it fits and the field may take it itself.
    bool takePaste(const QString &incoming, std::optional<QPointF> at);
    // Puts `text` in place of the units [from, to) of the field, the caret after it.
    void put(const QString &text, qsizetype from, qsizetype to);
    // Puts a dropped text in where it was dropped, cut as a paste.
    void takeDrop(class QDropEvent *drop);

    QObject *m_target;
    bool m_enabled = false;
    bool m_whole = false;
    int m_maxLength = -1;
};

class PasteLimit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PasteLimit is an attached property.")
    QML_ATTACHED(PasteLimitAttached)
public:
    static PasteLimitAttached *qmlAttachedProperties(QObject *object);
};
